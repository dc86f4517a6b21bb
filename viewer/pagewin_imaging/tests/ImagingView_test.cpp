/*
 * Checks how ImagingView fits, zooms, scrolls and selects on a drawing without decoding an image.
 * The fixture hands the view a reader that looks the file name up in a map of sizes, so a test
 * controls whether a file can be read and how large it is. Setting a file or a zoom takes effect
 * at Show_Image, which is why the tests pair the two calls. Mouse callbacks append to one shared
 * event list, so the order of callbacks can be compared as well as their content. The arithmetic
 * assumes a 400 x 300 view unless a test sets another.
 */
#include "ImagingView.h"

#include "files.h"
#include "test_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using orva::ImagingView;
using orva::ImageSize;
using orva::PixelRect;

// A view over drawings whose sizes the test gives; a file without one cannot
// be read.
class ImagingViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder is named after the running test, so files written by one test cannot be
        // picked up by another.
        folder = testsupport::freshDir(std::string("ImagingView.") +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
        view.setViewport(400, 300);
        // The button number goes into the event text, so one comparison checks both the order of
        // callbacks and which button was released.
        view.setMouseUp([this](int16_t &button, int16_t, int32_t, int32_t) { events.push_back("up" + std::to_string(button)); });
        view.setRectEvent([this](int32_t l, int32_t t, int32_t w, int32_t h) {
            events.push_back("rect");
            reported = {l, t, w, h};
        });
    }

    // The file's content is only a placeholder so that it exists on disk; the size reported for it
    // comes from the map entry, keyed by the exact file name.
    std::string drawing(const std::string &name, ImageSize size)
    {
        testsupport::writeFile(folder / name, "II*");
        sizes[name] = size;
        return platform::textFromPath(folder / name);
    }

    void show(const std::string &file)
    {
        view.setImageFile(file);
        view.Show_Image();
    }

    // Coordinates are view pixels. The move to the midpoint makes the gesture pass through
    // mouseMove before the release, as a real drag would.
    void drag(int x1, int y1, int x2, int y2, int16_t button = orva::kLeftButton)
    {
        view.mousePress(button, x1, y1);
        view.mouseMove((x1 + x2) / 2, (y1 + y2) / 2);
        view.mouseRelease(button, 0, x2, y2);
    }

    fs::path folder;
    std::map<std::string, ImageSize> sizes;
    int reads = 0;
    int repaints = 0;
    std::vector<std::string> events;
    PixelRect reported;
    // Declared after the members its callbacks touch: members are built in declaration order and
    // destroyed in reverse, so the map and counters exist for the view's whole life.
    ImagingView view{[this](const fs::path &file) -> std::optional<ImageSize> {
                         // Counted before the lookup, so failed reads count too.
                         ++reads;
                         const auto it = sizes.find(file.filename().string());
                         if (it == sizes.end())
                             return std::nullopt;
                         return it->second;
                     },
                     [this] { ++repaints; }};
};

