/*
 * Tests sgGauge without a window: its Redraw callback counts draws or captures text, and Draw is
 * given plain sizes and returns positions. The cases cover how Caption and FillShowPct decide the
 * text, which setters redraw, and how settings pass through a property bag. The tests start from
 * LoadedGauge except the last, which uses a bare gauge because it watches the load itself.
 */
#include "sgGauge.h"

#include <gtest/gtest.h>

using orva::sgGauge;

namespace {

// A gauge as a window holds it, with the default settings.
struct LoadedGauge {
    LoadedGauge()
    {
        // The callback holds this, so a copied LoadedGauge would count into the original.
        gauge.Redraw = [this] { ++draws; };
        gauge.ReadProperties({}, {});
        // Loading redraws too, so the count restarts here and tests see only their own draws.
        draws = 0;
    }
    sgGauge gauge;
    int draws = 0;
};

TEST(Gauge, TextIsThePercentageOrTheCaption)
{
    LoadedGauge g;
    EXPECT_EQ(g.gauge.Text(), "");
    g.gauge.Percent(37);
    EXPECT_EQ(g.gauge.Text(), "37 %");
    g.gauge.Caption("Chargement");
    // Setting a caption also switches the percentage off.
    EXPECT_FALSE(g.gauge.FillShowPct());
    EXPECT_EQ(g.gauge.Text(), "Chargement");
    const int draws = g.draws;
    g.gauge.FillShowPct(true);
    EXPECT_EQ(g.draws, draws) << "switching back shows at the next redraw";
    EXPECT_EQ(g.gauge.Text(), "37 %");
}

TEST(Gauge, SettersRedrawExceptFillShowPctAndBorder)
{
    struct Case {
        const char *name;
        void (*set)(sgGauge &);
        bool redraws;
    } cases[] = {
        {"Percent", [](sgGauge &g) { g.Percent(5); }, true},
        {"Alignment", [](sgGauge &g) { g.Alignment(0); }, true},
        {"FillColor", [](sgGauge &g) { g.FillColor(0xFF); }, true},
        {"Caption", [](sgGauge &g) { g.Caption("x"); }, true},
        {"ForeColor", [](sgGauge &g) { g.ForeColor(0xFF); }, true},
        {"BackColor", [](sgGauge &g) { g.BackColor(0); }, true},
        {"Font", [](sgGauge &g) { g.Font({"Arial", 10}); }, true},
        {"FillShowPct", [](sgGauge &g) { g.FillShowPct(false); }, false},
        {"BorderStyle", [](sgGauge &g) { g.BorderStyle(0); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LoadedGauge g;
        c.set(g.gauge);
        // Only whether a redraw happened matters, not how many.
        EXPECT_EQ(g.draws > 0, c.redraws);
        // The case name doubles as the property name.
        EXPECT_TRUE(g.gauge.PropertyChanged(c.name));
    }
}

TEST(Gauge, DrawPlacesTextAndBar)
{
    struct Case {
        const char *name;
        int alignment;
        int percent;
        int textX;
        bool bar;
        float barRight;
    } cases[] = {
        {"centred", 2, 37, 40, true, 74.0f}, {"left", 0, 50, 0, true, 100.0f},
        {"right edge", 1, 100, 80, true, 200.0f}, {"unknown alignment at the left", 7, 10, 0, true, 20.0f},
        {"past 100 runs past the edge", 2, 150, 40, true, 300.0f}, {"nothing at 0", 2, 0, 40, false, 0.0f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LoadedGauge g;
        g.gauge.Alignment(c.alignment);
        g.gauge.Percent(static_cast<std::int16_t>(c.percent));
        // The area is 200 by 30 and the text 120 by 10: centred text starts at (200 - 120) / 2 =
        // 40, right-aligned text at 80, and a 37 % bar ends at 74.
        const sgGauge::Drawing d = g.gauge.Draw(200, 30, 120, 10);
        EXPECT_EQ(d.textX, c.textX);
        EXPECT_EQ(d.textY, 10);
        EXPECT_EQ(d.bar, c.bar);
        EXPECT_FLOAT_EQ(d.barRight, c.barRight);
    }
}

TEST(Gauge, SettingsStoredOnlyWhenNotTheirDefault)
{
    LoadedGauge g;
    sgGauge::PropertyBag bag;
    g.gauge.WriteProperties(bag, {});
    EXPECT_TRUE(bag.empty());

    g.gauge.Font({"MS Sans Serif", 9.5});
    g.gauge.Alignment(1);
    g.gauge.Caption("Prix");
    g.gauge.FillColor(0xFF);
    // In the first write the font matches the one given at loading, so nothing is stored; here it
    // differs.
    g.gauge.WriteProperties(bag, {"Arial", 8});
    LoadedGauge other;
    other.gauge.ReadProperties(bag, {"Arial", 8});
    EXPECT_EQ(other.gauge.Font(), (sgGauge::StdFont{"MS Sans Serif", 9.5}));
    EXPECT_EQ(other.gauge.Alignment(), 1);
    EXPECT_EQ(other.gauge.Caption(), "Prix");
    EXPECT_FALSE(other.gauge.FillShowPct());
    EXPECT_EQ(other.gauge.FillColor(), 0xFFu);
    // Never set on the first gauge, so it comes back as the default.
    EXPECT_EQ(other.gauge.BackColor(), sgGauge::kButtonFace);
}

TEST(Gauge, LoadDrawsBeforeTheFillSettingsAreRead)
{
    sgGauge gauge;
    std::vector<std::string> texts;
    gauge.Redraw = [&] { texts.push_back(gauge.Text()); };
    gauge.ReadProperties({{"Percent", "40"}}, {});
    // The first draw still has the creation values: no percentage text.
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), "");
    EXPECT_EQ(gauge.Text(), "40 %");
}

} // namespace
