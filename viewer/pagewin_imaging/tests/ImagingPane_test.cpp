/*
 * Checks how ImagingPane turns keys, toolbar buttons, view events, resizes and drawing lookups
 * into calls on its view, toolbar and converter. ImagingPaneTest uses a recording view and
 * compares the exact order of calls in a shared log. ImagingPaneDiscTest uses a real ImagingView
 * over the staged sample drawings and looks at the files and converter runs that result. Both
 * fixtures reset sub_Declare and DrawingFromZip before a test, since the pane keeps state in these
 * globals.
 */
#include "ImagingPane.h"
#include "ImagingView.h"
#include "sub_Page_imaging.h"

#include "fake_controls.h"
#include "fake_page_host.h"
#include "files.h"
#include "folders.h"
#include "sub_Declare.h"
#include "test_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Starts with the page toolbar's own key list, so the pane finds the buttons it enables and
// disables.
struct FakeToolbar : testsupport::FakeToolbar {
    FakeToolbar() : testsupport::FakeToolbar(orva::kPageToolbarKeys) {}
};

// The window's frame; its event pumps go to the log.
struct FakeHost : testsupport::FakePageHost {
    explicit FakeHost(std::vector<std::string> &log)
    {
        // The callback holds a reference to the log, which must therefore outlive this host.
        onEvents = [&log] { log.push_back("DoEvents"); };
    }
};

// Records the window's calls of the view.
class RecordingImgEdit : public orva::ImgEdit {
public:
    // Setters and actions append to the log while getters stay silent, so a compared call list
    // shows only what the pane made the view do. Tests also write the zoom field directly to set a
    // start value without a log entry.
    explicit RecordingImgEdit(std::vector<std::string> &log) : log(log) {}
    std::string ImageFile() const override { return file; }
    void setImageFile(const std::string &f) override
    {
        file = f;
        log.push_back("ImageFile");
    }
    float Zoom() const override { return zoom; }
    void setZoom(float z) override
    {
        zoom = z;
        log.push_back("Zoom");
    }
    void Show_Image() override { log.push_back("Show_Image"); }
    // There is always an image here, so these tests never take a path that depends on a failed
    // load.
    bool hasImage() const override { return true; }
    void Fit_To_Window(int16_t option, bool repaint) override
    {
        log.push_back("Fit_To_Window(" + std::to_string(option) + "," + (repaint ? "True" : "False") + ")");
    }
    void Reset_Rect(int32_t l, int32_t t, int32_t w, int32_t h) override
    {
        log.push_back("Reset_Rect(" + std::to_string(l) + "," + std::to_string(t) + "," + std::to_string(w) + "," +
                      std::to_string(h) + ")");
    }
    void Apply_Rect() override { log.push_back("Apply_Rect"); }
    void Refresh_View() override { log.push_back("Refresh_View"); }
    void Clear() override
    {
        // Puts back the starting state of no file and zoom 100, besides logging the call.
        file.clear();
        zoom = 100;
        log.push_back("Clear");
    }
    // The handlers are kept so that a test can raise the view's events itself by calling mouseUp
    // or rectEvent.
    void setMouseUp(MouseUpHandler h) override { mouseUp = std::move(h); }
    void setRectEvent(RectHandler h) override { rectEvent = std::move(h); }

    std::vector<std::string> &log;
    std::string file;
    float zoom = 100;
    MouseUpHandler mouseUp;
    RectHandler rectEvent;
};

// The member order matters: log comes first because img and host keep references to it, and pane
// comes last because it is built from img, toolbar and host.
class ImagingPaneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        orva::resetDeclare();
        sub_Page::DrawingFromZip = false;
        // A nonzero start value lets a test see that the pane has set the error number back to 0.
        sub_Declare.LastErrNumber = 5;
    }

    void TearDown() override { orva::resetDeclare(); }

    std::vector<std::string> log;
    RecordingImgEdit img{log};
    FakeToolbar toolbar;
    FakeHost host{log};
    orva::ImagingPane pane{{img, toolbar, host}, {}};
};

