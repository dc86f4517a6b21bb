/*
 * Checks the toolbar in two ways. The first test lays out real widgets at shrinking widths and
 * measures where the badge and the last button end up. The others run one set of calls on the fake
 * toolbar and on the real one through their common interface, so that logic tested on the fake
 * meets the same answers and error numbers in the programs.
 */
#include "keyed_toolbar.h"

#include "fake_controls.h"
#include "failures.h"

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <string>
#include <vector>

namespace {

// The toolbar's extension arrow, shown when a button does not fit.
bool overflows(const platform::KeyedToolbar &toolbar)
{
    // Qt gives its extension arrow this object name; the toolbar has no public call that tells
    // whether it is shown.
    for (const QToolButton *button : toolbar.findChildren<QToolButton *>())
        if (button->objectName() == QStringLiteral("qt_toolbar_ext_button"))
            return button->isVisible();
    return false;
}

struct ToolbarCase {
    const char *name;
    platform::KeyedToolbarLayout layout;
    // Keys turned into blanks before measuring, as they still take up room in the row.
    std::vector<std::string> placeholders;
};

// The windows' toolbars: the page window's 15 buttons (three placeholders, a
// gap before the page buttons, the badge 8 pixels from the edge), and twelve
// buttons with the badge at the edge (main and search windows).
std::vector<ToolbarCase> toolbarCases()
{
    std::vector<std::string> twelve;
    for (int i = 1; i <= 12; ++i)
        twelve.push_back("bt" + std::to_string(i));
    return {
        {"Page",
         {.keys = {"btHLP", "btHome", "btRetour", "btSearch", "btCars", "btZoomP", "btZoomM", "btZoomEch", "btPrint",
                   "btRaccourci", "btPicage", "btQuit", "", "btPgePrev", "btPgeNext"},
          .checkable = {"btRaccourci", "btPicage"},
          .gapWidth = 39,
          .badgeMargin = 8},
         {"btHLP", "btHome", "btCars"}},
        {"TwelveButtons", {.keys = twelve}, {}},
    };
}

TEST(KeyedToolbar, BadgeKeepsToTheRightEdgeAndOutOfTheOverflow)
{
    QTemporaryDir dir;
    // With this picture and a margin of 8, a toolbar 900 wide must show the badge from x = 819 up
    // to, but not including, 892.
    QPixmap picture(73, 17);
    picture.fill(Qt::blue);
    const QString file = dir.filePath(QStringLiteral("badge.png"));
    ASSERT_TRUE(picture.save(file));
    for (const ToolbarCase &c : toolbarCases()) {
        SCOPED_TRACE(c.name);
        QWidget window;
        auto *toolbar = new platform::KeyedToolbar(c.layout, &window);
        for (const std::string &key : c.placeholders)
            toolbar->setPlaceholder(key, 39);
        ASSERT_TRUE(toolbar->loadBadge(file.toStdString()));
        toolbar->setBadgeVisible(true);
        window.show();
        // Buttons overflow from the end of the row, so the last one tells whether they all fit.
        const QWidget *last = toolbar->widgetForAction(toolbar->button(c.layout.keys.back()));
        // From ample room down to 300, where both toolbars must overflow, which the check after
        // the loop relies on.
        for (const int width : {900, 600, 550, 520, 500, 480, 300}) {
            SCOPED_TRACE(width);
            toolbar->setGeometry(0, 0, width, toolbar->sizeHint().height());
            // Lets the pending layout and show events run; the positions read before that could be
            // stale.
            QApplication::processEvents();
            ASSERT_TRUE(toolbar->badge()->isVisible());
            // QRect::right() is the last pixel inside, one less than the edge, hence the + 1.
            EXPECT_EQ(toolbar->badge()->geometry().right() + 1, width - c.layout.badgeMargin);
            // The buttons overflow only when they do not fit beside the badge.
            if (!last->isVisible())
                EXPECT_TRUE(overflows(*toolbar));
            else
                EXPECT_LT(last->geometry().right(), toolbar->badge()->geometry().left());
        }
        EXPECT_TRUE(overflows(*toolbar)) << "300 px should not hold every button";
    }
}

// The windows' logic runs on the fake toolbar in the tests and on the real one
// in the programs: both answer the same calls alike.
class ToolbarContract : public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override
    {
        // The gap in the middle shows that it counts as a number: btTwo is 3, not 2.
        const std::vector<std::string> keys = {"btOne", "", "btTwo"};
        if (std::string(GetParam()) == "Fake") {
            m_fake = std::make_unique<testsupport::FakeToolbar>(keys);
            m_toolbar = m_fake.get();
        } else {
            m_widget = std::make_unique<platform::KeyedToolbar>(platform::KeyedToolbarLayout{.keys = keys});
            m_real = std::make_unique<platform::KeyedToolbarControl>(*m_widget);
            m_toolbar = m_real.get();
        }
    }
    platform::ToolbarControl &toolbar() { return *m_toolbar; }

private:
    std::unique_ptr<testsupport::FakeToolbar> m_fake;
    // Declared before m_real, which refers to it: members are destroyed in reverse order, so the
    // adapter goes first.
    std::unique_ptr<platform::KeyedToolbar> m_widget;
    std::unique_ptr<platform::KeyedToolbarControl> m_real;
    platform::ToolbarControl *m_toolbar = nullptr;
};

