// The XP edition's page window on the real widgets, over the staged sample
// disc: the mouse and the keys reach it as a user's would, through the
// application and the window system.
#include "FrmPageWindow.h"

#include "database.h"
#include "fake_ui.h"
#include "files.h"
#include "folders.h"
#include "sub_Declare.h"
#include "test_paths.h"
#include "wait_until.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

class FrmPageWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const fs::path stage = testsupport::stageDir();
        const fs::path data = stage / "disc" / "DATA";
        if (!fs::exists(data / "ORVA_ALL.MDB"))
            GTEST_SKIP() << "no sample disc under " << stage;
        orva::resetDeclare();
        const fs::path root =
            testsupport::freshDir(std::string("FrmPageWindow.") +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        const fs::path work = root / "temp";
        const fs::path program = root / "program";
        fs::create_directories(work);
        fs::create_directories(program);
        platform::setProgramDir(program);
        fs::copy_file(stage / "program" / "infobulles.ini", program / "infobulles.ini");
        fs::copy_file(stage / "program" / "ORVA_WORK.MDB", work / "ORVA_WORK.MDB");
        auto &d = sub_Declare;
        d.IniName = "ORVA.INI";
        d.HtmlDir = platform::textFromPath(data);
        d.DrawingsDir = platform::textFromPath(data / "Dessins");
        d.TempDir = platform::textFromPath(work);
        d.TailleX = "472";
        d.TailleY = "558";
        d.PicageLast = -1;
        d.Position.Language = "FR";
        d.DbAll = platform::Database::open(data / "ORVA_ALL.MDB", platform::OpenMode::SharedReadOnly);
        d.DbLang = platform::Database::open(data / "FR" / "ORVA_FR.MDB", platform::OpenMode::SharedReadOnly);
        d.DbWork = platform::Database::open(work / "ORVA_WORK.MDB", platform::OpenMode::SharedWritable);
    }

    void TearDown() override
    {
        if (window)
            window->form().Unload();
        window.reset();
        platform::setProgramDir({});
        orva::resetDeclare();
    }

    void open(orva::frmPageServices services = {}, orva::DrawingPaneParts drawing = {})
    {
        window = std::make_unique<orva::FrmPageWindow>(nullptr, std::move(services), std::move(drawing));
        window->resize(900, 640);
        window->show();
        ASSERT_TRUE(testsupport::waitUntil([this] { return window->windowHandle()->isExposed(); }));
    }

    void showPage(const std::string &sgrp, const std::string &rub)
    {
        auto &pos = sub_Declare.Position;
        pos.SMOD = "R211";
        pos.GRP = "1";
        pos.SGRP = sgrp;
        pos.RUB = rub;
        window->form().Show_Page();
        QApplication::processEvents();
    }

    QLabel &image() { return *window->findChild<QLabel *>(QStringLiteral("Image1")); }

    testsupport::ScopedFakeUi ui;
    std::unique_ptr<orva::FrmPageWindow> window;
};

std::pair<int, int> xy(QPoint p)
{
    return {p.x(), p.y()};
}

// A mouse event of the window system, as the application delivers it to the
// window (which finds the widget under the pointer or the one holding it).
void mouse(QWindow *window, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint at)
{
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
        const QPoint start = image().pos();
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
    window->form().Load();
    window->show();
    QApplication::processEvents();
    EXPECT_TRUE(image().pixmap().isNull());
}

// The drawing pane that records the keys the window hands it.
class KeyPane : public orva::DrawingPane {
public:
    explicit KeyPane(std::vector<int> &keys) : m_keys(keys) {}
    void Form_Load() override {}
    void Show_Drawing(const orva::DrawingLookup &) override {}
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
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, c.text);
        QApplication::sendEvent(window.get(), &press);
        EXPECT_EQ(keys, std::vector<int>{c.code});
    }
}

} // namespace
