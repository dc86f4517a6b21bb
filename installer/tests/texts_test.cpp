/*
 * Checks the message texts of the installer and the dialog that picks their language. Both work on
 * the static Messages::LangCode: Load_Messages() reads it to fill the texts, and Form2 reads it on
 * loading and writes it when a choice is made. Because that state outlives a test, each test sets
 * the code before use.
 */
#include "Form2.h"
#include "Messages.h"
#include "installer_fakes.h"

#include <gtest/gtest.h>

namespace {

using installertest::FakeCheckBox;

struct TextCase {
    const char *lang;
    // Points at the static text itself, so it is read after Load_Messages() has filled it for the
    // case's language.
    const std::string *text;
    const char *expected;
};

TEST(LoadMessages, EachLanguageGivesItsOwnTexts)
{
    // Accented letters are cp1252 bytes. The literal with \x92 is split because the "a" after it
    // would be taken as another hex digit.
    const TextCase cases[] = {
        {"FR", &Messages::TxtLaunchApplication, "Lancer l 'application"},
        {"FR", &Messages::TxtItemsToInstall, "Elements \xE0 installer :"},
        {"FR", &Messages::TxtQuit, "Quitter"},
        {"GB", &Messages::TxtChooseLanguage, "Linguist selection"},
        {"GB", &Messages::TxtLaunch, "GO"},
        {"GB", &Messages::TxtItemsToInstall, "Items to be installed"},
        {"DE", &Messages::TxtWrongWindowsVersion,
         "Falsche Windows-Version: Sie k\xF6nnen die Applikation nicht installieren."},
        {"IT", &Messages::TxtPleaseWait, "Si prega di pazientare\x85"},
        {"IT", &Messages::TxtLaunchApplication, "Lanciare l\x92" "applicazione"},
        {"ES", &Messages::TxtContinue, "\xBF Seguir ?"},
        {"ES", &Messages::TxtWarning, "ATENCI\xD3N"},
        {"ES", &Messages::TxtSetupNotFound, "No se pudo encontrar el programa de instalaci\xF3n."},
    };
    for (const TextCase &c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " " + c.expected);
        Messages::LangCode = c.lang;
        Messages::Load_Messages();
        EXPECT_EQ(*c.text, c.expected);
    }
}

TEST(LoadMessages, SwitchingLanguageReplacesEveryText)
{
    Messages::LangCode = "FR";
    Messages::Load_Messages();
    // A copy, since the next load overwrites the texts it was taken from.
    const std::string french = Messages::TxtDataAccess + Messages::TxtSetupNotFound;
    Messages::LangCode = "DE";
    Messages::Load_Messages();
    EXPECT_EQ(Messages::TxtDataAccess, "Zugriff auf die Daten");
    EXPECT_EQ(Messages::TxtSetupNotFound, "Installationsprogramm nicht auffindbar !");
    EXPECT_NE(Messages::TxtDataAccess + Messages::TxtSetupNotFound, french);
}

struct Form2Fixture : ::testing::Test {
    // The position is the language: 0 FR, 1 GB, 2 DE, 3 IT, 4 ES. The buttons and the counter are
    // declared before dialog, which is given the buttons' addresses and a callback that counts
    // unloads.
    std::array<FakeCheckBox, 5> buttons{FakeCheckBox(true), FakeCheckBox(false), FakeCheckBox(false),
                                        FakeCheckBox(false), FakeCheckBox(false)};
    int unloads = 0;
    Form2 dialog{{&buttons[0], &buttons[1], &buttons[2], &buttons[3], &buttons[4]}, [this] { ++unloads; }};

    // Gives the first ticked button, or -1 when none is ticked; a second ticked button further on
    // would not be noticed.
    int selected() const
    {
        for (std::size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i].isTicked)
                return static_cast<int>(i);
        return -1;
    }
};

TEST_F(Form2Fixture, LoadSelectsTheCurrentLanguage)
{
    // NL has no button and falls back to the first one.
    const std::pair<const char *, int> cases[] = {{"FR", 0}, {"GB", 1}, {"DE", 2}, {"IT", 3}, {"ES", 4}, {"NL", 0}};
    for (const auto &[code, index] : cases) {
        SCOPED_TRACE(code);
        Messages::LangCode = code;
        dialog.Form_Load();
        EXPECT_EQ(selected(), index);
    }
}

TEST_F(Form2Fixture, OkTakesTheSelectedLanguageAndCloses)
{
    Messages::LangCode = "FR";
    dialog.Form_Load();
    // Plays the user's click by hand: setting one fake's field does not untick the others, so the
    // old choice is cleared here.
    buttons[0].isTicked = false;
    buttons[3].isTicked = true;
    dialog.CmdOK_Click();
    EXPECT_EQ(Messages::LangCode, "IT");
    EXPECT_EQ(unloads, 1);
}

TEST_F(Form2Fixture, ReleasingTheMouseOnAFlagChoosesIt)
{
    Messages::LangCode = "FR";
    dialog.Form_Load();
    dialog.optLang_MouseUp(4);
    EXPECT_EQ(Messages::LangCode, "ES");
    // As selected() reports the first ticked button, 4 also proves that button 0 was unticked.
    EXPECT_EQ(selected(), 4);
    EXPECT_EQ(unloads, 1);
}

} // namespace
