/*
 * Checks that a page window given a drawing pane passes it the drawings, keys, zoom and fit
 * buttons, resizing and printing, and runs no converter itself. RecordingPane logs the calls in
 * order and notes parts of the window's state at the moment of a call, which shows what was done
 * before and after it. PaneWindowTest puts that pane into the services and makes the form again.
 * The last test takes it out and expects the converted picture back.
 */
#include "frmPage_fixture.h"

#include "files.h"
#include "named_rows.h"

namespace pagewintest {
namespace {

// Records what the window asks of its drawing pane, with what the window's
// layout was at each call.
class RecordingPane : public orva::DrawingPane {
public:
    // Host and shortcut pane are held by reference, so Resize() sees their state at the time of
    // the call.
    RecordingPane(const FakePageHost &host, const FakePane &shortcut, const fs::path &printPage)
        : m_host(host), m_shortcut(shortcut), m_printPage(printPage)
    {
    }

    void Form_Load() override { calls.push_back("Form_Load"); }
    void Show_Drawing(const orva::DrawingLookup &lookup) override
    {
        calls.push_back("Show_Drawing");
        lookups.push_back(lookup);
    }
    void Form_KeyPress(char &KeyAscii) override
    {
        calls.push_back(std::string("Key ") + KeyAscii);
        // Zero tells the caller that the key is used up. The log entry is made first, while the
        // character is still there.
        KeyAscii = 0;
    }
    void Zoom_Button(bool in) override { calls.push_back(in ? "Zoom in" : "Zoom out"); }
    void Fit_Button() override { calls.push_back("Fit"); }
    void Resize() override
    {
        calls.push_back("Resize");
        // Copied now because the window may go on placing things once Resize() returns.
        splitterAtResize = m_host.splitter;
        shortcutTopAtResize = m_shortcut.top;
    }
    void Print_Drawing() override
    {
        calls.push_back("Print_Drawing");
        printPageAtPrint = fs::exists(m_printPage);
    }
    bool FitMode() const override { return true; }

    std::vector<std::string> calls;
    std::vector<orva::DrawingLookup> lookups;
    orva::DrawingRect splitterAtResize;
    // This and the flag below start at values the tests do not expect, so a call that never came
    // cannot pass for a right one.
    double shortcutTopAtResize = -1;
    bool printPageAtPrint = true;

private:
    const FakePageHost &m_host;
    const FakePane &m_shortcut;
    fs::path m_printPage;
};

class PaneWindowTest : public PageWindowTest {
protected:
    void SetUp() override
    {
        // The base fills in the work folder needed below and makes a first form without a pane,
        // which is why make() runs again at the end.
        PageWindowTest::SetUp();
        if (IsSkipped())
            return;
        drawing = std::make_unique<RecordingPane>(host, shortcutPane, work / "tmpPrt.HTM");
        services.drawingPane = drawing.get();
        make();
    }

