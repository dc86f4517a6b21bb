// Qt's own dialogs as the programs show them, inside the application's event
// loop on a real display: message boxes that wait for their button, and Qt's
// texts in the program's language.
#include "qt_language.h"
#include "shown_window.h"
#include "qt_ui.h"
#include "test_paths.h"
#include "wait_until.h"
#include "webengine_browser.h"
#include "named_rows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

namespace {

using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageIcon;

using testsupport::shownWindow;

// Runs act on the dialog shown at the time, ms from now; none shown: open
// stays false.
template <typename Dialog>
void atTime(int ms, bool &open, std::function<void(Dialog &)> act)
{
    open = false;
    // The box's show call blocks its caller, so the timer fires inside the dialog's own event
    // loop. It holds open by reference, which must therefore live until then, and act by value.
    QTimer::singleShot(ms, [&open, act] {
        if (Dialog *dialog = shownWindow<Dialog>()) {
            open = true;
            act(*dialog);
        }
    });
}

struct WaitRow {
    const char *name;
    bool toolWindow; // the program's window is a tool window; else none is shown
};

using testsupport::PrintTo;

// Covers the boxes with and without another window of the program on screen.
class QtMessageBoxWait : public testing::TestWithParam<WaitRow> {};

// A warning then the fatal message, as a failed opening of the catalogue
// shows them: each stays until its button, and the program goes on after.
TEST_P(QtMessageBoxWait, EachBoxWaitsForItsButtonAndTheProgramGoesOn)
{
    // Qt does not count a tool window among those that keep the application running. In both rows,
    // then, closing a box closes the last window that counts, and the event loop must survive
    // that.
    QWidget window(nullptr, Qt::Tool);
    if (GetParam().toolWindow)
        window.show();
    platform::QtMessageBox box;
    const auto showAndTime = [&box](MessageButtons buttons, QMessageBox::StandardButton press) {
        bool open = false;
        // Pressed after a full second. A box that went away by itself would return earlier and
        // leave open false, which the two checks below tell apart from a proper answer.
        atTime<QMessageBox>(1000, open, [press](QMessageBox &shown) { shown.button(press)->click(); });
        QElapsedTimer clock;
        clock.start();
        const MessageAnswer answer = box.show("ERREUR : \rfichier d\xe9j\xe0 utilis\xe9", buttons,
                                              MessageIcon::None, "Quarvel XP");
        EXPECT_TRUE(open) << "the box was gone before its button was pressed";
        EXPECT_GE(clock.elapsed(), 1000);
        return answer;
    };
    // Set after the second box, so it shows that the code went on past both and was not cut short.
    bool answered = false;
    EXPECT_TRUE(testsupport::loopOutlives([&] {
        EXPECT_EQ(showAndTime(MessageButtons::OkCancel, QMessageBox::Ok), MessageAnswer::Ok);
        EXPECT_EQ(showAndTime(MessageButtons::Ok, QMessageBox::Ok), MessageAnswer::Ok);
        answered = true;
    }));
    EXPECT_TRUE(answered);
}

INSTANTIATE_TEST_SUITE_P(Rows, QtMessageBoxWait,
                         testing::Values(WaitRow{"BesideAToolWindow", true}, WaitRow{"WithNoWindowShown", false}),
                         [](const testing::TestParamInfo<WaitRow> &info) { return std::string(info.param.name); });

struct Buttons {
    QString yes, no;
};

// The Yes and No of a box shown now, answered No.
Buttons yesNoShown()
{
    Buttons shown;
    bool open = false;
    // The texts are read inside the timer, while the box is still shown; the click then lets show
    // return.
    atTime<QMessageBox>(50, open, [&shown](QMessageBox &box) {
        shown = {box.button(QMessageBox::Yes)->text(), box.button(QMessageBox::No)->text()};
        box.button(QMessageBox::No)->click();
    });
    platform::QtMessageBox box;
    EXPECT_EQ(box.show("Quitter ?", MessageButtons::YesNo, MessageIcon::Question, "Quarvel XP"), MessageAnswer::No);
    EXPECT_TRUE(open);
    return shown;
}

// The expected texts are UTF-8 and include the & that marks the shortcut letter.
struct LanguageRow {
    const char *lang;
    const char *yes;
    const char *no;
};

// Found by GoogleTest through the argument's type; a failure then names the language instead of
// dumping the row's bytes.
void PrintTo(const LanguageRow &row, std::ostream *out)
{
    *out << row.lang;
}

class QtLanguageButtons : public testing::TestWithParam<LanguageRow> {
protected:
    void TearDown() override
    {
        // The tests pass functions that refer to their own local variables, which are gone by now.
        // The function is dropped and English set, so that later tests do not depend on this one.
        platform::followQtLanguage({});
        platform::setQtLanguage("GB");
    }
};

TEST_P(QtLanguageButtons, YesAndNoSpeakTheProgramLanguage)
{
    const LanguageRow row = GetParam();
    platform::followQtLanguage([&row] { return std::string(row.lang); });
    const Buttons shown = yesNoShown();
    EXPECT_EQ(shown.yes, QString::fromUtf8(row.yes));
    EXPECT_EQ(shown.no, QString::fromUtf8(row.no));
}

// XX stands for a language without translations, which falls back to the English texts.
INSTANTIATE_TEST_SUITE_P(Rows, QtLanguageButtons,
                         testing::Values(LanguageRow{"FR", "&Oui", "&Non"}, LanguageRow{"GB", "&Yes", "&No"},
                                         LanguageRow{"DE", "&Ja", "&Nein"}, LanguageRow{"IT", "&S\u00ec", "&No"},
                                         LanguageRow{"ES", "&S\u00ed", "&No"}, LanguageRow{"XX", "&Yes", "&No"}),
                         [](const testing::TestParamInfo<LanguageRow> &info) { return std::string(info.param.lang); });

// Derived for the TearDown. Its tests are plain TEST_F ones without a row, so they must not call
// GetParam.
class QtLanguageFollow : public QtLanguageButtons {};

// The language link changes the program's language while it runs.
TEST_F(QtLanguageFollow, TheNextBoxFollowsAChangeOfLanguage)
{
    std::string lang = "FR";
    platform::followQtLanguage([&lang] { return lang; });
    EXPECT_EQ(yesNoShown().yes, QStringLiteral("&Oui"));
    // Only the variable changes, with no call to the platform. The next box has to ask the
    // function again to get this right.
    lang = "GB";
    EXPECT_EQ(yesNoShown().yes, QStringLiteral("&Yes"));
    lang = "DE";
    EXPECT_EQ(yesNoShown().no, QStringLiteral("&Nein"));
}

// The language is known only after the program's start; the edit boxes'
// menus follow it too.
TEST_F(QtLanguageFollow, AnEditBoxMenuFollowsTheLanguageSetAfterTheStart)
{
    // Still empty when the function is handed over, as at a start where the language is not yet
    // known.
    std::string lang;
    platform::followQtLanguage([&lang] { return lang; });
    lang = "FR";
    QLineEdit edit;
    edit.show();
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), edit.mapToGlobal(QPoint(5, 5)));
    // Delivered directly, so the menu is already open when the call returns.
    QApplication::sendEvent(&edit, &click);
    QMenu *menu = shownWindow<QMenu>();
    ASSERT_NE(menu, nullptr);
    // Copied before the menu is closed, since closing may delete it. The first entry is Undo.
    const QString first = menu->actions().value(0)->text();
    menu->close();
    // Only the start is compared, because Qt can append the key shortcut to the text.
    EXPECT_TRUE(first.startsWith(QStringLiteral("&Annuler"))) << first.toStdString();
}

