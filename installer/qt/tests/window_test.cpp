/*
 * Checks the system probe and the installer's real window without a visible display. The window
 * tests build Form1Window on a fresh folder, call Form_Load, and mostly call tmrLaunch_Timer by
 * hand to stand in for the timer. They then find widgets by their captions in the current language
 * and press them. Fakes record message boxes and program ends, except where a real box is the
 * subject. Messages and the message box are process-wide, so a test that changes the box or Qt's
 * language puts it back.
 */
#include "COpSysInfo.h"
#include "Form1Window.h"
#include "files.h"
#include "LinuxProbe.h"
#include "Messages.h"
#include "fake_end.h"
#include "env_support.h"
#include "fake_ui.h"
#include "qt_language.h"
#include "qt_ui.h"
#include "shown_window.h"
#include "qt_text.h"
#include "test_paths.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The Viewer's version passes through three states: empty without the program, "N/A" once the
// program exists without an ini file, and then the last item of the Version entry, so "3.0,3.0.3"
// gives "3.0.3".
TEST(LinuxProbe, AnswersForThisSystem)
{
    const auto dir = testsupport::freshDir("linuxprobe");
    LinuxProbe probe(dir);
    const std::optional<OsVersionRecord> os = probe.osVersion();
    ASSERT_TRUE(os);
    EXPECT_EQ(os->dwPlatformId, 2u);
    EXPECT_GT(os->dwMajorVersion, 0u);
    EXPECT_FALSE(probe.fileVersion(ComponentFile::HtmlViewer).empty());
    // rfind with position 0 can match only at the start, so this is a prefix test that leaves the
    // rest of SQLite's version free.
    EXPECT_EQ(probe.fileVersion(ComponentFile::DataAccess360).rfind("3.60 (SQLite 3.", 0), 0u);
    EXPECT_EQ(probe.fileVersion(ComponentFile::Viewer), "");

    testsupport::writeFile(dir / "Quarvel", "x");
    EXPECT_EQ(probe.fileVersion(ComponentFile::Viewer), "N/A");
    testsupport::writeFile(dir / "ORVA.INI", "[System]\r\nVersion=3.0,3.0.3\r\n");
    EXPECT_EQ(probe.fileVersion(ComponentFile::Viewer), "3.0.3");
}

// The releases include "5.1.0", which would read as Windows XP's version 5.1 if the kernel's
// number reached the record. The name shown to the user does follow the release.
TEST(LinuxProbe, OneAnswerWhateverTheKernelRelease)
{
    const auto dir = testsupport::freshDir("linuxprobe-releases");
    testsupport::writeFile(dir / "os-release", "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n");
    for (const char *release : {"6.1.0-18-amd64", "6.0.0", "7.0", "7.3.1-arch1", "5.1.0"}) {
        SCOPED_TRACE(release);
        LinuxProbe probe(dir, release, dir / "os-release");
        const std::optional<OsVersionRecord> os = probe.osVersion();
        ASSERT_TRUE(os);
        EXPECT_EQ(os->dwPlatformId, 2u);
        EXPECT_EQ(os->dwMajorVersion, 5u);
        EXPECT_EQ(os->dwMinorVersion, 0u);
        EXPECT_EQ(os->dwBuildNumber, 2195u);
        EXPECT_EQ(os->szCSDVersion, "");
        EXPECT_FALSE(COpSysInfo(*os).IsWinXP());
        EXPECT_EQ(probe.systemName(), std::string("Debian GNU/Linux 12 (bookworm), Linux ") + release);
    }
    // Without an os-release file the name and its comma both drop out, leaving the kernel alone.
    EXPECT_EQ(LinuxProbe(dir, "6.1.0", dir / "missing").systemName(), "Linux 6.1.0");
}

// The window's push button of that caption.
QPushButton *buttonOf(const QWidget &window, const std::string &caption)
{
    for (QPushButton *button : window.findChildren<QPushButton *>())
        if (button->text() == platform::toQString(caption))
            return button;
    return nullptr;
}

