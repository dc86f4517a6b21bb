#include "keyed_toolbar.h"

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The toolbar's extension arrow, shown when a button does not fit.
bool overflows(const platform::KeyedToolbar &toolbar)
{
    for (const QToolButton *button : toolbar.findChildren<QToolButton *>())
        if (button->objectName() == QStringLiteral("qt_toolbar_ext_button"))
            return button->isVisible();
    return false;
}

struct ToolbarCase {
    const char *name;
    platform::KeyedToolbarLayout layout;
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
        const QWidget *last = toolbar->widgetForAction(toolbar->button(c.layout.keys.back()));
        for (const int width : {900, 600, 550, 520, 500, 480, 300}) {
            SCOPED_TRACE(width);
            toolbar->setGeometry(0, 0, width, toolbar->sizeHint().height());
            QApplication::processEvents();
            ASSERT_TRUE(toolbar->badge()->isVisible());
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

} // namespace
