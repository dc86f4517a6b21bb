#include "FrmPageWindow.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

// A splitter of two panes, its horizontal bar at 1110 twips (74 pixels): the
// hit area covers 72.7 to 79.3 pixels, pane 1 begins at 78.
class SplitterWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        splitter.resize(400, 300);
        splitter.addPane(top);
        splitter.addPane(bottom);
        splitter.model().setSplitterTop(1110);
        splitter.show();
        QApplication::processEvents();
    }

    void mouse(QEvent::Type type, QWidget *target, QPoint at, Qt::MouseButtons held)
    {
        const QPointF local = target->mapFrom(&splitter, at);
        QMouseEvent event(type, local, target->mapToGlobal(local), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }

    orva::SplitterWidget splitter;
    QWidget *top = new QWidget;
    QWidget *bottom = new QWidget;
};

TEST_F(SplitterWidgetTest, TheWholeGrabAreaTakesTheMouseOverThePanes)
{
    ASSERT_EQ(bottom->y(), 78);
    // The strip of the hit area that lies over pane 1.
    QWidget *grab = splitter.childAt(200, 78);
    ASSERT_NE(grab, nullptr);
    EXPECT_EQ(grab->objectName(), QStringLiteral("imgSplitter"));
    mouse(QEvent::MouseButtonPress, grab, {200, 78}, Qt::LeftButton);
    EXPECT_TRUE(splitter.model().Dragging());
    mouse(QEvent::MouseButtonRelease, grab, {200, 78}, Qt::NoButton);
}

TEST_F(SplitterWidgetTest, TheGhostBarIsDrawnInFrontOfThePanesWhileDragging)
{
    QWidget *grab = splitter.childAt(200, 75);
    ASSERT_NE(grab, nullptr);
    mouse(QEvent::MouseButtonPress, grab, {200, 75}, Qt::LeftButton);
    mouse(QEvent::MouseMove, grab, {200, 155}, Qt::LeftButton);
    auto *ghost = splitter.findChild<QWidget *>(QStringLiteral("picSplitter"));
    ASSERT_NE(ghost, nullptr);
    EXPECT_TRUE(ghost->isVisible());
    // Over pane 1, and the topmost child there.
    EXPECT_GT(ghost->y(), bottom->y());
    EXPECT_EQ(splitter.childAt(200, ghost->y() + 2), ghost);
    // Only the ghost moves until the release.
    EXPECT_EQ(bottom->y(), 78);
    mouse(QEvent::MouseButtonRelease, grab, {200, 155}, Qt::NoButton);
    EXPECT_FALSE(ghost->isVisible());
    EXPECT_GT(bottom->y(), 140);
}

} // namespace