// Kept apart from buttonOf because a check box and a push button can share a caption, as "ORVA"
// does.
QCheckBox *boxOf(const QWidget &window, const std::string &caption)
{
    for (QCheckBox *box : window.findChildren<QCheckBox *>())
        if (box->text() == platform::toQString(caption))
            return box;
    return nullptr;
}

// sendEvent delivers at once and straight to the widget, whatever has the focus. A press the
// widget ignores goes on to its parents, and so reaches the dialog's handling of Enter and Escape.
void pressKey(QWidget *widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}

TEST(Form1Window, ProbesThisMachineAsTheStandardEditionsSystem)
{
    const auto dir = testsupport::freshDir("window-edition");
    testsupport::ScopedFakeUi ui;
    installer::Form1Window window(platform::textFromPath(dir / "disc/GO"), platform::textFromPath(dir / "install"));
    window.form().Form_Load();
    window.form().tmrLaunch_Timer();
    const std::string text = platform::fromQString(window.findChild<QPlainTextEdit *>()->toPlainText());
    // The first line names the system. Without a line break find gives npos, and substr then takes
    // the whole text.
    const std::string first = text.substr(0, text.find('\n'));
    EXPECT_EQ(first.find("Windows"), std::string::npos) << first;
    EXPECT_NE(first.find("Linux "), std::string::npos) << first;
    ASSERT_TRUE(buttonOf(window, "ORVA"));
    EXPECT_TRUE(buttonOf(window, "ORVA")->isChecked());
    EXPECT_FALSE(buttonOf(window, "ORVA XP")->isChecked());
    EXPECT_TRUE(boxOf(window, Messages::TxtImaging)->isEnabled());
}