TEST_F(QtLanguageFollow, ThePrintDialogSpeaksTheProgramLanguage)
{
    platform::followQtLanguage([] { return std::string("FR"); });
    QWidget owner;
    platform::WebEngineBrowser browser(&owner);
    QString title;
    bool open = false;
    // The print call blocks on its dialog, so the title is read from a timer that then cancels it.
    // Cancelling must come back as error number 0.
    atTime<QPrintDialog>(500, open, [&title](QPrintDialog &dialog) {
        title = dialog.windowTitle();
        dialog.reject();
    });
    EXPECT_EQ(browser.print().number, 0);
    EXPECT_TRUE(open);
    EXPECT_EQ(title, QStringLiteral("Imprimer"));
}

TEST(QtTranslationsFile, OneForEachLanguageWithTranslations)
{
    for (const char *lang : {"FR", "DE", "IT", "ES"}) {
        SCOPED_TRACE(lang);
        EXPECT_TRUE(std::filesystem::is_regular_file(platform::qtTranslationsFile(lang)));
    }
    // English needs no file, as Qt's own texts are English. The lower-case fr shows that the codes
    // are matched by case.
    EXPECT_TRUE(platform::qtTranslationsFile("GB").empty());
    EXPECT_TRUE(platform::qtTranslationsFile("fr").empty());
}

// The lang field is the expected result; the system's language is ES in each row.
struct SettingsRow {
    const char *name;
    const char *ini; // ORVA.INI of the Windows directory; nullptr: none
    const char *lang;
};

class SettingsLanguage : public testing::TestWithParam<SettingsRow> {};

// The tools speak the language the viewer's settings hold.
TEST_P(SettingsLanguage, TheViewersSettingElseTheSystemsLanguage)
{
    const SettingsRow row = GetParam();
    const std::filesystem::path windir = testsupport::freshDir(std::string("qt-language-") + row.name);
    if (row.ini)
        testsupport::writeFile(windir / "orva.ini", row.ini);
    const char *before = std::getenv("ORVA_WINDIR");
    // Copied into a string, because setenv may invalidate the pointer that getenv returned.
    const std::optional<std::string> kept = before ? std::optional<std::string>(before) : std::nullopt;
    setenv("ORVA_WINDIR", windir.c_str(), 1);
    // The check does not leave the test on failure, so the variable is put back below in either
    // case.
    EXPECT_EQ(platform::settingsLanguage([] { return std::string("ES"); }), row.lang);
    if (kept)
        setenv("ORVA_WINDIR", kept->c_str(), 1);
    else
        unsetenv("ORVA_WINDIR");
}

// The rows that hold a usable language expect DE or GB, so ES can only come from the fallback. The
// English row shows that the section and key are matched without regard to case and that spaces
// around the equals sign are accepted.
INSTANTIATE_TEST_SUITE_P(Rows, SettingsLanguage,
                         testing::Values(SettingsRow{"Set", "[System]\r\nLang=DE\r\n", "DE"},
                                         SettingsRow{"English", "[system]\nlang = GB\n", "GB"},
                                         SettingsRow{"NoLanguageOfTheSeries", "[System]\r\nLang=NL\r\n", "ES"},
                                         SettingsRow{"Empty", "[System]\r\nLang=\r\n", "ES"},
                                         SettingsRow{"NoSettingsFile", nullptr, "ES"}),
                         [](const testing::TestParamInfo<SettingsRow> &info) { return std::string(info.param.name); });

} // namespace
