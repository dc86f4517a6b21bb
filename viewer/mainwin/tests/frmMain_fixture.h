#pragma once

#include "frmMain.h"
#include "files.h"

#include "fake_browser.h"
#include "fake_controls.h"
#include "fake_picture.h"
#include "fake_drives.h"
#include "fake_end.h"
#include "fake_ui.h"
#include "folders.h"
#include "sub_Commun_ini.h"
#include "sub_Declare.h"
#include "test_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace mainwintest {

namespace fs = std::filesystem;
using testsupport::FakePicture;
using testsupport::FakeTimer;

// The main window's toolbar.
struct FakeToolbar : testsupport::FakeToolbar {
    FakeToolbar() : testsupport::FakeToolbar(orva::kToolbarKeys) {}
};

// Counts the form's calls to its window host. The test can set onWait to act while the form waits
// for events, for instance to change a state the form is waiting on.
class FakeWindow : public platform::WindowHost {
public:
    void show() override { ++shows; }
    void setBrowsersVisible(bool visible) override { browsersVisible = visible; }
    void waitForEvents() override
    {
        // Counted before the hook runs, so onWait can read which wait it is in: 1 on the first.
        ++waits;
        if (onWait)
            onWait();
    }
    int shows = 0;
    int waits = 0;
    bool browsersVisible = true;
    std::function<void()> onWait;
};

// A modal window that records its shows and runs what the test gives it.
class FakeModal : public platform::ModalWindow {
public:
    void Show() override
    {
        ++shows;
        if (onShow)
            onShow();
    }
    int shows = 0;
    std::function<void()> onShow;
};

// The arguments of one call to the startProgram service, kept in the order of the calls.
struct StartedProgram {
    fs::path program;
    std::vector<std::string> args;
    fs::path workingDir;
};

// The main window on fakes, over a small disc written in a fresh folder.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come first: the settings are global to the process and would otherwise carry over
        // from the test before, and a later reset would undo the values set below.
        orva::resetDeclare();
        root = testsupport::freshDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root / "windir");
        // The variable stays set after the test; the next SetUp() points it at its own folder.
        setenv("ORVA_WINDIR", (root / "windir").c_str(), 1);
        program = root / "program";
        fs::create_directories(program);
        platform::setProgramDir(program);

        auto &d = sub_Declare;
        d.IniName = "ORVA.INI";
        d.TempDir = platform::textFromPath(root / "temp");
        fs::create_directories(platform::pathFromText(d.TempDir));
        d.HtmlDir = platform::textFromPath(root / "disc/DATA");
        d.HtmlDir_Local = platform::textFromPath(root / "HtDocs");
        d.CDPath = platform::textFromPath(root / "disc");
        d.DefIndexPage = "index.html";
        d.Lang = "FR";
        // Written once IniName and the program folder are set, so that the entry goes with this
        // test's settings.
        sub_Commun::Write_Ini("System", "VerifCD", "N");

        askPage = local("FR/Ask_ORVA.HTM");
        testsupport::FakeDocument ask;
        ask.values = {{"btnValid", ""}, {"btnCancel", ""}};
        // The pages are defined before the form exists, so they are there for whatever it loads.
        page.definePage(askPage, ask);
        testsupport::FakeDocument main;
        main.frames["droite"] = {};
        main.frames["menu"] = {};
        page.definePage(data("FR/Main.HTM"), main);

        services.openCatalogue = [this] { ++catalogueOpenings; };
        services.openLanguage = [this] { ++languageOpenings; };
        // Starts nothing: the call is recorded and reported as successful.
        services.startProgram = [this](const fs::path &p, const std::vector<std::string> &a, const fs::path &w) {
            started.push_back({p, a, w});
            return true;
        };
        // Returns at once, so the form's pauses cost the tests no time.
        services.waitSeconds = [](std::int16_t) {};
        // Acts as a user who closes the page window as soon as it shows: the flag is already set
        // when Show() returns. The search window has no such hook and only counts its shows.
        pageWindow->onShow = [] { sub_Declare.PageClosed = true; };
        services.frmPage = pageWindow;
        services.frmSearch = searchWindow;
        form = std::make_shared<frmMain>(
            orva::frmMainControls{toolbar, page, strip, picture, timer, caption, pointer, window}, services);
    }

    // The program folder is a process-wide setting, so it is cleared rather than left pointing at
    // this test's folder.
    void TearDown() override { platform::setProgramDir({}); }

    // Text paths for files on the disc and in the local pages: data("FR/Main.HTM") is
    // disc/DATA/FR/Main.HTM below root, while local() starts from HtDocs. Both follow sub_Declare,
    // so a test that changes those folders changes the results.
    std::string data(const std::string &rel) const { return sub_Declare.HtmlDir + "/" + rel; }
    std::string local(const std::string &rel) const { return sub_Declare.HtmlDir_Local + "/" + rel; }

    // The user clicks a link of the page; every event is handled.
    void click(const std::string &url, bool inFrame = false)
    {
        page.clickLink(url, inFrame);
        page.drain();
    }

    // Renders the level as the program does and lets the browser finish.
    void render(const std::string &level)
    {
        // Arbo() takes no argument; the level reaches it through the shared setting, which keeps
        // its value afterwards.
        sub_Declare.Level = level;
        form->Arbo();
        page.drain();
    }

    // The catalogue walked down to the given breadcrumb, as the strip shows it.
    void walkTo(const std::string &level, const std::string &breadcrumb)
    {
        // Sets the position directly instead of clicking through the levels, so only the
        // breadcrumb is drawn and Arbo() is not called.
        sub_Declare.Position.DiscCode = "PR";
        sub_Declare.Position.Language = "FR";
        sub_Declare.NavContext = "MOD";
        sub_Declare.Level = level;
        sub_Declare.Breadcrumb = breadcrumb;
        form->Show_Breadcrumb();
    }

    // Address of the main page's latest navigation, not the strip's, or empty when there was none,
    // as back() needs at least one entry.
    std::string lastUrl() const { return page.navigations().empty() ? "" : page.navigations().back().url; }

    // Declared first, so it is in place before the other members are made and goes after them.
    testsupport::ScopedFakeUi ui;
    fs::path root;
    fs::path program;
    std::string askPage;
    testsupport::FakeBrowser page;
    testsupport::FakeBrowser strip;
    FakeToolbar toolbar;
    FakeTimer timer;
    FakeWindow window;
    FakePicture picture;
    testsupport::FakeCaption caption{"Tavelon"};
    testsupport::FakeCursor pointer;
    std::shared_ptr<FakeModal> pageWindow = std::make_shared<FakeModal>();
    std::shared_ptr<FakeModal> searchWindow = std::make_shared<FakeModal>();
    orva::frmMainServices services;
    // Declared after the fakes and services it is built from, so the fixture lets go of the form
    // before they are destroyed.
    std::shared_ptr<frmMain> form;
    int catalogueOpenings = 0;
    int languageOpenings = 0;
    std::vector<StartedProgram> started;
};

} // namespace mainwintest