TEST_F(ImagingPaneTest, PlusFiveTimesRaisesZoomByFive)
{
    // Each '+' adds 1 to the zoom, so five presses take it from 100 to 105 with one repaint per
    // press. Zooming by key leaves fit mode on, unlike Zoom_Button.
    for (int i = 0; i < 5; ++i) {
        char key = '+';
        pane.Form_KeyPress(key);
        // The key is passed by reference and comes back as 0, which marks it as consumed.
        EXPECT_EQ(key, 0);
    }
    EXPECT_FLOAT_EQ(img.zoom, 105);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Show_Image"), 5);
    EXPECT_TRUE(pane.FitMode());
}

// Keys with no action are consumed as well: '*' and 'a' come back as 0 but make no call on the
// view. A zoom key makes no DoEvents call, whereas the toolbar entries do.
TEST_F(ImagingPaneTest, EveryKeyIsConsumed)
{
    const struct {
        const char *name;
        char key;
        float zoom;
        std::vector<std::string> calls;
    } rows[] = {
        {"Minus", '-', 99, {"Zoom", "Show_Image"}},
        {"StarDoesNothing", '*', 100, {}},
        {"Letter", 'a', 100, {}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        log.clear();
        img.zoom = 100;
        char key = row.key;
        pane.Form_KeyPress(key);
        EXPECT_EQ(key, 0);
        EXPECT_FLOAT_EQ(img.zoom, row.zoom);
        EXPECT_EQ(log, row.calls);
    }
}

TEST_F(ImagingPaneTest, ZoomBelowZeroPassedToTheView)
{
    // The step is a plain subtraction with no lower limit: 0.5 - 1 gives -0.5, and that value
    // reaches the view.
    img.zoom = 0.5f;
    pane.Zoom_Button(false);
    EXPECT_FLOAT_EQ(img.zoom, -0.5f);
}

TEST_F(ImagingPaneTest, ToolbarEntries)
{
    // The toolbar zoom turns fit mode off and Fit_Button turns it on again. Each of the three
    // entries pumps events once, after its work on the view.
    pane.Zoom_Button(true);
    EXPECT_FLOAT_EQ(img.zoom, 101);
    EXPECT_FALSE(pane.FitMode());
    pane.Zoom_Button(false);
    EXPECT_FLOAT_EQ(img.zoom, 100);
    pane.Fit_Button();
    EXPECT_TRUE(pane.FitMode());
    EXPECT_EQ(log, (std::vector<std::string>{"Zoom", "Show_Image", "DoEvents", "Zoom", "Show_Image", "DoEvents",
                                             "Fit_To_Window(0,True)", "DoEvents"}));
    EXPECT_EQ(sub_Declare.LastErrNumber, 0);
}

// Each row starts from fit mode, or from free zoom when zoomedFirst is set, and names the calls
// and the mode expected after the event. Buttons 1 and 4 leave the mode as it was, button 2 refits
// and clears the selection rectangle, and a drawn rectangle ends fit mode.
TEST_F(ImagingPaneTest, ViewEvents)
{
    const struct {
        const char *name;
        bool zoomedFirst;
        std::function<void(RecordingImgEdit &)> event;
        std::vector<std::string> calls;
        bool fitMode;
    } rows[] = {
        {"RightButtonFits", true,
         [](RecordingImgEdit &v) {
             int16_t b = 2;
             v.mouseUp(b, 0, 10, 10);
         },
         {"Fit_To_Window(0,True)", "Reset_Rect(0,0,0,0)"}, true},
        {"LeftButtonNothing", true,
         [](RecordingImgEdit &v) {
             int16_t b = 1;
             v.mouseUp(b, 0, 10, 10);
         },
         {}, false},
        {"MiddleButtonNothing", false,
         [](RecordingImgEdit &v) {
             int16_t b = 4;
             v.mouseUp(b, 0, 10, 10);
         },
         {}, true},
        {"RectangleApplied", false, [](RecordingImgEdit &v) { v.rectEvent(1, 2, 30, 40); },
         {"Apply_Rect", "Refresh_View"}, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        pane.Fit_Button();
        if (row.zoomedFirst)
            pane.Zoom_Button(true);
        // Clearing the log here drops the calls made by Fit_Button and Zoom_Button, so the
        // comparison covers the event alone.
        log.clear();
        sub_Declare.LastErrNumber = 5;
        row.event(img);
        EXPECT_EQ(log, row.calls);
        EXPECT_EQ(pane.FitMode(), row.fitMode);
        EXPECT_EQ(sub_Declare.LastErrNumber, 0);
    }
}

TEST_F(ImagingPaneTest, ResizeRefitsOnlyInFitMode)
{
    pane.Form_Load();
    // Form_Load turns fit mode on, so this resize fits the drawing before it refreshes the view.
    // After Zoom_Button the same call only refreshes.
    pane.Resize();
    EXPECT_EQ(log, (std::vector<std::string>{"Clear", "Fit_To_Window(0,True)", "Refresh_View"}));
    pane.Zoom_Button(true);
    log.clear();
    pane.Resize();
    EXPECT_EQ(log, std::vector<std::string>{"Refresh_View"});
    char key = '+';
    pane.Form_KeyPress(key);
    pane.Fit_Button();
    // The earlier call set key to 0, so it is assigned again; the assignment still yields the
    // variable itself, which the reference parameter needs. Fit mode must survive this key.
    pane.Form_KeyPress(key = '-');
    log.clear();
    pane.Resize();
    EXPECT_EQ(log, (std::vector<std::string>{"Fit_To_Window(0,True)", "Refresh_View"}));
    int16_t right = 2;
    // The rectangle turns fit mode off and the right button turns it back on, so the resize below
    // must fit again.
    pane.ImgEdit1_Rect_Event(0, 0, 5, 5);
    pane.ImgEdit1_MouseUp(right, 0, 0, 0);
    log.clear();
    pane.Resize();
    EXPECT_EQ(log, (std::vector<std::string>{"Fit_To_Window(0,True)", "Refresh_View"}));
}

TEST_F(ImagingPaneTest, LoadStartsInFitMode)
{
    // Leaves fit mode first, so that the check proves Form_Load sets it and does not merely find
    // it on.
    pane.Zoom_Button(true);
    pane.Form_Load();
    EXPECT_TRUE(pane.FitMode());
}

// One call of the converter. The sourceThere field is taken during the call, because the source
// may be replaced or deleted later.
struct ConverterRun {
    std::string source;
    std::string target;
    bool sourceThere;
};

// The pane over a real imaging view and the staged sample disc's drawings,
// with its own work folder.
class ImagingPaneDiscTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dessins = testsupport::stageDir() / "disc" / "DATA" / "Dessins";
        if (!fs::exists(dessins / "Nodessin.tif"))
            FAIL() << testsupport::stageMissing();
        orva::resetDeclare();
        sub_Page::DrawingFromZip = false;
        // The folder is named after the running test, so the temporary copies and print files of
        // one test cannot affect another.
        work = testsupport::freshDir(std::string("ImagingPaneDisc.") +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
        sub_Declare.DrawingsDir = platform::textFromPath(dessins);
        sub_Declare.TempDir = platform::textFromPath(work);
        view.setViewport(400, 300);
    }

    void TearDown() override { orva::resetDeclare(); }

    // Builds the lookup for <folder>/<NUMIMG>.TIF under the present value of dessins. A test that
    // moves the drawings folder must change dessins before it calls this.
    orva::DrawingLookup lookup(const std::string &NUMIMG, const std::string &SMOD, const std::string &folder)
    {
        return {NUMIMG, SMOD, platform::textFromPath(dessins / folder / (NUMIMG + ".TIF")), true};
    }

    fs::path shown() const { return platform::pathFromText(view.ImageFile()); }

    fs::path dessins;
    fs::path work;
    std::vector<std::string> log;
    FakeToolbar toolbar;
    FakeHost host{log};
    std::vector<ConverterRun> runs;
    bool convertFails = false;
    // Reads the TIFF signature; the sample drawings are 800 x 600.
    orva::ImagingView view{[](const fs::path &file) -> std::optional<orva::ImageSize> {
        const std::string bytes = testsupport::readFile(file);
        // The explicit length of 4 keeps the zero byte in both signatures; built from the literal
        // alone, the string would end before or at that byte and match too much.
        if (bytes.compare(0, 4, std::string("II*\0", 4)) != 0 && bytes.compare(0, 4, std::string("MM\0*", 4)) != 0)
            return std::nullopt;
        return orva::ImageSize{800, 600};
    }};
    // Stands in for the real conversion: it notes the call and whether the source exists, then
    // writes a small target file. With convertFails set it writes nothing, as a conversion that
    // produced no picture.
    orva::ImagingPane pane{{view, toolbar, host}, [this](const std::string &source, const std::string &target) {
                               runs.push_back({source, target, platform::existsCaseBlind(platform::pathFromText(source))});
                               if (!convertFails)
                                   testsupport::writeFile(platform::pathFromText(target), "GIF89a");
                           }};
};

TEST_F(ImagingPaneDiscTest, LooseDrawingShownAndZoomEnabled)
{
    view.setZoom(130);
    pane.Show_Drawing(lookup("R2110001", "R211", "R211"));
    EXPECT_EQ(shown(), dessins / "R211" / "R2110001.TIF");
    EXPECT_TRUE(view.hasImage());
    EXPECT_FALSE(sub_Page::DrawingFromZip);
    // The zoom of 130 set before loading must still apply to the new drawing.
    EXPECT_FLOAT_EQ(view.shownZoom(), 130);
    for (const char *key : {"btZoomP", "btZoomM", "btZoomEch"})
        EXPECT_TRUE(toolbar.enabled(key)) << key;
    EXPECT_TRUE(runs.empty());
}

TEST_F(ImagingPaneDiscTest, ZippedDrawingShownFromMemoryAndCopied)
{
    // The member is stored in small letters.
    pane.Show_Drawing(lookup("R2120002", "R212", "R212"));
    EXPECT_TRUE(view.hasImage());
    EXPECT_TRUE(sub_Page::DrawingFromZip);
    // The view's file name points to a place where no file exists, so the image cannot have come
    // from a loose file. The copy in the work folder is there for printing.
    EXPECT_FALSE(platform::existsCaseBlind(shown()));
    EXPECT_TRUE(fs::exists(work / "tmpDessin.TIF"));
    EXPECT_FALSE(toolbar.enabled("btZoomP"));
    // The toolbar zoom buttons are disabled for a zipped drawing, yet the key still works and
    // takes the zoom from 100 to 101.
    char key = '+';
    pane.Form_KeyPress(key);
    EXPECT_TRUE(view.hasImage());
    EXPECT_FLOAT_EQ(view.shownZoom(), 101);
}

TEST_F(ImagingPaneDiscTest, MissingDrawingShowsNodessin)
{
    const struct {
        const char *name;
        orva::DrawingLookup lookup;
    } rows[] = {
        {"NowhereOnTheDisc", lookup("C0810002", "C081", "C08")},
        {"ArchiveLacksIt", lookup("R2129999", "R212", "R212")},
        {"UnsafeName", {"../R2110001", "R211", platform::textFromPath(dessins / "R211" / "R2110001.TIF"), false}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // Set to true beforehand, so that the check below proves the fallback clears it. Otherwise
        // a print would take the copy of an earlier zipped drawing.
        sub_Page::DrawingFromZip = true;
        pane.Show_Drawing(row.lookup);
        EXPECT_EQ(shown(), dessins / "Nodessin.tif");
        EXPECT_TRUE(view.hasImage());
        EXPECT_FALSE(sub_Page::DrawingFromZip);
        EXPECT_FALSE(toolbar.enabled("btZoomP"));
    }
}

// A drawing the view cannot read counts as none: the no-drawing picture is
// shown and printed.
TEST_F(ImagingPaneDiscTest, UnreadableDrawingGivesWayToNodessin)
{
    const fs::path own = work / "Dessins";
    fs::create_directories(own / "R211");
    fs::copy_file(dessins / "Nodessin.tif", own / "Nodessin.tif");
    testsupport::writeFile(own / "R211" / "R2110001.TIF", "damaged");
    // Both dessins and DrawingsDir move to the private folder: the first feeds lookup(), the
    // second is where the pane looks for Nodessin.tif.
    dessins = own;
    sub_Declare.DrawingsDir = platform::textFromPath(own);
    // Starts enabled, so the check below shows that the pane switched the button off.
    toolbar.on["btZoomP"] = true;
    pane.Show_Drawing(lookup("R2110001", "R211", "R211"));
    EXPECT_EQ(shown(), own / "Nodessin.tif");
    EXPECT_TRUE(view.hasImage());
    EXPECT_FALSE(toolbar.enabled("btZoomP"));
    pane.Print_Drawing();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(platform::pathFromText(runs[0].source), own / "Nodessin.tif");
}

TEST_F(ImagingPaneDiscTest, PrintConvertsWhatIsShown)
{
    const struct {
        const char *name;
        orva::DrawingLookup lookup;
        fs::path source;
    } rows[] = {
        {"Loose", lookup("R2110001", "R211", "R211"), dessins / "R211" / "R2110001.TIF"},
        {"Zipped", lookup("R2120003", "R212", "R212"), work / "tmpDessin.TIF"},
        {"ArchiveLacksIt", lookup("R2129999", "R212", "R212"), dessins / "Nodessin.tif"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        runs.clear();
        pane.Show_Drawing(row.lookup);
        pane.Print_Drawing();
        // The second print runs while tmpPrt.gif from the first still exists; it must convert the
        // same source again and not reuse the old result.
        pane.Print_Drawing();
        ASSERT_EQ(runs.size(), 2u);
        for (const ConverterRun &run : runs) {
            EXPECT_EQ(platform::pathFromText(run.source), row.source);
            // For the zipped row this confirms that tmpDessin.TIF was already written when the
            // converter was called.
            EXPECT_TRUE(run.sourceThere);
            EXPECT_EQ(platform::pathFromText(run.target), work / "tmpPrt.gif");
        }
        EXPECT_EQ(sub_Declare.LastPage, platform::textFromPath(work / "tmpPrt.gif"));
    }
}

TEST_F(ImagingPaneDiscTest, FailedConversionLeavesNoOldPicture)
{
    convertFails = true;
    // The old picture has its name in capitals. It must be gone even though the conversion writes
    // nothing, so a stale print cannot pass for the new one, and the check ignores case.
    testsupport::writeFile(work / "TMPPRT.GIF", "GIF89a old");
    pane.Show_Drawing(lookup("R2110001", "R211", "R211"));
    pane.Print_Drawing();
    EXPECT_FALSE(platform::existsCaseBlind(work / "tmpPrt.gif"));
}

TEST_F(ImagingPaneDiscTest, FailedCopyDoesNotPrintThePreviousDrawing)
{
    pane.Show_Drawing(lookup("R2120002", "R212", "R212"));
    ASSERT_TRUE(sub_Page::DrawingFromZip);
    // The copy cannot be written over a folder of that name.
    fs::remove(work / "tmpDessin.TIF");
    // A folder that is not empty can be neither overwritten by a file copy nor removed by a plain
    // delete, so the copy of the second drawing is bound to fail.
    fs::create_directories(work / "tmpDessin.TIF" / "busy");
    pane.Show_Drawing(lookup("R2120003", "R212", "R212"));
    EXPECT_TRUE(view.hasImage());
    // The drawing is still shown, but the flag must be off, since a print with the flag on would
    // take tmpDessin.TIF.
    EXPECT_FALSE(sub_Page::DrawingFromZip);
    pane.Print_Drawing();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_NE(platform::pathFromText(runs[0].source), work / "tmpDessin.TIF");
}

} // namespace
