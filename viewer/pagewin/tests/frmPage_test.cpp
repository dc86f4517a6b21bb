#include "frmPage_fixture.h"

#include "files.h"
#include "log_capture.h"
#include "sqlite_fixture.h"
#include "sub_Commun_html.h"
#include "vbstring.h"
#include "named_rows.h"

#include <algorithm>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace pagewintest {
namespace {

// Compares without case, because a drawing's name on disc may differ in case from the name the
// test spells out.
bool endsWithPath(const std::string &path, const std::string &tail)
{
    const std::string p = platform::ucase(path);
    const std::string t = platform::ucase(tail);
    // The size test has to come first: with a tail longer than the path the unsigned subtraction
    // would wrap, and compare would throw std::out_of_range.
    return p.size() >= t.size() && p.compare(p.size() - t.size(), t.size(), t) == 0;
}

TEST_F(PageWindowTest, LoadSetsToolbarCaptionAndTimer)
{
    // The shortcut file has to exist before Load, which decides there whether btRaccourci is
    // enabled.
    testsupport::writeFile(work / "tmpRaccourci.HTM", "<html></html>");
    // Starts from the opposite value, so the check below proves that Load itself clears the flag.
    sub_Declare.PageClosed = true;
    form->Load();
    EXPECT_FALSE(sub_Declare.PageClosed);
    EXPECT_EQ(caption.caption(), "Planche ORVA");
    EXPECT_EQ(toolbar.tips[3], "Retour");
    EXPECT_EQ(toolbar.tips[12], "Quitter");
    EXPECT_EQ(toolbar.placeholders.size(), 3u);
    EXPECT_EQ(toolbar.pictures["btHLP"], "Vide");
    EXPECT_EQ(toolbar.pictures["btPgeNext"], "PgeNext");
    EXPECT_TRUE(toolbar.enabled("btRetour"));
    EXPECT_TRUE(toolbar.enabled("btRaccourci"));
    EXPECT_FALSE(toolbar.enabled("btPrint"));
    EXPECT_EQ(host.split, orva::kDrawingSplitLeft);
    EXPECT_EQ(timer.period, std::chrono::milliseconds(1000));
    // The shortcut button keeps its load state for the life of the window.
    fs::remove(work / "tmpRaccourci.HTM");
    form->Form_Resize();
    EXPECT_TRUE(toolbar.enabled("btRaccourci"));
}

TEST_F(PageWindowTest, TimerShowsThePageOnce)
{
    position("R211", "1", "1A0", "001");
    form->Load();
    ASSERT_TRUE(timer.tick);
    // Runs a copy, so the callable outlives any change the window makes to timer.tick while it is
    // running.
    auto tick = timer.tick;
    tick();
    EXPECT_EQ(runs.size(), 1u);
    EXPECT_FALSE(timer.active);
}

TEST_F(PageWindowTest, UnloadBeforeTheTimerDrawsNothing)
{
    position("R211", "1", "1A0", "001");
    form->Load();
    // Kept from before Unload to play a tick that was already on its way when the window closed;
    // it must convert nothing.
    auto tick = timer.tick;
    form->Unload();
    EXPECT_TRUE(sub_Declare.PageClosed);
    tick();
    EXPECT_TRUE(runs.empty());
}

TEST_F(PageWindowTest, BackUnloadsWithLevelMod)
{
    // Both values differ from MOD beforehand, so finding MOD afterwards shows that the back button
    // wrote it.
    sub_Declare.Level = "PAGE";
    sub_Declare.NavContext = "RUB";
    form->Show();
    form->tbMenu_ButtonClick("btRetour");
    EXPECT_EQ(sub_Declare.Level, "MOD");
    EXPECT_EQ(sub_Declare.NavContext, "MOD");
    EXPECT_TRUE(sub_Declare.PageClosed);
    EXPECT_FALSE(form->Loaded());
    EXPECT_FALSE(host.shown);
}

TEST_F(PageWindowTest, SearchHidesTheWindowWhenTheSearchWindowIsOpen)
{
    services.searchVisible = [] { return true; };
    make();
    form->Show();
    form->tbMenu_ButtonClick("btSearch");
    // Unlike the back button, search only hides the window: it stays loaded, PageClosed stays
    // false and the caption is the usual one again.
    EXPECT_FALSE(host.shown);
    EXPECT_FALSE(sub_Declare.PageClosed);
    EXPECT_TRUE(form->Loaded());
    EXPECT_TRUE(host.browsersVisible);
    EXPECT_EQ(caption.caption(), "Planche ORVA");
}

TEST_F(PageWindowTest, ResizeLaysOutUnderTheToolbar)
{
    form->Load();
    form->Form_Resize();
    // The top 330 units are left to the toolbar, so the splitter gets the full width of 11760 and
    // a height of 8100 - 330 = 7770.
    EXPECT_EQ(host.splitter, (orva::DrawingRect{0, 330, 11760, 8100 - 330}));
    // The shortcut panel is placed from the bottom of the pane, starting 1575 units above its
    // lower edge, and takes the pane's whole width.
    EXPECT_EQ(shortcutPane.top, pane.h - 1575);
    EXPECT_EQ(shortcutPane.w, pane.w);
    // The pages are not reloaded: typed picking-list values stay.
    EXPECT_TRUE(parts.navigations().size() <= 1u);
}

// Where each page's drawing is found.
using testsupport::PrintTo;

// One page position and the drawing it must lead to. With fromWork set the file converted lies in
// the work folder, where a zip member is unpacked; otherwise it lies under Dessins.
struct LookupCase {
    const char *name;
    const char *smod, *grp, *sgrp, *rub;
    const char *source; // converted file, relative to the data or work folder
    bool fromWork;
    bool zoomEnabled;
};

class DrawingLookup : public PageWindowTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(DrawingLookup, ConvertsTheDrawingFoundFirst)
{
    const LookupCase &c = GetParam();
    showPage(c.smod, c.grp, c.sgrp, c.rub);
    ASSERT_EQ(runs.size(), 1u);
    // The conditional picks the base folder only, and source is then appended to either one:
    // R211/R2110001.TIF is looked for under data/Dessins, R2120001.TIF under work.
    const fs::path expected = (c.fromWork ? work : data / "Dessins") / c.source;
    EXPECT_TRUE(endsWithPath(runs[0].args[0], platform::textFromPath(expected))) << runs[0].args[0];
    EXPECT_EQ(runs[0].args[1], platform::textFromPath(work / "tmpPrt.gif"));
    EXPECT_EQ(runs[0].program, fs::path("convert"));
    EXPECT_EQ(toolbar.enabled("btZoomP"), c.zoomEnabled);
    // Printing stays possible even for the no-drawing picture; only the zoom buttons depend on
    // what was found.
    EXPECT_TRUE(toolbar.enabled("btPrint"));
    EXPECT_EQ(image.width, 800);
    EXPECT_FLOAT_EQ(form->view.aspectRatio(), 800.0f / 600.0f);
    // An unpacked member is converted under its own name and afterwards only tmpDessin.TIF is
    // left. That is why the source is checked through the recorded argument and not by looking for
    // the file.
    if (c.fromWork) {
        EXPECT_TRUE(platform::existsCaseBlind(work / "tmpDessin.TIF"));
        EXPECT_FALSE(platform::existsCaseBlind(expected));
    }
}

// Loose drawings are found in a folder named after the whole sub-model (R211) or after its first
// three characters (M451 in M45). A sub-model of ".." must end at Nodessin.tif like a missing
// drawing, and not lead to a path outside the drawings folder.
INSTANTIATE_TEST_SUITE_P(
    SampleDisc, DrawingLookup,
    ::testing::Values(LookupCase{"LooseUnderSubModel", "R211", "1", "1A0", "001", "R211/R2110001.TIF", false, true},
                      LookupCase{"LooseUnderPrefix", "M451", "2", "2A0", "001", "M45/M4510001.TIF", false, true},
                      LookupCase{"ZipMemberInFolder", "R212", "1", "1A0", "001", "R2120001.TIF", true, false},
                      LookupCase{"ZipMemberLowerCase", "R212", "1", "1A0", "002", "R2120002.TIF", true, false},
                      LookupCase{"MissingEverywhere", "C081", "1", "1A0", "002", "Nodessin.tif", false, false},
                      LookupCase{"UnsafeSubModel", "..", "1", "1A0", "001", "Nodessin.tif", false, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PageWindowTest, ShowPageLoadsHeaderAndPartList)
{
    showPage("R211", "1", "1A0", "001");
    // Stops here when nothing was loaded, since back() on an empty list is undefined.
    ASSERT_FALSE(header.navigations().empty());
    EXPECT_EQ(header.navigations().back().url, "file://" + platform::textFromPath(work / "tmpEntPage.HTM"));
    EXPECT_EQ(parts.navigations().back().url, "file://" + platform::textFromPath(work / "tmpPage.HTM"));
    EXPECT_TRUE(form->PicageTag);
    EXPECT_FALSE(toolbar.pressed("btPicage"));
}

// A part list that cannot be written shows as an empty list, never as an
// address without a file; its path stays the page's, for print and stepping.
TEST_F(PageWindowTest, UnwritablePartListShowsAnEmptyList)
{
    showPage("R211", "1", "1A0", "001");
    fs::remove(work / "tmpPage.HTM");
    // A folder with something in it takes the file's name: it can't be opened for writing, and a
    // plain remove fails on it as well.
    fs::create_directories(work / "tmpPage.HTM" / "blocked");
    showPage("R211", "1", "1A0", "002");
    EXPECT_EQ(parts.navigations().back().url, "about:blank");
    EXPECT_EQ(header.navigations().back().url, "file://" + platform::textFromPath(work / "tmpEntPage.HTM"));
    // LastPage keeps the path although the browser was sent to about:blank, so the two must not be
    // derived from each other.
    EXPECT_EQ(sub_Declare.LastPage, platform::textFromPath(work / "tmpPage.HTM"));
}

// A header that fails before its path is set shows as an empty header; the
// header file of the page before, which LastPage may still name, stays.
TEST_F(PageWindowTest, HeaderFailingEarlyShowsAnEmptyHeader)
{
    showPage("R211", "1", "1A0", "001");
    // Read before the failing page, so the last check can tell an untouched header file from a
    // rewritten one.
    const std::string before = testsupport::readFile(work / "tmpEntPage.HTM");
    const fs::path db = work / "ORVA_XX.MDB";
    // This database has the T_SGRP table alone, with a NULL label in its one row, which is enough
    // to make the header fail.
    testsupport::makeDatabase(db, {"CREATE TABLE T_SGRP (GRP INTEGER, SGRP TEXT, SNUM INTEGER, LIB TEXT)",
                                   "INSERT INTO T_SGRP VALUES (1, '1A0', 1, NULL)"});
    sub_Declare.DbLang = platform::Database::open(db, platform::OpenMode::SharedReadOnly);
    showPage("R211", "1", "1A0", "002");
    EXPECT_EQ(header.navigations().back().url, "about:blank");
    EXPECT_EQ(testsupport::readFile(work / "tmpEntPage.HTM"), before);
}

TEST_F(PageWindowTest, RealConverterWritesAGif)
{
    // With no converter function set, the window starts the real program, so the result depends on
    // the machine.
    services.runConverter = nullptr;
    make();
    showPage("R211", "1", "1A0", "001");
    const std::string gif = testsupport::readFile(work / "tmpPrt.gif");
    // No output means that no converter is installed; the test is then skipped and not failed.
    if (gif.empty())
        GTEST_SKIP() << "no image converter";
    // GIF87a and GIF89a files share these four characters, so either variant passes.
    EXPECT_EQ(gif.substr(0, 4), "GIF8");
    EXPECT_EQ(image.width, 800);
    EXPECT_EQ(image.height, 600);
    // A pane higher than wide: the width decides.
    EXPECT_EQ(image.place.width, pane.w);
    // The height follows from the 800 by 600 picture: a pane 400 wide would give 400 * 600 / 800 =
    // 300.
    EXPECT_NEAR(image.place.height, pane.w * 600 / 800, 0.01);
}

TEST_F(PageWindowTest, FailedConversionShowsNoStalePicture)
{
    showPage("R211", "1", "1A0", "001");
    ASSERT_FALSE(image.loaded.empty());
    // Returns normally but writes no file, which is how a failed conversion looks to the window.
    services.runConverter = [](const fs::path &, const std::vector<std::string> &) {};
    make();
    showPage("R211", "1", "1A0", "002");
    EXPECT_TRUE(image.loaded.empty());
    // The file of page 001 has to go as well, or it would still be there to be taken for the
    // drawing of page 002.
    EXPECT_FALSE(fs::exists(work / "tmpPrt.gif"));
}

// A drawing the converter cannot read, loose or archived, shows the
// no-drawing picture with the zoom buttons as for a missing drawing.
TEST_F(PageWindowTest, DamagedDrawingFallsBackToTheNoDrawingPicture)
{
    // Notes every request but writes a picture for Nodessin.tif alone, so any other drawing counts
    // as unreadable. The width of 640 tells this fallback from the usual 800.
    services.runConverter = [this](const fs::path &p, const std::vector<std::string> &args) {
        runs.push_back({p, args});
        if (endsWithPath(args.at(0), "Nodessin.tif"))
            writeGif(platform::pathFromText(args.at(1)), 640, 480);
    };
    make();
    const struct {
        const char *name;
        const char *smod, *rub;
    } cases[] = {{"loose", "R211", "001"}, {"archived", "R212", "001"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        runs.clear();
        showPage(c.smod, "1", "1A0", c.rub);
        // The no-drawing picture converted once may be shown again unconverted.
        ASSERT_FALSE(runs.empty());
        // The first request must be for the page's own drawing: the fallback comes after a failed
        // try and does not replace it.
        EXPECT_FALSE(endsWithPath(runs[0].args[0], "Nodessin.tif")) << runs[0].args[0];
        EXPECT_EQ(image.width, 640);
        EXPECT_TRUE(image.visible);
        EXPECT_FALSE(toolbar.enabled("btZoomP"));
        EXPECT_TRUE(toolbar.enabled("btPrint"));
    }
}

TEST_F(PageWindowTest, DrawingShownAgainIsConvertedAgainOnlyWhenItsSourceChanged)
{
    // Each conversion writes a picture of its own width.
    services.runConverter = [this](const fs::path &p, const std::vector<std::string> &args) {
        // The request is noted before the width is worked out, so the first conversion gives 801,
        // the second 802, and a width names the conversion it came from.
        runs.push_back({p, args});
        writeGif(platform::pathFromText(args.at(1)), 800 + static_cast<int>(runs.size()), 600);
    };
    make();
    // Works on a copy of the drawings, because one of them is changed below and the shared test
    // data must stay as it is.
    fs::copy(data / "Dessins", root / "Dessins", fs::copy_options::recursive);
    sub_Declare.DrawingsDir = platform::textFromPath(root / "Dessins");
    const fs::path source = root / "Dessins" / "R211" / "R2110001.TIF";

    struct Step {
        const char *rub;
        std::size_t runs; // conversions so far
        int width;        // the picture shown
    };
    // Going back to 001 shows width 801 again while the count stays at 2: the earlier result is
    // reused, and it is the right page's result, not merely the latest one.
    const Step steps[] = {{"001", 1, 801}, {"002", 2, 802}, {"001", 2, 801}, {"002", 2, 802}};
    for (const Step &step : steps) {
        showPage("R211", "1", "1A0", step.rub);
        EXPECT_EQ(runs.size(), step.runs) << step.rub;
        EXPECT_EQ(image.width, step.width) << step.rub;
        EXPECT_EQ(testsupport::readFile(work / "tmpPrt.gif").size() > 0, true);
    }
    // A changed drawing is converted again.
    testsupport::writeFile(source, testsupport::readFile(source) + "x");
    showPage("R211", "1", "1A0", "001");
    EXPECT_EQ(runs.size(), 3u);
    EXPECT_EQ(image.width, 803);
}

TEST_F(PageWindowTest, NeighbourDrawingsArePreparedInTheBackgroundForTheStep)
{
    // What each conversion was asked, and on which thread; each writes a
    // picture of its own width.
    std::mutex lock;
    std::vector<std::pair<std::string, bool>> converted; // source, on the window's thread
    const std::thread::id window = std::this_thread::get_id();
    services.prepareDrawingsAhead = true;
    services.runConverter = [&](const fs::path &, const std::vector<std::string> &args) {
        std::lock_guard<std::mutex> guard(lock);
        converted.emplace_back(fs::path(args.at(0)).filename().string(), std::this_thread::get_id() == window);
        writeGif(platform::pathFromText(args.at(1)), 800 + static_cast<int>(converted.size()), 600);
    };
    make();
    // Page 002 has a neighbour on either side, so both directions are prepared.
    position("R211", "1", "1A0", "002");
    form->Load();
    ASSERT_TRUE(timer.tick);
    auto tick = timer.tick;
    tick();
    drain();
    form->tbMenu_ButtonClick("btPgeNext");
    drain();
    // The list is read without the lock from here on, which is sound only because the window and
    // its background work have ended.
    form.reset(); // waits for what still runs

    std::map<std::string, int> shownOnWindowThread;
    std::map<std::string, int> preparedAhead;
    for (const auto &[source, onWindow] : converted)
        ++(onWindow ? shownOnWindowThread : preparedAhead)[source];
    // Page 002 is converted while the load timer runs, 001 and 003 while 002
    // is shown; the step to 003 finds its picture ready, and 004 is prepared
    // from there. Nothing is converted while the window waits.
    EXPECT_EQ(shownOnWindowThread, (std::map<std::string, int>{}));
    // A count of 1 for each source also shows that no page was converted twice, neither on the
    // step nor when the neighbours of 003 were prepared.
    EXPECT_EQ(preparedAhead, (std::map<std::string, int>{{"R2110001.TIF", 1},
                                                         {"R2110002.TIF", 1},
                                                         {"R2110003.TIF", 1},
                                                         {"R2110004.TIF", 1}}));
    // The order of background conversions is not fixed, so the width expected for 003 is taken
    // from its place in the list: at index 1 it is 802.
    const auto third = std::find(converted.begin(), converted.end(), std::pair<std::string, bool>{"R2110003.TIF", false});
    ASSERT_NE(third, converted.end());
    EXPECT_EQ(image.width, 801 + static_cast<int>(third - converted.begin()));
    EXPECT_EQ(sub_Declare.Position.RUB, "003");
}

TEST_F(PageWindowTest, ArchivedDrawingKeepsThePanLooseOneResetsIt)
{
    showPage("R211", "1", "1A0", "001");
    form->Image1_MouseDown(100, 100);
    // The picture moves by the distance from the press: 150 - 100 = 50 to the right and 130 - 100
    // = 30 down.
    form->Image1_MouseMove(true, 150, 130);
    EXPECT_EQ(image.place.left, 50);
    EXPECT_EQ(image.place.top, 30);
    // R212 is read from an archive and keeps the offset of 50 and 30; the loose drawing shown next
    // puts it back to 0.
    showPage("R212", "1", "1A0", "001");
    EXPECT_EQ(image.place.left, 50);
    EXPECT_EQ(image.place.top, 30);
    showPage("R211", "1", "1A0", "002");
    EXPECT_EQ(image.place.left, 0);
    EXPECT_EQ(image.place.top, 0);
}

TEST_F(PageWindowTest, ReopenedWindowStartsWithoutTheLastDrawing)
{
    showPage("R211", "1", "1A0", "001");
    ASSERT_FALSE(image.loaded.empty());
    form->Unload();
    form->Load();
    EXPECT_TRUE(image.loaded.empty());
    EXPECT_EQ(image.pictureWidth(), 0);
}

TEST_F(PageWindowTest, KeysAndButtonsZoomAndFit)
{
    showPage("R211", "1", "1A0", "001");
    const double width = image.place.width;
    for (int i = 0; i < 10; ++i)
        form->Form_KeyPress('+');
    // Ten presses add 1200 to the width in all, and the height keeps the 800 by 600 ratio.
    EXPECT_EQ(image.place.width, width + 1200);
    EXPECT_NEAR(image.place.height, (width + 1200) * 600 / 800, 0.01);
    // Zooming by key leaves FitMode set, while the zoom button clears it.
    EXPECT_TRUE(form->FitMode);
    form->tbMenu_ButtonClick("btZoomM");
    EXPECT_FALSE(form->FitMode);
    form->Image1_MouseDown(10, 10);
    // Moves the picture away from the corner, so that the '*' key has an offset to undo as well as
    // a width.
    form->Image1_MouseMove(true, 500, 10);
    form->Form_KeyPress('*');
    EXPECT_EQ(image.place.left, 0);
    EXPECT_EQ(image.place.top, 0);
    EXPECT_EQ(image.place.width, width);
    EXPECT_TRUE(form->FitMode);
    form->Form_KeyPress('x');
    EXPECT_EQ(image.place.width, width);
}

// Previous and next page within a sub-model's group.
struct StepCase {
    const char *name;
    const char *sgrp, *rub;
    const char *button;
    const char *shown; // page code shown after the click, or the same page
    bool disabled;     // the clicked button ends disabled
};

class PageStepping : public PageWindowTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(PageStepping, MovesOrStopsAtTheEnd)
{
    const StepCase &c = GetParam();
    showPage("R211", "1", c.sgrp, c.rub);
    // Drops the conversion made by showPage, so the count below belongs to the click: one for a
    // new page, none at an end.
    runs.clear();
    form->tbMenu_ButtonClick(c.button);
    drain();
    EXPECT_EQ(pageCode(), c.shown);
    // The button is disabled by the click that finds no further page, not on reaching the last
    // one.
    EXPECT_EQ(toolbar.enabled(c.button), !c.disabled);
    EXPECT_EQ(runs.size(), c.disabled ? 0u : 1u);
}

// The walk runs across sub-groups: after 1A0004 comes 1B0001, and the step back returns to 1A0004.
INSTANTIATE_TEST_SUITE_P(
    SampleDisc, PageStepping,
    ::testing::Values(StepCase{"NextPassesThePageRows", "1A0", "001", "btPgeNext", "R211 1 1A0002", false},
                      StepCase{"NextCrossesSubGroups", "1A0", "004", "btPgeNext", "R211 1 1B0001", false},
                      StepCase{"PreviousCrossesSubGroups", "1B0", "001", "btPgePrev", "R211 1 1A0004", false},
                      StepCase{"PreviousAtFirstPage", "1A0", "001", "btPgePrev", "R211 1 1A0001", true},
                      StepCase{"NextAtLastPage", "1C0", "002", "btPgeNext", "R211 1 1C0002", true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PageWindowTest, PreviousAfterTheLastPageEnablesNextAgain)
{
    // Starts on the last page, where the first click on next moves nothing and only disables the
    // button.
    showPage("R211", "1", "1C0", "002");
    form->tbMenu_ButtonClick("btPgeNext");
    ASSERT_FALSE(toolbar.enabled("btPgeNext"));
    form->tbMenu_ButtonClick("btPgePrev");
    EXPECT_TRUE(toolbar.enabled("btPgeNext"));
    EXPECT_EQ(pageCode(), "R211 1 1C0001");
    EXPECT_EQ(caption.caption(), "Planche ORVA");
}

// A command that fails ends quietly for the user, but the ignored-failure log
// shows it, with its place and its text.
TEST_F(PageWindowTest, FailedCommandsShowInTheIgnoredLog)
{
    // Each case breaks one thing, clicks the button that needs it, and names the source file and
    // the text to be found in the log. The colon after the file name keeps frmPage.cpp apart from
    // frmPage_picage.cpp.
    const struct {
        const char *name;
        std::function<void()> arrange;
        const char *key;
        const char *place;
        const char *text;
    } cases[] = {
        {"SearchWindowFails",
         [&] { services.searchVisible = []() -> bool { throw std::runtime_error("search window gone"); }; },
         "btSearch", "frmPage.cpp:", "search window gone"},
        {"PickingListWithoutItsPictures",
         [&] { sub_Declare.HtmlDir = platform::textFromPath(testsupport::freshDir("frmPage.no-pictures")); },
         "btPicage", "frmPage_picage.cpp:", "File not found"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Has to run before make(), so that the new window is built with the broken service or
        // folder.
        c.arrange();
        make();
        form->Show();
        // Capture begins after Show, so only what the click logs is examined.
        testsupport::LogCapture log("orva.ignored*.debug=true");
        form->tbMenu_ButtonClick(c.key);
        const std::vector<std::string> logged = log.texts("orva.ignored.pagewin");
        // Place and text must stand in the same entry; two entries with one each would not do.
        EXPECT_TRUE(std::any_of(logged.begin(), logged.end(), [&](const std::string &text) {
            return text.find(c.place) != std::string::npos && text.find(c.text) != std::string::npos;
        })) << ::testing::PrintToString(logged);
        EXPECT_EQ(sub_Declare.LastErrNumber, 0);
    }
}

TEST(StepPageCode, WalksPastEqualRowsAndStopsAtTheEnds)
{
    // Rows are sorted and a page may have several, so a step has to pass all rows equal to the
    // current code.
    const std::vector<std::string> codes = {"A 1 1A0001", "A 1 1A0001", "A 1 1A0002", "A 1 1B0001", "A 1 1B0001"};
    struct Row {
        const char *name;
        const char *current;
        bool forward;
        std::optional<std::string> expected;
    } rows[] = {
        {"NextOverRows", "A 1 1A0001", true, "A 1 1A0002"},
        {"PreviousToLastRowOfPage", "A 1 1B0001", false, "A 1 1A0002"},
        {"NextAtEnd", "A 1 1B0001", true, std::nullopt},
        {"PreviousAtStart", "A 1 1A0001", false, std::nullopt},
        {"CaseBlind", "a 1 1a0001", true, "A 1 1A0002"},
        {"MissingCodeNext", "A 1 1A0005", true, "A 1 1B0001"},
        {"MissingCodePrevious", "A 1 1A0005", false, "A 1 1A0002"},
    };
    // A code not in the list steps from where it would stand: 1A0005 falls between 1A0002 and
    // 1B0001, which are its previous and next page. At either end the result is empty and does not
    // wrap round.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(orva::Step_Page_Code(codes, row.current, row.forward), row.expected);
    }
    EXPECT_EQ(orva::Step_Page_Code({}, "A", true), std::nullopt);
}

TEST_F(PageWindowTest, ShortcutLinksShowPagesThenCancelOtherLinks)
{
    testsupport::writeFile(work / "tmpRaccourci.HTM", "<html></html>");
    showPage("R211", "1", "1A0", "001");
    form->tbMenu_ButtonClick("btRaccourci");
    EXPECT_TRUE(shortcutPane.shown);
    EXPECT_TRUE(toolbar.pressed("btRaccourci"));
    drain();
    shortcut.clickLink("file:///somewhere/anchor.htm");
    drain();
    EXPECT_EQ(shortcut.documentUrl(), "file:///somewhere/anchor.htm");

    // The link carries sub-group and page in one piece: 1B0002 is page 002 of 1B0, while sub-model
    // and group stay those of the page shown.
    shortcut.clickLink("navigation:RUBRIQUE(1B0002)");
    drain();
    EXPECT_EQ(pageCode(), "R211 1 1B0002");
    EXPECT_EQ(runs.size(), 2u);
    shortcut.clickLink("file:///somewhere/else.htm");
    drain();
    // Once a page link has been followed, an ordinary link is cancelled and the panel keeps its
    // document; page links go on working.
    EXPECT_EQ(shortcut.documentUrl(), "file:///somewhere/anchor.htm");
    shortcut.clickLink("navigation:RUBRIQUE(1C0001)");
    drain();
    EXPECT_EQ(pageCode(), "R211 1 1C0001");
    EXPECT_TRUE(shortcutPane.shown);
}

TEST_F(PageWindowTest, PrintPageCarriesTheWorkFolderEscaped)
{
    showPage("R211", "1", "1A0", "001");
    // Written raw into the page, this folder name would close the src attribute and begin a tag of
    // its own.
    const fs::path hostile = work / "dq\"><img src=x onerror=alert(1)>";
    fs::create_directories(hostile);
    sub_Declare.TempDir = platform::textFromPath(hostile);
    form->tbMenu_ButtonClick("btPrint");
    const std::string printed = testsupport::readFile(hostile / "tmpPrt.HTM");
    // An empty page would pass the search for the raw tag without proving anything.
    ASSERT_FALSE(printed.empty());
    EXPECT_EQ(printed.find("<img src=x"), std::string::npos);
    EXPECT_NE(printed.find(orva::escapeHtml(platform::textFromPath(hostile / "tmpPrt.gif"))), std::string::npos);
}

TEST_F(PageWindowTest, PrintWritesThePrintPageAndHidesThePanel)
{
    showPage("R211", "1", "1A0", "001");
    // The template must hold the placeholder to begin with, or its absence from the printed page
    // would mean nothing.
    ASSERT_NE(sub_Declare.PagePrintBlock.find("%PICTURE%"), std::string::npos);
    shortcutPane.shown = true;
    toolbar.down["btRaccourci"] = true;
    form->tbMenu_ButtonClick("btPrint");
    const std::string printed = testsupport::readFile(work / "tmpPrt.HTM");
    const std::string picture = orva::escapeHtml(platform::textFromPath(work / "tmpPrt.gif"));
    EXPECT_NE(printed.find("src=\"" + picture + "\""), std::string::npos);
    EXPECT_EQ(printed.find("%HTML%"), std::string::npos);
    EXPECT_EQ(printed.find("%PICTURE%"), std::string::npos);
    EXPECT_EQ(sub_Declare.LastPage, platform::textFromPath(work / "tmpPrt.HTM"));
    EXPECT_EQ(shortcut.prints(), 1);
    EXPECT_EQ(shortcut.navigations().back().url, "about:blank");
    EXPECT_FALSE(shortcutPane.shown);
    // Printing hides the panel but leaves its button down, so after a print the button does not
    // tell whether the panel is shown.
    EXPECT_TRUE(toolbar.pressed("btRaccourci"));
    EXPECT_FALSE(form->RaccourciCancel);
    // A second print writes the same page.
    form->tbMenu_ButtonClick("btPrint");
    // This would fail if the first print had left its filled-in text behind as the template for
    // the next.
    EXPECT_EQ(testsupport::readFile(work / "tmpPrt.HTM"), printed);
}

TEST_F(PageWindowTest, PrintWithoutTemplatePrintsNothingAndNamesTheTemplate)
{
    showPage("R211", "1", "1A0", "001");
    // There is no print template for this language in the test data, so the print fails before a
    // page is written.
    sub_Declare.Position.Language = "DE";
    form->tbMenu_ButtonClick("btPrint");
    for (const auto &navigation : shortcut.navigations())
        EXPECT_EQ(navigation.url.find("tmpPrt.HTM"), std::string::npos);
    EXPECT_EQ(shortcut.prints(), 0);
    // The failure is told in the shortcut panel itself, which is therefore shown, with the path
    // that was looked for.
    EXPECT_TRUE(shortcutPane.shown);
    const std::string &text = shortcut.document().innerHtml;
    EXPECT_NE(text.find("File not found"), std::string::npos) << text;
    EXPECT_NE(text.find("/DE/Prt_Page.htm"), std::string::npos) << text;
}

TEST_F(PageWindowTest, PrintShowsTheBusySignWhileItsPageLoads)
{
    showPage("R211", "1", "1A0", "001");
    // Cleared so that the histories hold the changes made by the print alone: the pointer goes to
    // Wait once and back to Normal once.
    pointer.history.clear();
    caption.history.clear();
    sub_Declare.WAIT = "Patientez...";
    form->tbMenu_ButtonClick("btPrint");
    EXPECT_EQ(shortcut.prints(), 1);
    EXPECT_EQ(pointer.history,
              (std::vector<platform::CursorShape>{platform::CursorShape::Wait, platform::CursorShape::Normal}));
    ASSERT_FALSE(caption.history.empty());
    EXPECT_EQ(caption.history.front(), "Patientez...");
    EXPECT_EQ(caption.caption(), "Planche ORVA");
}

// What the user does after a failed print: the failure's text goes, and the
// shortcut panel's button again tells whether the panel is shown.
TEST_F(PageWindowTest, PrintFailureGoesAtTheNextPageOrCommand)
{
    testsupport::writeFile(work / "tmpRaccourci.HTM", "<html></html>");
    struct Next {
        const char *name;
        std::function<void()> act;
        bool panelShown;
    };
    // Only the shortcut button leaves the panel open, now with its own page; the other actions
    // blank and hide it.
    const Next steps[] = {
        {"NextPage", [&] { form->tbMenu_ButtonClick("btPgeNext"); }, false},
        {"Fit", [&] { form->tbMenu_ButtonClick("btZoomEch"); }, false},
        {"PageShownByALink", [&] { showPage("R211", "1", "1A0", "001"); }, false},
        {"ShortcutPanel", [&] { form->tbMenu_ButtonClick("btRaccourci"); }, true},
    };
    showPage("R211", "1", "1A0", "001");
    for (const Next &next : steps) {
        SCOPED_TRACE(next.name);
        // The steps share one window, so a panel whose button is still down is closed before the
        // next failure is set up.
        if (toolbar.pressed("btRaccourci"))
            form->tbMenu_ButtonClick("btRaccourci");
        sub_Declare.Position.Language = "DE";
        form->tbMenu_ButtonClick("btPrint");
        // Back to a language that has its files, so that the action under test does not fail for
        // the same reason as the print.
        sub_Declare.Position.Language = "FR";
        ASSERT_TRUE(shortcutPane.shown);
        ASSERT_NE(shortcut.document().innerHtml.find("Prt_Page.htm"), std::string::npos);
        next.act();
        drain();
        EXPECT_EQ(shortcutPane.shown, next.panelShown);
        EXPECT_EQ(toolbar.pressed("btRaccourci"), next.panelShown);
        EXPECT_NE(shortcut.navigations().back().url.find(next.panelShown ? "tmpRaccourci.HTM" : "about:blank"),
                  std::string::npos);
    }
}

TEST_F(PageWindowTest, NextPrintDoesNotShowTheLastFailureWhileItWaits)
{
    showPage("R211", "1", "1A0", "001");
    sub_Declare.Position.Language = "DE";
    form->tbMenu_ButtonClick("btPrint");
    sub_Declare.Position.Language = "FR";
    // The count after the failed print is also the index of the next navigation, so [failed] is
    // the blanking and [failed + 1] the print page.
    const std::size_t failed = shortcut.navigations().size();
    form->tbMenu_ButtonClick("btPrint");
    EXPECT_EQ(shortcut.prints(), 1);
    // The failure is blanked and hidden before the print page is loaded.
    ASSERT_GT(shortcut.navigations().size(), failed + 1);
    EXPECT_EQ(shortcut.navigations()[failed].url, "about:blank");
    EXPECT_NE(shortcut.navigations()[failed + 1].url.find("tmpPrt.HTM"), std::string::npos);
    EXPECT_FALSE(shortcutPane.shown);
}

} // namespace
} // namespace pagewintest
