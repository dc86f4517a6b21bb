#include "Form1Window.h"
#include "qt_text.h"
#include "files.h"

#include "test_paths.h"
#include "wait_until.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <set>

namespace fs = std::filesystem;

namespace {

// Equal readings make every elapsed time zero, so texts that hold a time can be compared exactly.
class StillClock : public brimsel::Clock {
public:
    float secondsSinceMidnight() const override { return 10.0f; }
    std::chrono::system_clock::time_point now() const override { return {}; }
};

template <typename T>
T *child(const QWidget &window, const char *name)
{
    // Null unless a child has both this name and this type.
    return window.findChild<T *>(QString::fromLatin1(name));
}

TEST(Form1Window, ControlsAsLoaded)
{
    StillClock clock;
    brimsel::Form1Window window(clock, {});
    EXPECT_EQ(window.windowTitle(), QStringLiteral("QIV - Dessins TIFF"));
    EXPECT_EQ(window.size(), QSize(312, 247));
    // A fixed size shows as equal lower and upper limits.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_EQ(child<QLineEdit>(window, "txtDirSource")->text(), QStringLiteral("V:\\htdocs\\dessins"));
    EXPECT_EQ(child<QLineEdit>(window, "txtDirDest")->text(), QStringLiteral("K:\\EXPORT\\Dessins"));
    EXPECT_EQ(child<QLineEdit>(window, "txtSize")->text(), QStringLiteral("400x473"));
    const QCheckBox *replace = child<QCheckBox>(window, "chkReplace");
    EXPECT_EQ(replace->text(), QStringLiteral("Ecraser si existe"));
    EXPECT_FALSE(replace->isChecked());
    // The window has not been shown yet, so isVisible would be false for every control; isHidden
    // tells which ones were hidden on purpose.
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
        // Stops the test here, before the null pointer would be used below.
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QString::fromLatin1(row.text));
        EXPECT_EQ(button->isEnabled(), row.enabled);
        EXPECT_EQ(button->isHidden(), row.hidden);
    }
}

// An entry longer than the list shows its file's name, cut at its start.
TEST(Form1Window, LongEntriesShowTheirFileName)
{
    const fs::path dir = testsupport::freshDir("brimsel-window-long") /
                         "un dossier de dessins au nom tr\xc3\xa8s long" / "et encore un autre dossier";
    testsupport::writeFile(dir / "M45/M4510002.TIF", "x");
    StillClock clock;
    brimsel::Form1Window window(clock, {});
    window.show();
    child<QLineEdit>(window, "txtDirSource")->setText(platform::qStringFromPath(dir));
    window.button("cmdDoList")->click();
    QListWidget *files = child<QListWidget>(window, "lstfiles");
    ASSERT_EQ(files->count(), 1);
    const QString entry = files->item(0)->text();
    const int width = files->viewport()->width();
    const QFontMetrics metrics(files->font());
    // Were the entry to fit the list, nothing would be cut and the checks below would prove
    // nothing.
    ASSERT_GT(metrics.horizontalAdvance(entry), width);
    // The widget does not give out the text it paints, so the cut is worked out again from the
    // list's own font, elide mode and entry width.
    const QString shown = metrics.elidedText(entry, files->textElideMode(), files->visualItemRect(files->item(0)).width());
    EXPECT_TRUE(shown.endsWith(QStringLiteral("/M45/M4510002.TIF"))) << shown.toStdString();
    EXPECT_EQ(files->horizontalScrollBar()->maximum(), 0);
    // 2655 x 2010 twips at 15 a pixel: the long entry has not stretched the list.
    EXPECT_EQ(files->size(), QSize(177, 134));
}

TEST(Form1Window, CommandLineFillsTheDestination)
{
    StillClock clock;
    // The command line is cp1252 text, where the byte e9 is an e with an acute accent; the field
    // must show that letter.
    brimsel::Form1Window window(clock, "/data/Dessins \xe9t\xe9");
    EXPECT_EQ(child<QLineEdit>(window, "txtDirDest")->text(), QString::fromUtf8("/data/Dessins \u00e9t\u00e9"));
}

