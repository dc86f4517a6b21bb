/*
 * Checks how the splitter control places two panes around a movable bar, using panes that record
 * where they were moved. Setting a position, size or style lays the panes out again, while a drag
 * moves only a ghost until the button is released. Positions are in twips, and the expected
 * rectangles fix the gaps around the bar.
 */
#include "vbuSplitter2.h"

#include "fake_ui.h"

#include <gtest/gtest.h>

namespace {

class FakeSplitterPane : public SplitterPane {
public:
    // An absent tag stands for one that cannot be read, which differs from an empty one.
    explicit FakeSplitterPane(std::optional<std::string> t = std::string()) : m_tag(std::move(t)) {}
    std::optional<std::string> tag() const override { return m_tag; }
    void move(double l, double t, double w, double h) override
    {
        place = {l, t, w, h};
        // Counted so that a pane never placed can be told from one placed at zero.
        ++moves;
    }
    orva::DrawingRect place;
    int moves = 0;

private:
    std::optional<std::string> m_tag;
};

TEST(vbuSplitter2, DefaultsComeFromTheCreationSize)
{
    vbuSplitter2 s;
    EXPECT_EQ(s.SplitterTop(), 1110);
    EXPECT_EQ(s.Splitterleft(), 1418);
    vbuSplitter2::PropertyBag bag;
    s.setSplitterTop(0);
    s.WriteProperties(bag);
    // A top of 0 is left out of the bag, so the control that reads it stands at 1110.
    EXPECT_EQ(bag.count("SplitterTop"), 0u);
    EXPECT_EQ(bag.at("Style"), 0);
    vbuSplitter2 read;
    read.ReadProperties(bag);
    EXPECT_EQ(read.SplitterTop(), 1110);
}

TEST(vbuSplitter2, HorizontalBarLaysBothPanes)
{
    vbuSplitter2 s(11400, 7335);
    FakeSplitterPane top, bottom, third;
    s.Panes = {&top, &bottom, &third};
    int resizes = 0;
    s.Resize = [&] { ++resizes; };
    s.setSplitterTop(1110);
    // The first pane ends 30 before the bar position and the second starts 60 after it: 1110 gives
    // 1080 and 1170.
    EXPECT_EQ(top.place, (orva::DrawingRect{0, 0, 11400, 1080}));
    EXPECT_EQ(bottom.place, (orva::DrawingRect{0, 1170, 11400, 7335 - 1170}));
    EXPECT_EQ(third.moves, 0);
    EXPECT_EQ(s.BarArea(), (orva::DrawingRect{0, 1090, 11400, 100}));
    resizes = 0;
    s.Size(11400, 8000);
    // One size change raises Resize twice.
    EXPECT_EQ(resizes, 2);
}

TEST(vbuSplitter2, TagsChooseThePanes)
{
    vbuSplitter2 s(6000, 4000);
    FakeSplitterPane a(std::string("Pane0")), b, c(std::string("Pane0")), unreadable(std::nullopt);
    s.setSplitterOrientation(vbuSplitter2::Vertical);
    s.Panes = {&a, &b, &c};
    s.setSplitterleft(2000);
    EXPECT_EQ(a.moves, 0);
    // With two panes tagged Pane0 the later one wins, and the first is never moved.
    EXPECT_EQ(c.place, (orva::DrawingRect{0, 0, 1970, 4000}));
    EXPECT_EQ(b.place, (orva::DrawingRect{2060, 0, 6000 - 2060, 4000}));
    s.Panes = {&b, &unreadable};
    s.Refresh();
    EXPECT_EQ(unreadable.place.width, 1970);
}

TEST(vbuSplitter2, DragClampsAndAClickShiftsTwentyTwips)
{
    vbuSplitter2 s(6000, 4000);
    FakeSplitterPane a, b;
    s.Panes = {&a, &b};
    s.setSplitterTop(2000);
    s.Bar_MouseDown(100, 30);
    s.Bar_MouseUp();
    // A press and release without a move shifts the bar by 20, so the next press starts the ghost
    // from 1960.
    EXPECT_EQ(s.SplitterTop(), 1980);
    s.Bar_MouseDown(100, 30);
    s.Bar_MouseMove(100, 30 - 5000);
    // Clamped to the minimum of 300.
    EXPECT_EQ(s.GhostPosition(), 300);
    s.Bar_MouseMove(100, 30 + 500);
    EXPECT_EQ(s.GhostPosition(), 1960 + 500);
    s.Bar_MouseUp();
    EXPECT_EQ(s.SplitterTop(), 2460);
    EXPECT_EQ(a.place.height, 2430);
    // Smaller than twice the minimum: the bar ends at H - minimum.
    s.Size(6000, 500);
    s.Bar_MouseDown(0, 0);
    s.Bar_MouseUp();
    // A height of 500 cannot hold 300 on both sides; the upper limit wins, 500 - 300.
    EXPECT_EQ(s.SplitterTop(), 200);
}

TEST(vbuSplitter2, StyleForcesOrientationAndRefusesTheOther)
{
    // Catches the refusal messages so that they can be read back.
    testsupport::ScopedFakeUi ui;
    vbuSplitter2 s(6000, 4000);
    s.setStyle(vbuSplitter2::StyleSinglePaneLeft);
    EXPECT_EQ(s.SplitterOrientation(), vbuSplitter2::Vertical);
    s.setSplitterOrientation(vbuSplitter2::Horizontal);
    EXPECT_EQ(s.SplitterOrientation(), vbuSplitter2::Vertical);
    ASSERT_EQ(ui.messageBox.shown.size(), 1u);
    EXPECT_EQ(ui.messageBox.shown[0].text, kSplitterHorizontalRefused);
    EXPECT_EQ(ui.messageBox.shown[0].title, "vbuSplitter");
    s.setStyle(vbuSplitter2::StyleSinglePaneBottom);
    s.setSplitterOrientation(vbuSplitter2::Vertical);
    EXPECT_EQ(ui.messageBox.shown.back().text, kSplitterVerticalRefused);
    EXPECT_EQ(s.SplitterTop(), 4000 - 60);
}

} // namespace