// Enter must do nothing before the install button is enabled, and afterwards must press it from
// any of the three widgets tried, including the language and quit buttons.
TEST(Form1Window, EnterStartsTheInstallOnceEnabledAndEscapeEndsNothing)
{
    const auto dir = testsupport::freshDir("window-keys");
    testsupport::writeFile(dir / "disc/GO/a.txt", "a");
    testsupport::ScopedFakeUi ui;
    testsupport::EndRecorder end(false);
    installer::Form1Window window(platform::textFromPath(dir / "disc/GO"), platform::textFromPath(dir / "install"));
    window.form().Form_Load();
    window.show();
    QPushButton *install = buttonOf(window, Messages::TxtLaunch);
    // Children are listed in the order they were made, and the language button is the first push
    // button the window creates.
    QPushButton *language = window.findChildren<QPushButton *>().front();
    ASSERT_TRUE(install);
    int installs = 0;
    // Added beside the form's own handler, so it counts the clicks while the install really runs.
    QObject::connect(install, &QPushButton::clicked, [&] { ++installs; });
    // A language dialog opened by mistake is closed again.
    QTimer closer;
    // A modal dialog would hold pressKey in its own event loop, so this timer is what lets the
    // test go on to its failure.
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    closer.start(200);

    pressKey(language, Qt::Key_Return);
    EXPECT_EQ(installs, 0);
    window.form().tmrLaunch_Timer();
    // With no component and no launch ticked, each install asks nothing, which the empty list of
    // boxes confirms below.
    for (QCheckBox *box : window.findChildren<QCheckBox *>())
        box->setChecked(false);
    ASSERT_TRUE(install->isEnabled());
    for (QWidget *focused : {static_cast<QWidget *>(language), static_cast<QWidget *>(buttonOf(window, Messages::TxtQuit)),
                             static_cast<QWidget *>(boxOf(window, Messages::TxtDataAccess))}) {
        pressKey(focused, Qt::Key_Return);
        pressKey(focused, Qt::Key_Enter);
    }
    // Three widgets with two keys each.
    EXPECT_EQ(installs, 6);
    EXPECT_EQ(ui.messageBox.shown.size(), 0u);

    pressKey(&window, Qt::Key_Escape);
    pressKey(install, Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(end.codes.empty());
}

// Closing must stop the copy within the file in progress, keep the earlier file of that name and
// record one end with code 0.
TEST(Form1Window, ClosingDuringACopyEndsItAtOnce)
{
    const auto dir = testsupport::freshDir("window-close");
    const auto go = dir / "disc/GO";
    const auto install = dir / "install";
    testsupport::writeFile(go / "Quarvel", "standard");
    testsupport::writeFile(go / "Quarvel XP", "xp");
    // Large enough to be copied in several pieces, so that the timer can catch the copy between
    // two of them.
    testsupport::writeFile(go / "big.bin", std::string(5'000'000, 'n'));
    testsupport::writeFile(go / "zz.txt", "after");
    // An earlier file at the target, with other contents, shows whether a broken copy damages what
    // was there.
    testsupport::writeFile(install / "big.bin", "earlier");
    testsupport::ScopedFakeUi ui;
    testsupport::EndRecorder end(false);
    installer::Form1Window window(platform::textFromPath(go), platform::textFromPath(install));
    window.form().Form_Load();
    window.show();
    window.form().tmrLaunch_Timer();
    for (const std::string &component : {Messages::TxtImaging, Messages::TxtHtmlViewer, Messages::TxtDataAccess})
        boxOf(window, component)->setChecked(false);
    boxOf(window, Messages::TxtLaunchApplication)->setChecked(true);
    buttonOf(window, "ORVA XP")->click();

    // The copy hands the event loop each piece of the file; the window is
    // closed while it holds big.bin half written.
    bool closedInTheCopy = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // Null while no copy object exists, so it is tested before it is used.
        const FileCopyClass *copier = window.form().FileCopier.get();
        // The flag keeps later ticks from closing the window again, and a percentage above 0 shows
        // that a part is already written.
        if (!closedInTheCopy && copier && copier->FileInCopy() == platform::textFromPath(go / "big.bin") &&
            copier->PercentREady() > 0) {
            closedInTheCopy = true;
            window.close();
        }
    });
    // An interval of 0 fires on every pass of the event loop, so the watch gets its turn between
    // pieces.
    watch.start(0);
    // Returns only when the copy has ended, while the watch runs inside this call.
    buttonOf(window, Messages::TxtLaunch)->click();
    watch.stop();

    ASSERT_TRUE(closedInTheCopy);
    EXPECT_EQ(end.codes, std::vector<int>{0});
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(testsupport::readFile(install / "big.bin"), "earlier");
    // Nothing after big.bin is copied, the edition is not put in place.
    EXPECT_FALSE(std::filesystem::exists(install / "Quarvel"));
    EXPECT_FALSE(std::filesystem::exists(install / "zz.txt"));
    EXPECT_FALSE(std::filesystem::exists(install / "Quarvel VoVU"));
    // The target must hold no entry with a leading dot, such as a partial copy under a hidden
    // name.
    for (const auto &entry : std::filesystem::directory_iterator(install))
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
    EXPECT_EQ(end.codes.size(), 1u);
}

// The boxes have fixed widths while the captions vary in length, so each language is measured
// against the width its text needs.
TEST(Form1Window, CheckBoxesHoldTheirCaptionsInEveryLanguage)
{
    const auto dir = testsupport::freshDir("window-captions");
    testsupport::ScopedFakeUi ui;
    installer::Form1Window window(platform::textFromPath(dir / "disc/GO"), platform::textFromPath(dir / "install"));
    window.form().Form_Load();
    window.show();
    for (const char *code : {"FR", "GB", "DE", "IT", "ES"}) {
        SCOPED_TRACE(code);
        // The order counts: the code selects the language, Load_Messages refills the texts, and
        // Apply_Texts puts them on the widgets. The captions searched for below are read after all
        // three.
        Messages::LangCode = code;
        Messages::Load_Messages();
        window.form().Apply_Texts();
        for (const std::string &caption : {Messages::TxtHtmlViewer, Messages::TxtImaging, Messages::TxtDataAccess,
                                           Messages::TxtLaunchApplication}) {
            SCOPED_TRACE(caption);
            const QCheckBox *box = boxOf(window, caption);
            ASSERT_TRUE(box);
            EXPECT_GE(box->width(), box->sizeHint().width());
            EXPECT_GE(box->x(), 0);
            // right() is x plus width minus 1: a box at 8 with width 140 ends at 147.
            EXPECT_LE(box->geometry().right(), box->parentWidget()->width());
        }
    }
}