// Turns a call into the number of the VbError it throws, or 0 when it throws nothing. Any other
// exception passes through and fails the test.
int errorNumber(const std::function<void()> &call)
{
    try {
        call();
    } catch (const platform::VbError &e) {
        return e.number();
    }
    return 0;
}

TEST_P(ToolbarContract, ButtonsAnswerByKeyAndNumber)
{
    auto &tb = toolbar();
    EXPECT_EQ(tb.count(), 3);
    EXPECT_EQ(tb.keyAt(1), "btOne");
    // An empty key inside the range is an answer, not an error; only numbers past the ends raise
    // one.
    EXPECT_EQ(tb.keyAt(2), "");
    EXPECT_EQ(tb.keyAt(3), "btTwo");
    tb.setEnabled("btTwo", false);
    EXPECT_FALSE(tb.enabled("btTwo"));
    tb.setEnabled("btTwo", true);
    EXPECT_TRUE(tb.enabled("btTwo"));
    EXPECT_FALSE(tb.pressed("btOne"));
    // btOne is not in the layout's checkable list, so the real toolbar must make it checkable on
    // this call.
    tb.setPressed("btOne", true);
    EXPECT_TRUE(tb.pressed("btOne"));
    tb.setPressed("btOne", false);
    EXPECT_FALSE(tb.pressed("btOne"));
    // A gap takes a tooltip without an error, since tooltips go by number and not by key.
    tb.setToolTip(2, "gap");
}

TEST_P(ToolbarContract, UnknownKeysAndNumbersRaiseTheirErrors)
{
    auto &tb = toolbar();
    // Each row holds a call and the error it must raise: 35601 for a key that is not there, 35600
    // for a number outside 1 to 3. The empty key counts as missing although the layout lists it,
    // because a gap is no button.
    const struct {
        const char *name;
        std::function<void()> call;
        int number;
    } cases[] = {
        {"enabled", [&] { tb.enabled("btNone"); }, 35601},
        {"setEnabled", [&] { tb.setEnabled("btNone", true); }, 35601},
        {"setEnabled of the gap", [&] { tb.setEnabled("", true); }, 35601},
        {"setPicture", [&] { tb.setPicture("btNone", "Quit"); }, 35601},
        {"setPlaceholder", [&] { tb.setPlaceholder("btNone", 585); }, 35601},
        {"setVisible", [&] { tb.setVisible("btNone", false); }, 35601},
        {"pressed", [&] { tb.pressed("btNone"); }, 35601},
        {"setPressed", [&] { tb.setPressed("btNone", true); }, 35601},
        {"keyAt 0", [&] { tb.keyAt(0); }, 35600},
        {"keyAt past the end", [&] { tb.keyAt(4); }, 35600},
        {"setToolTip past the end", [&] { tb.setToolTip(4, "x"); }, 35600},
    };
    // The row's name is printed on failure, as all rows share this one line.
    for (const auto &c : cases)
        EXPECT_EQ(errorNumber(c.call), c.number) << c.name;
}

// SetUp() picks the toolbar by these strings, and they also end the test names, so a failure shows
// which of the two differs.
INSTANTIATE_TEST_SUITE_P(FakeAndReal, ToolbarContract, ::testing::Values("Fake", "Real"),
                         [](const auto &info) { return std::string(info.param); });

} // namespace
