// The windows' keyed toolbars on screen at the windows' design size.
#include "frmMainWindow.h"
#include "qt_text.h"
#include "files.h"

#include "FrmPageWindow.h"
#include "frmSearchWindow.h"
#include "keyed_toolbar.h"

#include "sub_Declare.h"
#include "test_paths.h"
#include "wait_until.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
using testsupport::waitUntil;

// The windows' design size, 11880 x 8595 twips.
constexpr int kDesignWidth = 792;
// Fifteen twips make one pixel here: 11880 / 15 = 792 and 8595 / 15 = 573.
constexpr int kDesignHeight = 573;

// Converts to QImage because QImage compares by content with ==, which QPixmap does not offer;
// expectLaidOut needs that to tell the three modes of an icon apart.
QImage form(const QIcon &icon, QIcon::Mode mode)
{
    return icon.pixmap(QSize(16, 16), mode).toImage();
}

class Toolbars : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes before the assignments below, so that the folders and the model code set
        // here are the ones the windows find.
        orva::resetDeclare();
        const fs::path root = testsupport::freshDir("Toolbars");
        // The badge of model ZZ, 73 x 17 pixels.
        QImage badge(73, 17, QImage::Format_RGB32);
        badge.fill(Qt::darkBlue);
        // QImage::save creates no folders, so the path must exist before the badge is written. If
        // the save fails, the ASSERT in SetUp keeps the test body from running.
        fs::create_directories(root / "Images" / "vehi");
        ASSERT_TRUE(badge.save(platform::qStringFromPath(root / "Images" / "vehi" / "btZZ.BMP"), "BMP"));
        sub_Declare.HtmlDir_Local = platform::textFromPath(root);
        sub_Declare.HtmlDir = platform::textFromPath(root);
        sub_Declare.TempDir = platform::textFromPath(root);
        sub_Declare.Position.CODMOD = "ZZ";
    }
    void TearDown() override { orva::resetDeclare(); }

    // Every shown button on the toolbar itself, not behind its overflow
    // menu, with its normal, disabled and hot pictures; the badge at the
    // right edge less margin, at the design width and wider.
    static void expectLaidOut(QWidget &window, platform::KeyedToolbar &toolbar, int margin)
    {
        EXPECT_FALSE(window.windowIcon().pixmap(32).isNull()) << "no window icon";
        // The widths are 792 and 1092. The second one shows that the badge moves with the right
        // edge instead of staying at a fixed place.
        for (const int width : {kDesignWidth, kDesignWidth + 300}) {
            SCOPED_TRACE(width);
            window.resize(width, kDesignHeight);
            // A resize reaches the window and its layout through events, so nothing may be
            // measured until the toolbar has followed. A failed ASSERT leaves only this function;
            // the calling test goes on.
            ASSERT_TRUE(waitUntil([&] { return window.isVisible() && toolbar.width() >= width - 1; }));
            QCoreApplication::processEvents();
            // This is the object name Qt gives the extension button of a QToolBar. Both a missing
            // and a hidden one pass.
            auto *overflow = toolbar.findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"));
            EXPECT_TRUE(!overflow || !overflow->isVisible()) << "buttons behind the overflow menu";
            // Toolbar indexes start at 1, hence the inclusive upper bound.
            for (int index = 1; index <= toolbar.count(); ++index) {
                const std::string key = toolbar.keyAt(index);
                QAction *button = toolbar.button(key);
                // Hidden keys, such as the page window's placeholders, have no face on screen to
                // measure.
                if (!button || !button->isVisible())
                    continue;
                SCOPED_TRACE(key);
                QWidget *face = toolbar.widgetForAction(button);
                ASSERT_NE(face, nullptr);
                EXPECT_TRUE(face->isVisible());
                EXPECT_TRUE(toolbar.rect().contains(face->geometry()));
                const QIcon icon = button->icon();
                ASSERT_FALSE(icon.isNull());
                // Disabled and Active must each differ from Normal; Active is the mode for the
                // button under the pointer. An icon that gave the same picture for both modes
                // would fail here.
                EXPECT_NE(form(icon, QIcon::Normal), form(icon, QIcon::Disabled));
                EXPECT_NE(form(icon, QIcon::Normal), form(icon, QIcon::Active));
            }
            // QRect::right() is left + width - 1, so 1 is added below to get the true edge. With
            // margin 8 at width 792 the edge must lie within 5 pixels of 784.
            QLabel *badge = toolbar.badge();
            ASSERT_TRUE(badge->isVisible());
            EXPECT_EQ(badge->size(), QSize(73, 17));
            // Within the toolbar's own frame of a few pixels.
            EXPECT_NEAR(badge->geometry().right() + 1, toolbar.width() - margin, 5);
            screenshot(window, width);
        }
    }

    // The width is part of the file name, so the pictures of one window at both widths do not
    // overwrite each other.
    static void screenshot(QWidget &window, int width)
    {
        const fs::path folder = testsupport::artifactsDir("toolbars");
        const std::string name = window.metaObject()->className() + std::string("-") + std::to_string(width);
        window.grab().save(platform::qStringFromPath(folder / (name + ".png")));
    }

    // The badge is hidden and shown again through the window's picture control.
    static void expectBadgeHides(platform::KeyedToolbar &toolbar)
    {
        auto picVehi = platform::toolbarBadge<sub_Commun::PictureControl>(toolbar);
        picVehi->setVisible(false);
        QCoreApplication::processEvents();
        EXPECT_FALSE(toolbar.badge()->isVisible());
        picVehi->setVisible(true);
        QCoreApplication::processEvents();
        EXPECT_TRUE(toolbar.badge()->isVisible());
    }
};

TEST_F(Toolbars, MainWindow)
{
    orva::FrmMainWindow window;
    // There is no show() here because the main form's Form_Load shows its window itself.
    window.form().Form_Load();
    window.stop();
    auto *toolbar = window.findChild<platform::KeyedToolbar *>();
    ASSERT_NE(toolbar, nullptr);
    auto picVehi = platform::toolbarBadge<sub_Commun::PictureControl>(*toolbar);
    // Asks for the picture of ZZ by hand; it is the BMP that SetUp wrote, so the label must come
    // out at 73 x 17.
    sub_Commun::Show_Vehicle_Picture(picVehi.get(), "ZZ");
    expectLaidOut(window, *toolbar, 0);
    expectBadgeHides(*toolbar);
    window.hide();
}

TEST_F(Toolbars, SearchWindow)
{
    orva::FrmSearchWindow window;
    window.form()->Form_Load();
    window.show();
    auto *toolbar = window.findChild<platform::KeyedToolbar *>();
    ASSERT_NE(toolbar, nullptr);
    expectLaidOut(window, *toolbar, 0);
    expectBadgeHides(*toolbar);
    window.hide();
}

TEST_F(Toolbars, PageWindow)
{
    orva::FrmPageWindow window;
    window.form().Load();
    window.stop();
    window.show();
    auto *toolbar = window.findChild<platform::KeyedToolbar *>();
    ASSERT_NE(toolbar, nullptr);
    expectLaidOut(window, *toolbar, 8);
    // The placeholders before Back are gaps of 39 pixels, not buttons.
    for (const char *key : {"btHLP", "btHome", "btCars"})
        EXPECT_FALSE(toolbar->button(key)->isVisible()) << key;
    // Two gaps of 39 pixels put btRetour at x = 78 or further right. The window still has the
    // wider size from expectLaidOut at this point.
    EXPECT_GE(toolbar->widgetForAction(toolbar->button("btRetour"))->x(), 2 * 39);
    expectBadgeHides(*toolbar);
    window.hide();
}

} // namespace
