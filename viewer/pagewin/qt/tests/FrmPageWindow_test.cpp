// The XP edition's page window on the real widgets, over the staged sample
// disc: the mouse and the keys reach it as a user's would, through the
// application and the window system.
#include "FrmPageWindow.h"

#include "fake_ui.h"
#include "page_stage.h"
#include "qt_text.h"
#include "wait_until.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QWindow>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The window is not made here but by open(), so a test can first prepare services or a drawing
// pane. Each test stages the disc under its own name.
class FrmPageWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // FAIL() returns from SetUp and the test body is then not run, but TearDown still is, with
        // no window made.
        if (!stageSampleDisc(std::string("FrmPageWindow.") +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name()))
            FAIL() << testsupport::stageMissing();
    }

    void TearDown() override
    {
        // The window is null when staging failed. Otherwise the form is unloaded while its widgets
        // still exist, and the process-wide program folder and declarations are reset only after
        // the window is gone.
        if (window)
            window->form().Unload();
        window.reset();
        platform::setProgramDir({});
        orva::resetDeclare();
    }

    // Must come before showPage() and image(), which use the window unchecked. The window handle
    // exists only once the widget is shown, and the wait lets the window system expose it before
    // mouse events are sent. A failed ASSERT here leaves open() only, not the calling test.
    void open(orva::frmPageServices services = {}, orva::DrawingPaneParts drawing = {})
    {
        window = std::make_unique<orva::FrmPageWindow>(nullptr, std::move(services), std::move(drawing));
        window->resize(900, 640);
        window->show();
        ASSERT_TRUE(testsupport::waitUntil([this] { return window->windowHandle()->isExposed(); }));
    }

    void showPage(const std::string &sgrp, const std::string &rub)
    {
        // Show_Page takes no arguments, so the position has to be set before the call.
        samplePosition(sgrp, rub);
        window->form().Show_Page();
        QApplication::processEvents();
    }

    QLabel &image() { return *window->findChild<QLabel *>(QStringLiteral("Image1")); }

    testsupport::ScopedFakeUi ui;
    std::unique_ptr<orva::FrmPageWindow> window;
};

// Turns a point into a pair of ints, which gtest prints readably when a comparison fails.
std::pair<int, int> xy(QPoint p)
{
    return {p.x(), p.y()};
}