// Liste and GO clicked on the window; STOP clicked while the run handles events.
TEST(Form1Window, ListThenRunStoppedByItsButton)
{
    const fs::path dir = testsupport::freshDir("brimsel-window");
    for (const char *file : {"A12/A1234567.TIF", "A12/A1234568.TIF", "B76/B7654321.TIF"})
        testsupport::writeFile(dir / "src" / file, "x");
    // Atomic, so that the runner may count from whatever thread it is called on.
    std::atomic<int> runs = 0;
    StillClock clock;
    brimsel::Form1Window window(clock, platform::textFromPath(dir / "out"),
                                [&](const fs::path &, const platform::ImageConversion &run) {
                                    ++runs;
                                    // The last argument is the output name behind a four-character
                                    // format prefix; without the prefix it is the path to write.
                                    testsupport::writeFile(fs::path(run.args.back().substr(4)), "GIF89a");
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
    // Queued before GO is clicked and run when the form first lets events through, thus during the
    // run.
    QTimer::singleShot(0, &window, [&] {
        stopShown = stop->isVisible() && stop->isEnabled();
        stop->click();
    });
    window.button("cmdGo")->click();
    EXPECT_TRUE(stopShown);
    // The files started ahead of the first are dropped with their output.
    EXPECT_GE(runs, 1);
    EXPECT_TRUE(stop->isHidden());
    // The run never moved on from the first entry, so the title below also keeps its figure, 0 of
    // 3 files.
    EXPECT_EQ(files->currentRow(), 0);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("QIV - Dessins TIFF (00.00%)"));
    EXPECT_TRUE(fs::is_regular_file(dir / "out/A12/A1234567.gif"));
    // Compares the whole tree, so a picture left by a file started ahead would fail the test, as
    // would any stray file.
    EXPECT_EQ(testsupport::filesUnder(dir / "out"), std::set<std::string>{"A12/A1234567.gif"});
}

// A converter that writes its picture, or fails on files named *9.TIF.
brimsel::ConverterRunner writingConverter(std::atomic<int> &runs)
{
    // The counter is held by reference and must outlive the returned function, so the tests
    // declare it before the window.
    return [&runs](const fs::path &, const platform::ImageConversion &run) {
        ++runs;
        // The first argument names the input: A1234569.TIF fails, A1234568.TIF converts. Exit code
        // 1 with a message stands for a file the converter refuses.
        if (run.args.front().find("9.TIF") != std::string::npos)
            return brimsel::ConverterRun{platform::RunResult{platform::RunStatus::Exited, 1, 0}, "convert: not a drawing\n"};
        testsupport::writeFile(fs::path(run.args.back().substr(4)), "GIF89a");
        return brimsel::ConverterRun{platform::RunResult{platform::RunStatus::Exited, 0, 0}};
    };
}

// The numeric values, 0 to 2, appear in the failure traces.
enum class Closing { OkButton, EnterKey, EscapeKey };

// Closes the message box shown, as the user does; its text, or empty when none was shown.
QString closeShownBox(Closing how)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        // The cast gives null for the other top-level windows, the form's own among them.
        auto *box = qobject_cast<QMessageBox *>(widget);
        if (!box || !box->isVisible())
            continue;
        // Read before closing, as the box may be gone afterwards.
        const QString text = box->text();
        if (how == Closing::OkButton) {
            box->button(QMessageBox::Ok)->click();
            return text;
        }
        const Qt::Key key = how == Closing::EnterKey ? Qt::Key_Return : Qt::Key_Escape;
        // Keys go to the child that has the focus, as from a keyboard, or to the box itself when
        // none has.
        QWidget *target = box->focusWidget() ? box->focusWidget() : box;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        // sendEvent delivers at once, so events on the stack will do and the key needs no active
        // window.
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
        return text;
    }
    return {};
}

// Closes each box shown until stop is set (polling, as boxes come and go).
void keepClosingBoxes(QObject *context, Closing how, QStringList &shown)
{
    // A single shot that sets itself again at the end. The timer hangs on context, so destroying
    // that object ends the polling; shown is held by reference and must outlive it. The shots also
    // fire inside the event loop of an open box, which is how a box that blocks GO gets closed.
    QTimer::singleShot(100, context, [context, how, &shown] {
        if (const QString text = closeShownBox(how); !text.isEmpty())
            shown.push_back(text);
        keepClosingBoxes(context, how, shown);
    });
}

