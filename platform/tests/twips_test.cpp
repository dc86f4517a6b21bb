/*
 * Checks that twips become pixels by rounding to the nearest, and that whole pixels survive the
 * trip to twips and back.
 */
#include "twips.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(TwipsToPixels, RoundsToTheNearestPixelOnBothSidesOfZero)
{
    // Halves go up: 7.5 gives 0.5 + 0.5 = 1, -7.5 gives -0.5 + 0.5 = 0.
    struct Case {
        double twips;
        int pixels;
    } cases[] = {
        {0, 0},  {7, 0},   {7.5, 1},   {22, 1},   {23, 2},   {805, 54}, {11880, 792},
        {-7, 0}, {-8, -1}, {-7.5, 0},  {-22, -1}, {-23, -2}, {-22.5, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.twips);
        EXPECT_EQ(twipsToPixels(c.twips), c.pixels);
    }
}

TEST(TwipsToPixels, ComesBackFromPixelsWhole)
{
    for (int pixels : {-3, 0, 1, 54, 792})
        EXPECT_EQ(twipsToPixels(pixelsToTwips(pixels)), pixels);
}
