/*
 * Builds the page window's form on fakes, so its logic runs without real widgets, browsers or a
 * converter program. SetUp prepares the folders and services, and make() then joins the form to
 * the fakes; a test that changes a service afterwards calls make() again. Tests act through
 * Show_Page, toolbar keys and link clicks, with drain() working off what the fake browsers have
 * pending before results are checked. The position and the picking list live in the global
 * sub_Declare, which TearDown resets.
 */
#pragma once

#include "frmPage.h"

#include "database.h"
#include "fake_browser.h"
#include "fake_controls.h"
#include "fake_page_host.h"
#include "fake_picture.h"
#include "fake_ui.h"
#include "files.h"
#include "folders.h"
#include "sub_Declare.h"
#include "page_stage.h"
#include "test_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace pagewintest {

namespace fs = std::filesystem;
using testsupport::FakePageHost;
using testsupport::FakeTimer;
using FakeBadge = testsupport::FakePicture;

// The page window's toolbar.
struct FakePageToolbar : testsupport::FakeToolbar {
    FakePageToolbar() : testsupport::FakeToolbar(orva::kPageToolbarKeys) {}
};

// Reads the size of a GIF file; other files cannot be loaded.
class FakeImage : public orva::PictureView {
public:
    bool loadPicture(const fs::path &file) override
    {
        const std::string bytes = testsupport::readFile(file);
        // The signature takes six bytes, and width and height take two each, so ten bytes are the
        // least that can be read. Four letters are compared, which admits both GIF87a and GIF89a.
        // A refused file leaves the earlier size and path as they were.
        if (bytes.size() < 10 || bytes.compare(0, 4, "GIF8") != 0)
            return false;
        // Without the cast a byte of 0x80 or more could be sign-extended and spoil the combined
        // value. Low byte first, 0x20 and 0x03 give 800.
        const auto u = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
        width = u(6) | (u(7) << 8);
        height = u(8) | (u(9) << 8);
        loaded = file;
        return true;
    }
    // Drops the size and the path only; place and visibility stay as last set.
    void clearPicture() override
    {
        width = height = 0;
        loaded.clear();
    }
    int pictureWidth() const override { return width; }
    int pictureHeight() const override { return height; }
    void setPlace(const orva::DrawingRect &p) override { place = p; }
    void setVisible(bool v) override { visible = v; }

    int width = 0;
    int height = 0;
    fs::path loaded;
    orva::DrawingRect place;
    bool visible = true;
};

// Starts hidden, so a pane found shown was shown by the window. The calls that change the stacking
// order are counted, not modelled.
class FakePane : public orva::PaneControl {
public:
    FakePane(double w, double h) : w(w), h(h) {}
    double width() const override { return w; }
    double height() const override { return h; }
    bool visible() const override { return shown; }
    void setVisible(bool v) override { shown = v; }
    // Overwrites the size given to the constructor, so width() and height() report the last
    // placement.
    void setPlace(double l, double t, double width, double height) override
    {
        left = l;
        top = t;
        w = width;
        h = height;
    }
    void sendToBack() override { ++backs; }
    void bringToFront() override { ++fronts; }

    double w;
    double h;
    double left = 0;
    double top = 0;
    bool shown = false;
    int backs = 0;
    int fronts = 0;
};

// A converter run as the window asked for it.
struct ConverterRun {
    fs::path program;
    std::vector<std::string> args;
};

// Writes a GIF header of that size: what the fake converter produces.
inline void writeGif(const fs::path &path, int width, int height)
{
    std::string bytes = "GIF89a";
    // Low byte first, as FakeImage reads it: 600 is 0x0258 and becomes 58 02.
    for (int v : {width, height}) {
        bytes += static_cast<char>(v & 0xFF);
        bytes += static_cast<char>((v >> 8) & 0xFF);
    }
    // The padding brings the file to 18 bytes, past the ten that FakeImage needs. There is no
    // image data.
    testsupport::writeFile(path, bytes + std::string(8, '\0'));
}