TEST(ViewRects, NormalizedWhicheverCornerComesFirst)
{
    const struct {
        const char *name;
        int x1, y1, x2, y2;
        PixelRect expected;
    } rows[] = {
        {"TopLeftFirst", 10, 20, 50, 80, {10, 20, 40, 60}},
        {"BottomRightFirst", 50, 80, 10, 20, {10, 20, 40, 60}},
        {"BottomLeftFirst", 10, 80, 50, 20, {10, 20, 40, 60}},
        {"Degenerate", 5, 5, 5, 9, {5, 5, 0, 4}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(orva::Normalized_Rect(row.x1, row.y1, row.x2, row.y2), row.expected);
    }
}

TEST(ViewRects, ClippedToTheDrawing)
{
    // The right and bottom edges stay where they were: -10 + 30 = 20 and -5 + 20 = 15, so cutting
    // the left and top edges to 0 leaves 20 x 15.
    EXPECT_EQ(orva::Clip_Rect({-10, -5, 30, 20}, 100, 50), (PixelRect{0, 0, 20, 15}));
    EXPECT_EQ(orva::Clip_Rect({90, 40, 30, 20}, 100, 50), (PixelRect{90, 40, 10, 10}));
    // Starts at x = 120, past the width of 100, so nothing is left.
    EXPECT_TRUE(orva::Clip_Rect({120, 10, 30, 20}, 100, 50).empty());
}

TEST(ViewFit, WholeDrawingInTheView)
{
    // The zoom is a percentage, the smaller of the two axis ratios: 400/800 against 600/600 gives
    // 50, and 400/100 against 400/50 gives 400. A zero size on either side must give 0 instead of
    // a division by zero.
    const struct {
        const char *name;
        ImageSize image;
        int width, height;
        float zoom;
    } rows[] = {
        {"WidthBound", {800, 600}, 400, 600, 50},
        {"HeightBound", {800, 600}, 1600, 600, 100},
        {"Enlarged", {100, 50}, 400, 400, 400},
        {"NoDrawing", {0, 0}, 400, 300, 0},
        {"NoView", {800, 600}, 0, 300, 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FLOAT_EQ(orva::Fit_Zoom(row.image, row.width, row.height), row.zoom);
    }
}

TEST_F(ImagingViewTest, StartsAtOneHundredAndShowsTheZoomSet)
{
    EXPECT_FLOAT_EQ(view.Zoom(), 100);
    show(drawing("a.tif", {800, 600}));
    EXPECT_EQ(view.contentWidth(), 800);
    // Steps by reading the zoom back and adding one, so a value rounded or lost on the way would
    // show in the sum. At 105 percent, 800 x 600 becomes 840 x 630.
    for (int i = 0; i < 5; ++i) {
        view.setZoom(view.Zoom() + 1.0f);
        view.Show_Image();
    }
    EXPECT_FLOAT_EQ(view.Zoom(), 105);
    EXPECT_EQ(view.contentWidth(), 840);
    EXPECT_EQ(view.contentHeight(), 630);
}

TEST_F(ImagingViewTest, ZoomTakesEffectAtShowImage)
{
    show(drawing("a.tif", {800, 600}));
    view.setZoom(50);
    // Zoom returns the requested value at once, while shownZoom keeps the one last displayed until
    // Show_Image runs.
    EXPECT_FLOAT_EQ(view.shownZoom(), 100);
    view.Show_Image();
    EXPECT_FLOAT_EQ(view.shownZoom(), 50);
}

TEST_F(ImagingViewTest, ZoomAtOrBelowZeroShownAtTheLeast)
{
    show(drawing("a.tif", {800, 600}));
    for (float zoom : {0.0f, -1.0f, -250.0f}) {
        SCOPED_TRACE(zoom);
        view.setZoom(zoom);
        view.Show_Image();
        EXPECT_FLOAT_EQ(view.Zoom(), orva::kMinZoom);
        // One percent of the 800 pixel width.
        EXPECT_EQ(view.contentWidth(), 8);
        view.setZoom(view.Zoom() + 1.0f);
        // Stepping up starts from the least zoom, not from the rejected value; after -250 a single
        // step would otherwise still be far below zero.
        EXPECT_FLOAT_EQ(view.Zoom(), orva::kMinZoom + 1);
    }
}

TEST_F(ImagingViewTest, DrawingKeptAfterItsFileIsDeleted)
{
    const std::string file = drawing("extracted.tif", {800, 600});
    show(file);
    // From here on zooming and fitting must work from the size already held, which the read count
    // of 1 confirms.
    fs::remove(platform::pathFromText(file));
    view.setZoom(view.Zoom() + 1.0f);
    view.Show_Image();
    view.Fit_To_Window(0, true);
    EXPECT_TRUE(view.hasImage());
    EXPECT_EQ(reads, 1);
    EXPECT_FLOAT_EQ(view.Zoom(), 50);
}

TEST_F(ImagingViewTest, FileSetAgainIsReadAgain)
{
    const std::string file = drawing("a.tif", {800, 600});
    show(file);
    show(file);
    EXPECT_EQ(reads, 2);
}

TEST_F(ImagingViewTest, FileNamedInOtherCaseIsFound)
{
    // The map lookup is case sensitive, so the reader succeeds only if the view passes it the name
    // as it stands on disk, not as it was requested.
    drawing("R2110001.TIF", {800, 600});
    show(platform::textFromPath(folder / "r2110001.tif"));
    EXPECT_TRUE(view.hasImage());
}

TEST_F(ImagingViewTest, UnreadableDrawingLeavesAnEmptyView)
{
    show(drawing("a.tif", {800, 600}));
    testsupport::writeFile(folder / "damaged.tif", "II*");
    // Two ways to fail: damaged.tif exists but has no size registered, and missing.tif does not
    // exist. A good drawing is shown first, so its state must be cleared as well.
    for (const fs::path &file : {folder / "damaged.tif", folder / "missing.tif"}) {
        SCOPED_TRACE(file.filename().string());
        show(platform::textFromPath(file));
        EXPECT_FALSE(view.hasImage());
        EXPECT_TRUE(view.unreadable());
        EXPECT_EQ(view.contentWidth(), 0);
        view.Fit_To_Window(0, true);
        view.Refresh_View();
        drag(10, 10, 100, 100);
        // With no drawing there is nothing to select, so the drag yields no rectangle, yet the
        // release is still reported.
        EXPECT_EQ(events, std::vector<std::string>{"up1"});
        events.clear();
    }
    show(drawing("b.tif", {800, 600}));
    EXPECT_TRUE(view.hasImage());
    EXPECT_FALSE(view.unreadable());
}

TEST_F(ImagingViewTest, FitFollowsTheViewSize)
{
    show(drawing("a.tif", {800, 600}));
    view.Fit_To_Window(0, true);
    EXPECT_FLOAT_EQ(view.Zoom(), 50);
    EXPECT_EQ(view.maxScrollX(), 0);
    EXPECT_EQ(view.maxScrollY(), 0);
    view.setViewport(200, 300);
    // The fit is requested again after the resize. Now 200/800 is the smaller ratio, giving 25
    // percent and a 200 x 150 drawing, so (300 - 150) / 2 = 75 remains above it.
    view.Fit_To_Window(0, true);
    EXPECT_FLOAT_EQ(view.Zoom(), 25);
    // Centred on the axis where it is smaller than the view.
    EXPECT_DOUBLE_EQ(view.origin().x, 0);
    EXPECT_DOUBLE_EQ(view.origin().y, 75);
}

TEST_F(ImagingViewTest, ZoomKeepsThePointUnderTheViewCentre)
{
    show(drawing("a.tif", {800, 600}));
    view.setScroll(100, 50);
    // View point 200,150 plus the scroll of 100,50 is drawing point 300,200. At 200 percent that
    // lies at 600,400, so the scroll has to move to 400,250 to keep it centred.
    const orva::PixelPoint centre = view.viewToImage({200, 150});
    view.setZoom(200);
    view.Show_Image();
    const orva::PixelPoint after = view.imageToView(centre);
    EXPECT_NEAR(after.x, 200, 1);
    EXPECT_NEAR(after.y, 150, 1);
}

TEST_F(ImagingViewTest, ScrollStaysWithinTheDrawing)
{
    show(drawing("a.tif", {800, 600}));
    view.setScroll(5000, -20);
    // The limit is content minus view: 800 - 400 = 400. Once the view is 700 wide it drops to 100,
    // and the old scroll is pulled back to it.
    EXPECT_EQ(view.scrollX(), 400);
    EXPECT_EQ(view.scrollY(), 0);
    view.setViewport(700, 500);
    view.Refresh_View();
    EXPECT_EQ(view.scrollX(), 100);
}

TEST_F(ImagingViewTest, LeftDragReportsTheRectangleThenTheRelease)
{
    show(drawing("a.tif", {800, 600}));
    view.setScroll(100, 50);
    // Dragged from bottom right to top left, so the corners need ordering. The view rectangle
    // 50,20 of 100 x 100 is moved by the scroll of 100,50 to 150,70 in the drawing.
    drag(150, 120, 50, 20);
    EXPECT_EQ(events, (std::vector<std::string>{"rect", "up1"}));
    EXPECT_EQ(reported, (PixelRect{150, 70, 100, 100}));
    EXPECT_EQ(view.selection(), reported);
    EXPECT_FALSE(view.band());
}

TEST_F(ImagingViewTest, ReleaseWithoutARectangleOnlyRaisesMouseUp)
{
    show(drawing("a.tif", {800, 600}));
    const struct {
        const char *name;
        int x2, y2;
        int16_t button;
        const char *up;
    } rows[] = {
        {"Click", 10, 10, orva::kLeftButton, "up1"},
        {"ThinDrag", 200, 11, orva::kLeftButton, "up1"},
        {"RightDrag", 200, 200, orva::kRightButton, "up2"},
        {"MiddleDrag", 200, 200, orva::kMiddleButton, "up4"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        events.clear();
        drag(10, 10, row.x2, row.y2, row.button);
        EXPECT_EQ(events, std::vector<std::string>{row.up});
        EXPECT_TRUE(view.selection().empty());
    }
}

TEST_F(ImagingViewTest, DragOutsideTheDrawingIsCutToIt)
{
    show(drawing("a.tif", {200, 100}));
    // 200 x 100 centred in 400 x 300: at 100,100.
    drag(50, 50, 150, 150);
    EXPECT_EQ(reported, (PixelRect{0, 0, 50, 50}));
    events.clear();
    // Ends at 60,60, before the drawing begins at 100,100, so the cut rectangle is empty and only
    // the release is raised.
    drag(10, 10, 60, 60);
    EXPECT_EQ(events, std::vector<std::string>{"up1"});
}

TEST_F(ImagingViewTest, BandFollowsTheMouseWhileHeld)
{
    show(drawing("a.tif", {800, 600}));
    // No release follows, because the band exists only while the button is held.
    view.mousePress(orva::kLeftButton, 100, 100);
    view.mouseMove(40, 160);
    ASSERT_TRUE(view.band());
    EXPECT_EQ(*view.band(), (PixelRect{40, 100, 60, 60}));
}

TEST_F(ImagingViewTest, ApplyRectZoomsOntoTheRectangle)
{
    show(drawing("a.tif", {800, 600}));
    view.Reset_Rect(300, 200, 100, 50);
    view.Apply_Rect();
    // The 100 x 50 rectangle fits the view 4 times across and 6 times down; the smaller factor
    // gives 400 percent. Its middle, 350,225, must then lie at the view centre.
    EXPECT_FLOAT_EQ(view.Zoom(), 400);
    EXPECT_FLOAT_EQ(view.shownZoom(), 400);
    EXPECT_TRUE(view.selection().empty());
    const orva::PixelPoint centre = view.imageToView({350, 225});
    EXPECT_NEAR(centre.x, 200, 1);
    EXPECT_NEAR(centre.y, 150, 1);
}

TEST_F(ImagingViewTest, ApplyRectAfterResetDoesNothing)
{
    show(drawing("a.tif", {800, 600}));
    drag(10, 10, 100, 100);
    // An empty rectangle clears the selection left by the drag; otherwise Apply_Rect would zoom
    // onto that one.
    view.Reset_Rect(0, 0, 0, 0);
    view.Apply_Rect();
    EXPECT_FLOAT_EQ(view.Zoom(), 100);
}

} // namespace