// Closing the window during a run stops it after the file under way, then
// ends the program, after the report of the files that failed.
TEST(Form1Window, ClosingDuringARunStopsItThenEndsTheProgram)
{
    for (const bool withFailure : {false, true}) {
        SCOPED_TRACE(withFailure ? "a file failed" : "no failure");
        const fs::path dir = testsupport::freshDir("brimsel-window-close");
        std::atomic<int> runs = 0;
        StillClock clock;
        brimsel::Form1Window window(clock, platform::textFromPath(dir / "out"), writingConverter(runs));
        window.show();
        // Either name sorts before A1234568.TIF; the one ending in 9 makes the converter fail.
        const char *first = withFailure ? "A1234559.TIF" : "A1234567.TIF";
        for (const char *file : {first, "A1234568.TIF"})
            testsupport::writeFile(dir / "src" / file, "x");
        child<QLineEdit>(window, "txtDirSource")->setText(platform::qStringFromPath(dir / "src"));
        window.button("cmdDoList")->click();
        QStringList shown;
        // Declared after shown, so it is destroyed first and no shot can write to a list that is
        // gone.
        QObject boxes;
        keepClosingBoxes(&boxes, Closing::EnterKey, shown);
        EXPECT_FALSE(testsupport::loopOutlives(
            [&] {
                // Fires during the run, where closeEvent ignores the event and close() gives
                // false. The close that succeeds is the one runGo makes after the run.
                QTimer::singleShot(0, &window, [&] { EXPECT_FALSE(window.close()); });
                window.button("cmdGo")->click();
            },
            2000));
        // A lower bound only, because files after the first may have been started before the stop.
        EXPECT_GE(runs, 1);
        // A run that gave no picture leaves none of the folders it made.
        if (withFailure)
            EXPECT_FALSE(fs::exists(dir / "out"));
        else
            EXPECT_EQ(testsupport::filesUnder(dir / "out"), std::set<std::string>{"A12/A1234567.gif"});
        // The report comes before the window closes, and only when a file failed.
        EXPECT_EQ(shown.size(), withFailure ? 1 : 0);
        EXPECT_FALSE(window.isVisible());
    }
}

// Every box the window shows (the refusal of a wrong size, the report of the
// files not converted), closed by OK, Enter or Escape, leaves the window and
// the program running for the next try.
TEST(Form1Window, AMessageBoxClosedAnyWayLeavesTheProgramRunning)
{
    // The first row is refused for its size, which is no geometry; the second has a good size but
    // a name ending in 9, so the conversion itself fails.
    const struct {
        const char *size;
        const char *file;
        const char *text;
    } boxes[] = {{"abc", "A1234567.TIF", "Taille incorrecte"}, {"400x473", "A1234569.TIF", "Fichiers non convertis : 1"}};
    for (const auto &row : boxes)
        for (const Closing how : {Closing::OkButton, Closing::EnterKey, Closing::EscapeKey}) {
            SCOPED_TRACE(std::string(row.text) + " closed by " + std::to_string(static_cast<int>(how)));
            const fs::path dir = testsupport::freshDir("brimsel-window-box");
            testsupport::writeFile(dir / "src" / row.file, "x");
            std::atomic<int> runs = 0;
            StillClock clock;
            brimsel::Form1Window window(clock, platform::textFromPath(dir / "out"), writingConverter(runs));
            window.show();
            child<QLineEdit>(window, "txtDirSource")->setText(platform::qStringFromPath(dir / "src"));
            window.button("cmdDoList")->click();
            child<QLineEdit>(window, "txtSize")->setText(QString::fromLatin1(row.size));
            QStringList shown;
            QObject closer;
            keepClosingBoxes(&closer, how, shown);
            // The reverse of the closing tests: the event loop must still be running after the box
            // has gone.
            EXPECT_TRUE(testsupport::loopOutlives([&] { window.button("cmdGo")->click(); }, 500));
            // Exactly one box, and checked before its text is read from the list.
            ASSERT_EQ(shown.size(), 1);
            // Only the start is compared, since a report goes on after its count.
            EXPECT_TRUE(shown[0].startsWith(QString::fromLatin1(row.text))) << shown[0].toStdString();
            EXPECT_TRUE(window.isVisible());
            // GO must be usable again, or the user could not correct the size and retry.
            EXPECT_TRUE(window.button("cmdGo")->isEnabled());
        }
}

// Closing the window by its title bar ends the program.
TEST(Form1Window, ClosingTheWindowEndsTheProgram)
{
    StillClock clock;
    brimsel::Form1Window window(clock, {});
    window.show();
    // No run is under way, so closeEvent lets the close through. The loop ends only because the
    // window sets WA_QuitOnClose, which Qt leaves off for tool windows.
    EXPECT_FALSE(testsupport::loopOutlives([&] { window.close(); }, 2000));
}

} // namespace