// The Yes and No of the re-install question the install button asks, as a
// real box shows them, answered No.
std::pair<QString, QString> reinstallButtons(installer::Form1Window &window)
{
    std::pair<QString, QString> shown;
    QTimer answer;
    // Set up before the click, because click() does not return while the box is open; the box's
    // own event loop runs this timer.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto *box = testsupport::shownWindow<QMessageBox>()) {
            // Stopped first, so that no further tick acts on the box while it closes.
            answer.stop();
            shown = {box->button(QMessageBox::Yes)->text(), box->button(QMessageBox::No)->text()};
            box->button(QMessageBox::No)->click();
        }
    });
    answer.start(20);
    buttonOf(window, Messages::TxtLaunch)->click();
    // Two empty texts when no box appeared, which fails the caller's comparison.
    return shown;
}

// The confirmation boxes' buttons speak the installer's language, the one
// chosen with the flags too.
TEST(Form1Window, ConfirmationBoxesSpeakTheInstallersLanguage)
{
    const auto dir = testsupport::freshDir("window-boxes");
    // Fixes the locale for the test, so that the first question is expected in English wherever it
    // runs.
    const ScopedEnv english{"LC_ALL", "en_GB.UTF-8"};
    platform::QtMessageBox messageBox;
    platform::setMessageBox(&messageBox);
    {
        // The inner block destroys the window before the message box is withdrawn below.
        installer::Form1Window window(platform::textFromPath(dir / "disc/GO"), platform::textFromPath(dir / "install"));
        window.form().Form_Load();
        window.show();
        window.form().tmrLaunch_Timer();
        // The data access engine is present here: ticked, it is installed again.
        for (QCheckBox *box : window.findChildren<QCheckBox *>())
            box->setChecked(false);
        boxOf(window, Messages::TxtDataAccess)->setChecked(true);
        // The question is asked only about a component already present; without it the click would
        // have no box to answer.
        ASSERT_TRUE(window.form().HasDataAccess);
        // The ampersand marks the shortcut letter and is part of the button's text.
        EXPECT_EQ(reinstallButtons(window), std::make_pair(QStringLiteral("&Yes"), QStringLiteral("&No")));
        Messages::LangCode = "FR";
        Messages::Load_Messages();
        window.form().Apply_Texts();
        EXPECT_EQ(reinstallButtons(window), std::make_pair(QStringLiteral("&Oui"), QStringLiteral("&Non")));
        Messages::LangCode = "DE";
        Messages::Load_Messages();
        window.form().Apply_Texts();
        EXPECT_EQ(reinstallButtons(window), std::make_pair(QStringLiteral("&Ja"), QStringLiteral("&Nein")));
    }
    platform::setMessageBox(nullptr);
    // Removes the language source set by the window's constructor, then returns Qt's texts to
    // English for the tests that follow.
    platform::followQtLanguage({});
    platform::setQtLanguage("GB");
}

TEST(Form1Window, ProbesThisMachineAndOffersTheInstall)
{
    const auto dir = testsupport::freshDir("window");
    testsupport::ScopedFakeUi ui;
    installer::Form1Window window(platform::textFromPath(dir / "disc/GO"), platform::textFromPath(dir / "install"));
    window.form().Form_Load();
    window.form().tmrLaunch_Timer();
    const QString text = window.findChild<QPlainTextEdit *>()->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("CPU: "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("ORVA v???"))) << text.toStdString();
    // Stays false when no button has the caption, so one check covers a missing button and a
    // disabled one.
    bool installEnabled = false;
    for (QPushButton *button : window.findChildren<QPushButton *>())
        if (button->text() == platform::toQString(Messages::TxtLaunch))
            installEnabled = button->isEnabled();
    EXPECT_TRUE(installEnabled);
    EXPECT_TRUE(ui.messageBox.shown.empty());
}

} // namespace

// The tests make widgets, which need an application object first, so this program has its own
// main.
int main(int argc, char **argv)
{
    // Must precede QApplication, which chooses its platform when constructed. The last argument
    // replaces a value already set outside.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
