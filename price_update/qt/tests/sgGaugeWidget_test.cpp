/*
 * Checks the pixels of the gauge bar at several percentages, drawing without a screen. Each case
 * sets the model's Percent, takes the widget's surface and compares points near the top edge with
 * the expected merge of fill and background.
 */
#include "sgGaugeWidget.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

using orva::sgGauge;
using orva::sgGaugeWidget;

namespace {

QRgb merged(QColor pen, QColor under)
{
    // Pen OR inverse, channel by channel: over white the inverse is 0 and the pen colour itself
    // remains.
    return qRgb(pen.red() | (255 - under.red()), pen.green() | (255 - under.green()), pen.blue() | (255 - under.blue()));
}

TEST(GaugeWidget, BarMergesWithTheInverseOfTheBackground)
{
    struct Case {
        const char *name;
        int percent;
        double barFraction; // part of the width the bar covers
    } cases[] = {{"empty", 0, 0.0}, {"half", 50, 0.5}, {"full", 100, 1.0}, {"past the edge", 150, 1.0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        sgGauge model;
        model.ReadProperties({}, {});
        sgGaugeWidget widget(model);
        widget.resize(202, 32);
        model.Percent(static_cast<std::int16_t>(c.percent));
        const QImage surface = widget.surface();
        ASSERT_EQ(surface.size(), QSize(200, 30));
        const QColor back = sgGaugeWidget::colour(model.BackColor());
        const QColor fill = sgGaugeWidget::colour(sgGauge::kDefaultFill);
        EXPECT_EQ(fill, QColor(0, 0, 255));
        // At 50 percent this is 100, so x = 99 is the last covered pixel and 100 the first free
        // one.
        const int covered = static_cast<int>(200 * c.barFraction);
        // Corners lie away from the centred text.
        for (int x : {0, 99, 100, 199}) {
            SCOPED_TRACE(x);
            const QRgb expected = x < covered ? merged(fill, back) : back.rgb();
            // The mask leaves out the alpha byte.
            EXPECT_EQ(surface.pixel(x, 1) & 0xFFFFFF, expected & 0xFFFFFF);
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Qt reads this variable when QApplication is constructed, so it must be set before.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