    std::unique_ptr<RecordingPane> drawing;
};

TEST_F(PaneWindowTest, LoadLoadsThePane)
{
    form->Load();
    EXPECT_EQ(drawing->calls, std::vector<std::string>{"Form_Load"});
}

// The drawing the window looks up for each page of the sample disc.
using testsupport::PrintTo;

struct PaneLookupCase {
    const char *name;
    const char *smod, *grp, *sgrp, *rub;
    const char *NUMIMG;
    const char *candidate; // relative to the drawings folder
    // The value expected in the lookup: false for a submodel such as "..", which would lead out of
    // the drawings folder.
    bool safe;
};

class PaneLookup : public PaneWindowTest, public ::testing::WithParamInterface<PaneLookupCase> {};

TEST_P(PaneLookup, ShowPageHandsTheLookupToThePane)
{
    const PaneLookupCase &c = GetParam();
    // Set to an error beforehand, so the 0 checked at the end proves that showing the page cleared
    // it.
    sub_Declare.LastErrNumber = 5;
    showPage(c.smod, c.grp, c.sgrp, c.rub);
    ASSERT_EQ(drawing->lookups.size(), 1u);
    const orva::DrawingLookup &l = drawing->lookups[0];
    EXPECT_EQ(l.NUMIMG, c.NUMIMG);
    EXPECT_EQ(l.SMOD, c.smod);
    EXPECT_EQ(l.candidate, sub_Declare.DrawingsDir + "/" + c.candidate);
    EXPECT_EQ(l.safe, c.safe);
    // The pane shows the drawing: nothing is converted into a picture.
    EXPECT_TRUE(runs.empty());
    EXPECT_TRUE(image.loaded.empty());
    EXPECT_FALSE(platform::existsCaseBlind(work / "tmpDessin.TIF"));
    EXPECT_TRUE(toolbar.enabled("btPrint"));
    // Without a pane this button ends up enabled, as the last test shows.
    EXPECT_FALSE(toolbar.enabled("btZoomP"));
    EXPECT_EQ(platform::screenCursor().shape(), platform::CursorShape::Normal);
    EXPECT_EQ(sub_Declare.LastErrNumber, 0);
}

// The candidate's folder is the whole submodel in the first case and its first three characters in
// the next three, so M451 gives M45. The last case has no image number, which leaves "../.TIF".
INSTANTIATE_TEST_SUITE_P(
    SampleDisc, PaneLookup,
    ::testing::Values(
        PaneLookupCase{"LooseUnderSubModel", "R211", "1", "1A0", "001", "R2110001", "R211/R2110001.TIF", true},
        PaneLookupCase{"LooseUnderPrefix", "M451", "2", "2A0", "001", "M4510001", "M45/M4510001.TIF", true},
        PaneLookupCase{"Zipped", "R212", "1", "1A0", "001", "R2120001", "R21/R2120001.TIF", true},
        PaneLookupCase{"Missing", "C081", "1", "1A0", "002", "C0810002", "C08/C0810002.TIF", true},
        PaneLookupCase{"UnsafeSubModel", "..", "1", "1A0", "001", "", "../.TIF", false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PaneWindowTest, TimerShowsThePageThroughThePane)
{
    position("R211", "1", "1A0", "001");
    form->Load();
    // Calls a copy, so the function stays alive even if the form replaces or clears the timer's
    // tick while it runs.
    auto tick = timer.tick;
    tick();
    EXPECT_EQ(drawing->calls, (std::vector<std::string>{"Form_Load", "Show_Drawing"}));
}

TEST_F(PaneWindowTest, KeysGoToThePaneAndComeBackConsumed)
{
    showPage("R211", "1", "1A0", "001");
    const orva::DrawingRect place = image.place;
    drawing->calls.clear();
    // The recording pane sets the character to 0, so reading 0 here shows that the pane worked on
    // the caller's own variable. The unchanged place shows that the window did not zoom its own
    // picture as well.
    for (char typed : {'+', '-', '*', 'x'}) {
        char KeyAscii = typed;
        form->Form_KeyPress(KeyAscii);
        EXPECT_EQ(KeyAscii, 0) << typed;
    }
    EXPECT_EQ(drawing->calls, (std::vector<std::string>{"Key +", "Key -", "Key *", "Key x"}));
    EXPECT_EQ(image.place, place);
}

TEST_F(PaneWindowTest, ZoomAndFitButtonsGoToThePane)
{
    showPage("R211", "1", "1A0", "001");
    drawing->calls.clear();
    for (const char *key : {"btZoomP", "btZoomM", "btZoomEch", "btZoomP"})
        form->tbMenu_ButtonClick(key);
    EXPECT_EQ(drawing->calls, (std::vector<std::string>{"Zoom in", "Zoom out", "Fit", "Zoom in"}));
    // The window's own zoom state stays untouched: fit mode is still on and the picture has never
    // been placed.
    EXPECT_TRUE(form->FitMode);
    EXPECT_EQ(image.place, orva::DrawingRect{});
}

TEST_F(PaneWindowTest, ResizeRunsBetweenSplitterAndShortcutPanel)
{
    form->Load();
    drawing->calls.clear();
    form->Form_Resize();
    EXPECT_EQ(drawing->calls, std::vector<std::string>{"Resize"});
    // The splitter already has its new place when the pane is resized, 8100 - 330 = 7770 high,
    // while the shortcut panel is still at the top. It moves to the bottom of the pane only
    // afterwards.
    EXPECT_EQ(drawing->splitterAtResize, (orva::DrawingRect{0, 330, 11760, 8100 - 330}));
    EXPECT_EQ(drawing->shortcutTopAtResize, 0);
    EXPECT_EQ(shortcutPane.top, pane.h - 1575);
}

TEST_F(PaneWindowTest, PrintConvertsThroughThePaneFirst)
{
    showPage("R211", "1", "1A0", "001");
    drawing->calls.clear();
    form->tbMenu_ButtonClick("btPrint");
    EXPECT_EQ(drawing->calls, std::vector<std::string>{"Print_Drawing"});
    // The pane is called before the print page exists. That page then names tmpPrt.gif, a file
    // this recording pane does not write.
    EXPECT_FALSE(drawing->printPageAtPrint);
    const std::string printed = testsupport::readFile(work / "tmpPrt.HTM");
    EXPECT_NE(printed.find(platform::textFromPath(work / "tmpPrt.gif")), std::string::npos);
    EXPECT_EQ(sub_Declare.LastPage, platform::textFromPath(work / "tmpPrt.HTM"));
    EXPECT_EQ(shortcut.prints(), 1);
    EXPECT_TRUE(runs.empty());
}

TEST_F(PaneWindowTest, WithoutThePaneThePictureIsConvertedAgain)
{
    // The pane object stays alive, so its empty call list can still be checked.
    services.drawingPane = nullptr;
    make();
    showPage("R211", "1", "1A0", "001");
    form->Form_KeyPress('+');
    form->tbMenu_ButtonClick("btZoomEch");
    form->Form_Resize();
    form->tbMenu_ButtonClick("btPrint");
    EXPECT_TRUE(drawing->calls.empty());
    // The one run comes from showing the page; the key, the fit button, the resize and the print
    // add none. The width of 800 is the fake converter's.
    EXPECT_EQ(runs.size(), 1u);
    EXPECT_EQ(image.width, 800);
    EXPECT_TRUE(toolbar.enabled("btZoomP"));
}

} // namespace
} // namespace pagewintest
