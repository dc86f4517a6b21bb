/*
 * Checks the arithmetic that places a drawing in its pane: fitting, zooming and panning one
 * rectangle measured in twips. Each test gives a fresh view a starting place, a picture size or
 * both, runs the operations and compares the resulting place. The picture size yields the ratio
 * that fit() and zoom() use to derive one side from the other, so it is set before them.
 */
#include "DrawingView.h"

#include <gtest/gtest.h>

namespace {

using orva::DrawingRect;
using orva::DrawingView;

// Sizes follow a single-precision ratio: equal to a hundredth of a twip.
void expectPlace(const DrawingRect &actual, const DrawingRect &expected)
{
    EXPECT_NEAR(actual.left, expected.left, 0.01);
    EXPECT_NEAR(actual.top, expected.top, 0.01);
    EXPECT_NEAR(actual.width, expected.width, 0.01);
    EXPECT_NEAR(actual.height, expected.height, 0.01);
}

TEST(DrawingView, FitChoosesTheAxisByThePaneShape)
{
    // A pane at least as wide as it is high fixes the height: 800 by 600 in 6000 by 3000 gives
    // 3000 * 4/3 = 4000 wide. A taller pane fixes the width. Without a picture the width becomes 0
    // in a wide pane, and the height stays 400 in a tall one.
    struct Row {
        const char *name;
        int pictureWidth, pictureHeight;
        double paneWidth, paneHeight;
        DrawingRect start;
        DrawingRect expected;
    } rows[] = {
        {"WidePaneTakesHeight", 800, 600, 6000, 3000, {0, 0, 1, 1}, {0, 0, 4000, 3000}},
        {"TallPaneTakesWidth", 800, 600, 3000, 6000, {0, 0, 1, 1}, {0, 0, 3000, 2250}},
        {"SquarePaneTakesHeight", 600, 800, 3000, 3000, {0, 0, 1, 1}, {0, 0, 2250, 3000}},
        {"WideDrawingReachesBeyond", 3000, 1000, 4000, 3000, {0, 0, 1, 1}, {0, 0, 9000, 3000}},
        {"CornerStays", 800, 600, 3000, 6000, {70, 90, 1, 1}, {70, 90, 3000, 2250}},
        {"NoPictureWidePane", 0, 0, 6000, 3000, {0, 0, 500, 400}, {0, 0, 0, 3000}},
        {"NoPictureTallPane", 0, 0, 3000, 6000, {0, 0, 500, 400}, {0, 0, 3000, 400}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        DrawingView view;
        view.setPicture(row.pictureWidth, row.pictureHeight);
        view.setPlace(row.start);
        view.fit(row.paneWidth, row.paneHeight);
        expectPlace(view.place(), row.expected);
    }
}

TEST(DrawingView, ZoomStepsKeepTheRatioAndStopBeforeNegative)
{
    DrawingView view;
    view.setPicture(800, 600);
    view.setPlace({10, 20, 2000, 1500});
    // Ten steps widen 2000 to 3200, so one step is 120 twips.
    for (int i = 0; i < 10; ++i)
        view.zoom(orva::kZoomStep);
    expectPlace(view.place(), {10, 20, 3200, 2400});
    view.setPlace({0, 0, 250, 1});
    view.zoom(-orva::kZoomStep);
    view.zoom(-orva::kZoomStep);
    EXPECT_EQ(view.place().width, 10);
    // The width went from 250 to 130 to 10; another step would give -110, so it is refused.
    view.zoom(-orva::kZoomStep);
    EXPECT_EQ(view.place().width, 10);
    EXPECT_NEAR(view.place().height, 7.5, 0.01);
}

TEST(DrawingView, ZoomWithoutRatioLeavesTheHeight)
{
    DrawingView view;
    view.setPlace({0, 0, 500, 400});
    view.zoom(orva::kZoomStep);
    EXPECT_EQ(view.place(), (DrawingRect{0, 0, 620, 400}));
}

TEST(DrawingView, PanKeepsThePressedPointUnderThePointer)
{
    DrawingView view;
    view.setPlace({100, 100, 3000, 2000});
    view.press(400, 300);
    // The pointer moves by (+50, -20); the next move is measured from the
    // moved picture, where the pressed point sits again at (400, 300).
    view.drag(450, 280);
    EXPECT_EQ(view.place(), (DrawingRect{150, 80, 3000, 2000}));
    view.drag(400, 300);
    EXPECT_EQ(view.place(), (DrawingRect{150, 80, 3000, 2000}));
    // The corner returns to 0, 0 while the size is kept.
    view.resetPlace();
    EXPECT_EQ(view.place(), (DrawingRect{0, 0, 3000, 2000}));
}

} // namespace
