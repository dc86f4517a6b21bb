/*
 * Sends real Qt events to an off-screen ImgEditWidget and checks what it loads, paints and
 * reports. Drawings go in through the widget's control; results are read back from the loaded
 * image, the grabbed viewport and the scroll bars. The fixture shows the widget before a test body
 * runs, so the viewport has a size to fit and scroll against.
 */
#include "ImgEditWidget.h"

#include "files.h"
#include "test_paths.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class ImgEditWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A missing sample drawing is a fatal failure: SetUp returns before the widget is shown,
        // and GoogleTest then skips the test body.
        dessins = testsupport::stageDir() / "disc" / "DATA" / "Dessins";
        if (!fs::exists(dessins / "R211" / "R2110001.TIF"))
            FAIL() << testsupport::stageMissing();
        widget.resize(420, 320);
        widget.show();
        QApplication::processEvents();
    }

    void show(const fs::path &file)
    {
        widget.control().setImageFile(platform::textFromPath(file));
        widget.control().Show_Image();
    }

    void mouse(QEvent::Type type, Qt::MouseButton button, QPoint at)
    {
        // Qt reports the buttons still down after the event, so a release carries none while a
        // press or move carries its button.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, QPointF(at), widget.viewport()->mapToGlobal(QPointF(at)), button, held,
                          Qt::NoModifier);
        QApplication::sendEvent(widget.viewport(), &event);
    }

    // Pixels of the painted view darker than mid grey.
    int darkPixels()
    {
        // Grabbing the viewport renders it anew, so the count reflects the widget's present state
        // without waiting for a paint event.
        const QImage shot = widget.viewport()->grab().toImage();
        int dark = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (qGray(shot.pixel(x, y)) < 64)
                    ++dark;
        return dark;
    }

    fs::path dessins;
    orva::ImgEditWidget widget;
};

TEST_F(ImgEditWidgetTest, SampleDrawingLoadsAndPaints)
{
    show(dessins / "R211" / "R2110001.TIF");
    ASSERT_FALSE(widget.image().isNull());
    EXPECT_EQ(widget.image().size(), QSize(800, 600));
    EXPECT_TRUE(widget.control().hasImage());
    widget.control().Fit_To_Window(0, true);
    EXPECT_LE(widget.control().contentWidth(), widget.viewport()->width());
    EXPECT_LE(widget.control().contentHeight(), widget.viewport()->height());
    EXPECT_GT(darkPixels(), 0);
}

TEST_F(ImgEditWidgetTest, DrawingPaintedAfterItsFileIsGone)
{
    const fs::path copy = testsupport::freshDir("ImgEditWidget.Gone") / "tmp.tif";
    fs::copy_file(dessins / "R211" / "R2110001.TIF", copy);
    show(copy);
    fs::remove(copy);
    // The zoom change and second Show_Image come after the file is deleted, so the drawing can
    // only be painted from what was already loaded.
    widget.control().setZoom(widget.control().Zoom() + 1.0f);
    widget.control().Show_Image();
    EXPECT_EQ(widget.image().size(), QSize(800, 600));
    EXPECT_GT(darkPixels(), 0);
}

TEST_F(ImgEditWidgetTest, DamagedDrawingShowsAnEmptyView)
{
    show(dessins / "R211" / "R2110001.TIF");
    const fs::path damaged = testsupport::freshDir("ImgEditWidget.Damaged") / "damaged.tif";
    std::string bytes = testsupport::readFile(dessins / "R211" / "R2110001.TIF");
    // Keeps the first 40 bytes, so the file still starts like the sample but lacks nearly all of
    // its content. A good drawing was shown before, which proves that the failed load also drops
    // the old image.
    bytes.resize(40);
    testsupport::writeFile(damaged, bytes);
    show(damaged);
    EXPECT_TRUE(widget.image().isNull());
    EXPECT_TRUE(widget.control().unreadable());
    widget.control().Fit_To_Window(0, true);
    widget.control().Refresh_View();
    EXPECT_EQ(darkPixels(), 0);
}

TEST_F(ImgEditWidgetTest, LeftDragRaisesTheRectangleEvent)
{
    show(dessins / "R211" / "R2110001.TIF");
    std::vector<std::string> events;
    widget.control().setRectEvent([&](int32_t, int32_t, int32_t w, int32_t h) {
        events.push_back("rect");
        EXPECT_GT(w, 0);
        EXPECT_GT(h, 0);
    });
    widget.control().setMouseUp(
        [&](int16_t &button, int16_t, int32_t, int32_t) { events.push_back("up" + std::to_string(button)); });
    // The left drag from (20,20) to (120,100) must give the rectangle first and the button release
    // after it. The right click does not move, so it adds "up2" and no second "rect".
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, {20, 20});
    mouse(QEvent::MouseMove, Qt::LeftButton, {80, 60});
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton, {120, 100});
    mouse(QEvent::MouseButtonPress, Qt::RightButton, {50, 50});
    mouse(QEvent::MouseButtonRelease, Qt::RightButton, {50, 50});
    EXPECT_EQ(events, (std::vector<std::string>{"rect", "up1", "up2"}));
}

TEST_F(ImgEditWidgetTest, ScrollBarsFollowTheZoom)
{
    show(dessins / "R211" / "R2110001.TIF");
    widget.control().setZoom(200);
    widget.control().Show_Image();
    EXPECT_GT(widget.horizontalScrollBar()->maximum(), 0);
    // Moving the bar by hand must reach the control as its scroll offset; fitting afterwards
    // leaves nothing to scroll, so the maximum falls to 0.
    widget.horizontalScrollBar()->setValue(300);
    EXPECT_EQ(widget.control().scrollX(), 300);
    widget.control().Fit_To_Window(0, true);
    EXPECT_EQ(widget.horizontalScrollBar()->maximum(), 0);
}

} // namespace
