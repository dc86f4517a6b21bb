#include "Form1Window.h"
#include "qt_text.h"
#include "files.h"

#include "test_paths.h"
#include "wait_until.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <set>

namespace fs = std::filesystem;

namespace {

class StillClock : public brimsel::Clock {
public:
    float secondsSinceMidnight() const override { return 10.0f; }
    std::chrono::system_clock::time_point now() const override { return {}; }
};

template <typename T>
T *child(const QWidget &window, const char *name)
{
    return window.findChild<T *>(QString::fromLatin1(name));
}

TEST(Form1Window, ControlsAsLoaded)
{
    StillClock clock;
    brimsel::Form1Window window(clock, {});
    EXPECT_EQ(window.windowTitle(), QStringLiteral("QIV - Dessins TIFF"));
    EXPECT_EQ(window.size(), QSize(312, 247));
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_EQ(child<QLineEdit>(window, "txtDirSource")->text(), QStringLiteral("V:\\htdocs\\dessins"));
    EXPECT_EQ(child<QLineEdit>(window, "txtDirDest")->text(), QStringLiteral("K:\\EXPORT\\Dessins"));
    EXPECT_EQ(child<QLineEdit>(window, "txtSize")->text(), QStringLiteral("400x473"));
    const QCheckBox *replace = child<QCheckBox>(window, "chkReplace");
    EXPECT_EQ(replace->text(), QStringLiteral("Ecraser si existe"));
    EXPECT_FALSE(replace->isChecked());
    EXPECT_TRUE(child<QListWidget>(window, "lstdirs")->isHidden());
    const struct {
        const char *name;
        const char *text;
        bool enabled;
        bool hidden;
    } buttons[] = {{"cmdDoList", "Liste", true, false},
                   {"cmdGo", "GO", false, false},
                   {"cmdQuit", "Quitter", true, false},
                   {"cmdSTOP", "&STOP", true, true}};
    for (const auto &row : buttons) {
        SCOPED_TRACE(row.name);
        const QPushButton *button = window.button(row.name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QString::fromLatin1(row.text));
        EXPECT_EQ(button->isEnabled(), row.enabled);
        EXPECT_EQ(button->isHidden(), row.hidden);
    }
}

TEST(Form1Window, CommandLineFillsTheDestination)
{
    StillClock clock;
    brimsel::Form1Window window(clock, "/data/Dessins \xe9t\xe9");
    EXPECT_EQ(child<QLineEdit>(window, "txtDirDest")->text(), QString::fromUtf8("/data/Dessins \u00e9t\u00e9"));
}

// Liste and GO clicked on the window; STOP clicked while the run handles events.
TEST(Form1Window, ListThenRunStoppedByItsButton)
{
    const fs::path dir = testsupport::freshDir("brimsel-window");
    for (const char *file : {"A12/A1234567.TIF", "A12/A1234568.TIF", "B76/B7654321.TIF"})
        testsupport::writeFile(dir / "src" / file, "x");
    std::atomic<int> runs = 0;
    StillClock clock;
    brimsel::Form1Window window(clock, platform::textFromPath(dir / "out"),
                                [&](const fs::path &, const std::vector<std::string> &args) {
                                    ++runs;
                                    testsupport::writeFile(fs::path(args.back().substr(4)), "GIF89a");
                                    return platform::RunResult{platform::RunStatus::Exited, 0, 0};
                                });
    window.show();
    child<QLineEdit>(window, "txtDirSource")->setText(platform::qStringFromPath(dir / "src"));
    window.button("cmdDoList")->click();
    const QListWidget *files = child<QListWidget>(window, "lstfiles");
    ASSERT_EQ(files->count(), 3);
    EXPECT_EQ(child<QLabel>(window, "lblTime")->text(), QStringLiteral("Temps : 0 secondes"));
    ASSERT_TRUE(window.button("cmdGo")->isEnabled());

    QPushButton *stop = window.button("cmdSTOP");
    bool stopShown = false;
    QTimer::singleShot(0, &window, [&] {
        stopShown = stop->isVisible() && stop->isEnabled();
        stop->click();
    });
    window.button("cmdGo")->click();
    EXPECT_TRUE(stopShown);
    // The files started ahead of the first are dropped with their output.
    EXPECT_GE(runs, 1);
    EXPECT_TRUE(stop->isHidden());
    EXPECT_EQ(files->currentRow(), 0);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("QIV - Dessins TIFF (00.00%)"));
    EXPECT_TRUE(fs::is_regular_file(dir / "out/A12/A1234567.gif"));
    EXPECT_EQ(testsupport::filesUnder(dir / "out"), std::set<std::string>{"A12/A1234567.gif"});
}

TEST(Form1Window, ClosingDuringARunStopsItThenCloses)
{
    const fs::path dir = testsupport::freshDir("brimsel-window-close");
    std::atomic<int> runs = 0;
    StillClock clock;
    brimsel::Form1Window window(clock, platform::textFromPath(dir / "out"),
                                [&](const fs::path &, const std::vector<std::string> &args) {
                                    ++runs;
                                    testsupport::writeFile(fs::path(args.back().substr(4)), "GIF89a");
                                    return platform::RunResult{platform::RunStatus::Exited, 0, 0};
                                });
    window.show();
    for (const char *file : {"A1234567.TIF", "A1234568.TIF"})
        testsupport::writeFile(dir / "src" / file, "x");
    child<QLineEdit>(window, "txtDirSource")->setText(platform::qStringFromPath(dir / "src"));
    window.button("cmdDoList")->click();
    QTimer::singleShot(0, &window, [&] { EXPECT_FALSE(window.close()); });
    window.button("cmdGo")->click();
    EXPECT_GE(runs, 1);
    EXPECT_EQ(testsupport::filesUnder(dir / "out"), std::set<std::string>{"A12/A1234567.gif"});
    EXPECT_FALSE(window.isVisible());
}

// The refusal of a wrong size is answered, and the window stays for the
// next try: the message box does not end the program as it closes.
TEST(Form1Window, AMessageBoxLeavesTheProgramRunning)
{
    const fs::path dir = testsupport::freshDir("brimsel-window-box");
    testsupport::writeFile(dir / "src/A1234567.TIF", "x");
    StillClock clock;
    brimsel::Form1Window window(clock, platform::textFromPath(dir / "out"));
    window.show();
    child<QLineEdit>(window, "txtDirSource")->setText(platform::qStringFromPath(dir / "src"));
    window.button("cmdDoList")->click();
    child<QLineEdit>(window, "txtSize")->setText(QStringLiteral("abc"));
    QString shown;
    QTimer::singleShot(500, &window, [&shown] {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible()) {
                shown = box->text();
                box->button(QMessageBox::Ok)->click();
            }
    });
    EXPECT_TRUE(testsupport::loopOutlives([&] { window.button("cmdGo")->click(); }));
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Taille incorrecte")));
    EXPECT_TRUE(window.isVisible());
}

// Closing the window by its title bar ends the program.
TEST(Form1Window, ClosingTheWindowEndsTheProgram)
{
    StillClock clock;
    brimsel::Form1Window window(clock, {});
    window.show();
    EXPECT_FALSE(testsupport::loopOutlives([&] { window.close(); }, 2000));
}

} // namespace
