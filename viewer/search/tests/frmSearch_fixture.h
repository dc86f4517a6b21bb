#pragma once

#include "frmSearch.h"

#include "fake_browser.h"
#include "fake_controls.h"
#include "fake_picture.h"
#include "fake_ui.h"
#include "test_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace searchtest {

namespace fs = std::filesystem;
using testsupport::FakePicture;

// The search window's toolbar.
struct FakeToolbar : testsupport::FakeToolbar {
    FakeToolbar() : testsupport::FakeToolbar(orva::kSearchToolbarKeys) {}
};

// The window: a modal show runs the test's script, after a first paint.
class FakeHost : public orva::SearchWindowHost {
public:
    void showModal() override
    {
        ++shows;
        shown = true;
        if (onShow)
            onShow();
    }
    void hide() override
    {
        ++hides;
        shown = false;
    }
    void close() override
    {
        ++closes;
        shown = false;
    }
    bool visible() const override { return shown; }

    int shows = 0;
    int hides = 0;
    int closes = 0;
    bool shown = false;
    std::function<void()> onShow;
};

// The drawing page window: records its calls and the position each page
// was shown for.
class FakePageWindow : public orva::PageWindow {
public:
    void Load() override { calls.push_back("Load"); }
    void Unload() override { calls.push_back("Unload"); }
    void Show_Page() override;
    bool visible() const override { return isVisible; }
    void Show() override;

    std::vector<std::string> calls;
    std::vector<orva::NavPosition> pages;
    bool isVisible = false;
    // The search window's caption while the page window is shown.
    std::function<void()> onShow;
};

// The search window on fakes, over the staged sample disc (FR).
class SearchTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A toolbar click on the loaded window; the form page that the browser
    // shows for tmpORVA.HTM holds btnValid and the given input ids.
    void openKind(const std::string &key, const std::vector<std::string> &inputs);
    // Types the values into the form, clicks btnValid and lets the browser
    // run; returns the page that sub_Declare.LastPage names afterwards.
    std::string confirm(const std::map<std::string, std::string> &values);
    // The navigations of frame RESULT so far.
    std::vector<std::string> resultLoads() const;

    fs::path stage;
    fs::path data;
    fs::path work;
    testsupport::ScopedFakeUi ui;
    testsupport::FakeBrowser browser;
    FakeToolbar toolbar;
    FakePicture picture;
    testsupport::FakeCaption caption;
    testsupport::FakeCursor pointer;
    FakeHost host;
    std::shared_ptr<FakePageWindow> page = std::make_shared<FakePageWindow>();
    std::shared_ptr<frmSearch> form;
};

// Occurrences of piece in text.
int countOf(const std::string &text, const std::string &piece);

} // namespace searchtest