// The page window on fakes over the staged sample disc, with its own work
// folder, program folder and Windows directory.
class PageWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        data = testsupport::stageDir() / "disc" / "DATA";
        std::string name = std::string(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()) +
                           "." + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Names of parameterised tests contain slashes, which would turn the state folder into
        // nested ones.
        for (char &ch : name)
            if (ch == '/')
                ch = '_';
        root = stagePageState(name);
        if (root.empty())
            FAIL() << testsupport::stageMissing();
        work = root / "temp";
        program = root / "program";

        // Records the run, then writes an 800 by 600 header to the path in the second argument,
        // whatever the input was. at() throws if the window passes fewer than two arguments.
        services.runConverter = [this](const fs::path &p, const std::vector<std::string> &args) {
            runs.push_back({p, args});
            writeGif(platform::pathFromText(args.at(1)), 800, 600);
        };
        // Fixed date texts and a fixed decimal comma let exported text be compared byte for byte.
        services.generalDate = [] { return std::string("27/12/2026 15:25:00"); };
        services.dateStamp = [] { return std::string("20261227"); };
        services.decimalSeparator = ',';
        make();
    }

    void TearDown() override
    {
        platform::setProgramDir({});
        orva::resetDeclare();
    }

    // The new form is built before the old one is destroyed. The fakes are kept, so what they
    // recorded so far carries over.
    void make()
    {
        // Aggregate initialisation goes by position, so the fakes must stand in the order of
        // frmPageControls' members.
        form = std::make_unique<frmPage>(orva::frmPageControls{toolbar, parts, header, shortcut, shortcutPane, pane,
                                                               image, badge, timer, caption, pointer, host},
                                         services);
    }

    void position(const std::string &smod, const std::string &grp, const std::string &sgrp, const std::string &rub)
    {
        auto &pos = sub_Declare.Position;
        pos.SMOD = smod;
        pos.GRP = grp;
        pos.SGRP = sgrp;
        pos.RUB = rub;
    }

    void showPage(const std::string &smod, const std::string &grp, const std::string &sgrp, const std::string &rub)
    {
        position(smod, grp, sgrp, rub);
        form->Show_Page();
        drain();
    }

    void drain()
    {
        parts.drain();
        shortcut.drain();
        header.drain();
    }

    // The user clicks a link of the part-list browser.
    void click(const std::string &url)
    {
        parts.clickLink(url);
        drain();
    }

    std::string pageCode() const
    {
        const auto &p = sub_Declare.Position;
        // Takes the last three characters of RUB, or all of a shorter one: R211, 1, 1A0 and 12001
        // give "R211 1 1A0001".
        return p.SMOD + " " + p.GRP + " " + p.SGRP + p.RUB.substr(p.RUB.size() >= 3 ? p.RUB.size() - 3 : 0);
    }

    static orva::PicageLine line(const std::string &numpr, const std::string &despr, int16_t qty, float ht,
                                 float ttc)
    {
        orva::PicageLine l;
        l.NUMPR = numpr;
        l.DESPR = despr;
        l.Qty = qty;
        l.PX_HT = ht;
        l.PX_TTC = ttc;
        return l;
    }

    // Overwrites each LineNo with the index, and an empty list sets PicageLast to -1. Slots past
    // the new end keep their old content.
    void setPicage(const std::vector<orva::PicageLine> &lines)
    {
        auto &d = sub_Declare;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            d.Picage[i] = lines[i];
            d.Picage[i].LineNo = static_cast<int16_t>(i);
        }
        d.PicageLast = static_cast<int16_t>(lines.size()) - 1;
    }

    testsupport::ScopedFakeUi ui;
    fs::path data;
    fs::path root;
    fs::path work;
    fs::path program;
    FakePageToolbar toolbar;
    testsupport::FakeBrowser parts;
    testsupport::FakeBrowser header;
    testsupport::FakeBrowser shortcut;
    FakePane shortcutPane{5478, 1575};
    FakePane pane{5478, 6165};
    FakeImage image;
    FakeBadge badge;
    FakeTimer timer;
    testsupport::FakeCaption caption{"design"};
    testsupport::FakeCursor pointer;
    FakePageHost host;
    orva::frmPageServices services;
    std::vector<ConverterRun> runs;
    // Being the last member, it is destroyed before the fakes it was built on.
    std::unique_ptr<frmPage> form;
};

} // namespace pagewintest