// A mouse event of the window system, as the application delivers it to the
// window (which finds the widget under the pointer or the one holding it).
void mouse(QWindow *window, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint at)
{
    // Qt wants the button that changed and the buttons still down apart: a press passes the same
    // button for both, a move passes no changed button, and a release passes no held one.
    QMouseEvent event(type, QPointF(at), QPointF(window->mapToGlobal(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(window, &event);
    QApplication::processEvents();
}

// A drag: press, the moves, release.
struct DragCase {
    const char *name;
    Qt::MouseButton button;
    QPoint step;
    int steps;
};

TEST_F(FrmPageWindowTest, DragKeepsThePressedPointUnderThePointer)
{
    // The first two cases cover the same 40 by 40 pixels, once in a single jump and once in eight
    // moves, so an error that adds up per move shows. The third ends at -40, 32.
    const DragCase cases[] = {
        {"OneStepOf40", Qt::LeftButton, {40, 40}, 1},
        {"EightStepsOf5", Qt::LeftButton, {5, 5}, 8},
        {"RightButton", Qt::RightButton, {-5, 4}, 8},
    };
    open();
    showPage("1A0", "001");
    ASSERT_FALSE(image().pixmap().isNull());
    QWindow *handle = window->windowHandle();
    for (const DragCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Read anew for each case, because the case before has left the drawing in another place.
        const QPoint start = image().pos();
        // The events go to the window, so the point 60, 60 of the label is translated into window
        // coordinates once, before the drag. From then on it follows the pointer and not the
        // label.
        QPoint at = image().mapTo(window.get(), QPoint(60, 60));
        mouse(handle, QEvent::MouseButtonPress, c.button, c.button, at);
        for (int i = 0; i < c.steps; ++i) {
            at += c.step;
            mouse(handle, QEvent::MouseMove, Qt::NoButton, c.button, at);
        }
        mouse(handle, QEvent::MouseButtonRelease, c.button, Qt::NoButton, at);
        EXPECT_EQ(xy(image().pos() - start), xy(c.step * c.steps));
        // A move after the release leaves the drawing where it is.
        const QPoint dropped = image().pos();
        mouse(handle, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, at + QPoint(7, 7));
        EXPECT_EQ(xy(image().pos()), xy(dropped));
    }
}

TEST_F(FrmPageWindowTest, ReopenedWindowShowsNoDrawingUntilItsPage)
{
    open();
    showPage("1A0", "001");
    ASSERT_FALSE(image().pixmap().isNull());
    window->form().Unload();
    // The same window object is loaded again without Show_Page, so a pixmap kept from the first
    // showing would still be in the label.
    window->form().Load();
    window->show();
    QApplication::processEvents();
    EXPECT_TRUE(image().pixmap().isNull());
}

// The drawing pane that records the keys the window hands it.
class KeyPane : public orva::DrawingPane {
public:
    // Writes into the test's vector, because the window receives the pane as a unique_ptr from
    // make and the test keeps no handle to it.
    explicit KeyPane(std::vector<int> &keys) : m_keys(keys) {}
    void Form_Load() override {}
    void Show_Drawing(const orva::DrawingLookup &) override {}
    // Where char is signed, code 0x80 would be recorded as -128. The cast makes it 128.
    void Form_KeyPress(char &KeyAscii) override { m_keys.push_back(static_cast<unsigned char>(KeyAscii)); }
    void Zoom_Button(bool) override {}
    void Fit_Button() override {}
    void Resize() override {}
    void Print_Drawing() override {}
    bool FitMode() const override { return true; }

private:
    std::vector<int> &m_keys;
};

TEST_F(FrmPageWindowTest, TypedKeysReachTheWindowAsTheirCp1252Codes)
{
    struct KeyCase {
        const char *name;
        QString text;
        int code;
    };
    // Codes 0x80 to 0x9F are where Cp1252 parts from Latin-1, hence the euro, the quote and the Y.
    // A character with no code arrives as 0, which keeps it apart from a question mark really
    // typed.
    const KeyCase cases[] = {
        {"Plus", QStringLiteral("+"), '+'},
        {"Euro", QStringLiteral("\u20AC"), 0x80},
        {"OpeningQuote", QStringLiteral("\u201C"), 0x93},
        {"LatinSmallYWithDiaeresis", QStringLiteral("\u0178"), 0x9F},
        {"EAcute", QStringLiteral("\u00E9"), 0xE9},
        {"QuestionMark", QStringLiteral("?"), '?'},
        {"OutsideCp1252", QStringLiteral("\u0141"), 0},
    };
    std::vector<int> keys;
    orva::DrawingPaneParts drawing;
    drawing.widget = new QWidget;
    drawing.make = [&keys](orva::FrmPageWindow &) { return std::make_unique<KeyPane>(keys); };
    open({}, std::move(drawing));
    for (const KeyCase &c : cases) {
        SCOPED_TRACE(c.name);
        keys.clear();
        // The key number is 0, so the code can come only from the event's text.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, c.text);
        QApplication::sendEvent(window.get(), &press);
        // Comparing the whole vector also proves that the key was handed on exactly once.
        EXPECT_EQ(keys, std::vector<int>{c.code});
    }
}

} // namespace

namespace {

TEST_F(FrmPageWindowTest, BadgeKeepsItsPlaceAtNarrowWidths)
{
    open();
    auto *toolbar = window->findChild<platform::KeyedToolbar *>();
    // A badge of the sample's size.
    QPixmap badge(73, 17);
    badge.fill(Qt::darkBlue);
    const std::filesystem::path file = platform::pathFromText(sub_Declare.TempDir) / "btR21.BMP";
    ASSERT_TRUE(badge.save(platform::qStringFromPath(file), "BMP"));
    ASSERT_TRUE(toolbar->loadBadge(file));
    toolbar->setBadgeVisible(true);
    // The same window is narrowed step by step, so the badge has to be placed again at each width.
    // At 96 dpi a pixel is 15 twips, so 120 twips are 8 pixels: at width 400 the edge just past
    // the badge lies at 392.
    for (const int width : {900, 550, 480, 400}) {
        SCOPED_TRACE(width);
        window->resize(width, 640);
        QApplication::processEvents();
        ASSERT_TRUE(toolbar->badge()->isVisible());
        // 120 twips from the right edge.
        EXPECT_EQ(toolbar->badge()->mapTo(window.get(), QPoint(toolbar->badge()->width(), 0)).x(), width - 8);
    }
}

} // namespace
