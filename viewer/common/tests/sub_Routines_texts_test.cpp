/*
 * Checks how interface texts are read from two ini files: tooltips from infobulles.ini in the
 * program folder, and ten vocabulary words from ORVA.INI in the Windows directory. The fixture
 * points both locations at a fresh folder and puts them back afterwards, because the program
 * folder, the environment variable and sub_Declare are shared by the whole process. Tooltips are
 * returned to the caller, while the vocabulary is written into sub_Declare fields.
 */
#include "sub_Routines_texts.h"

#include "sub_Declare.h"
#include "test_paths.h"

#include "folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

namespace fs = std::filesystem;

// A program folder with infobulles.ini and a Windows directory with ORVA.INI.
class TextsFixture : public testing::Test {
protected:
    // The folder is named after the running test, so tests do not see each other's ini files.
    // IniName is set after the reset, which would otherwise act on it too.
    void SetUp() override
    {
        orva::resetDeclare();
        sub_Declare.IniName = "ORVA.INI";
        const fs::path root = testsupport::freshDir(testing::UnitTest::GetInstance()->current_test_info()->name());
        m_programDir = root / "prog";
        m_winDir = root / "win";
        fs::create_directories(m_programDir);
        platform::setProgramDir(m_programDir);
        const char *old = std::getenv("ORVA_WINDIR");
        // Copied at once, because the pointer from getenv may stop being valid when setenv changes
        // the variable.
        m_oldWinDir = old ? old : "";
        setenv("ORVA_WINDIR", m_winDir.c_str(), 1);
    }
    void TearDown() override
    {
        platform::setProgramDir({});
        // An unset variable and an empty one were both saved as "", so both end up unset here.
        if (m_oldWinDir.empty())
            unsetenv("ORVA_WINDIR");
        else
            setenv("ORVA_WINDIR", m_oldWinDir.c_str(), 1);
        orva::resetDeclare();
    }

    fs::path m_programDir;
    fs::path m_winDir;
    std::string m_oldWinDir;
};

TEST_F(TextsFixture, GetTooltipKeys)
{
    testsupport::writeFile(m_programDir / "infobulles.ini",
                           "[GB]\r\nnavtitle=Catalogue\r\nnavbt0=zero\r\nnavbt3=Back\r\nnavbt12=Quit\r\n"
                           "PIC1=Part number\r\n[FR]\r\nnavtitle=Catalogue FR\r\n");
    // The ini key is prefix, key and number written together: nav, bt and 12 give navbt12, and PI,
    // C and 1 give PIC1. A negative number adds nothing, while 0 is a real number and gives
    // navbt0. A missing key or section gives an empty text.
    const struct {
        const char *name;
        const char *section;
        const char *prefix;
        const char *key;
        std::int16_t number;
        const char *text;
    } cases[] = {
        {"below 0 leaves the number out", "GB", "nav", "title", -1, "Catalogue"},
        {"0 is written", "GB", "nav", "bt", 0, "zero"},
        {"one digit", "GB", "nav", "bt", 3, "Back"},
        {"two digits", "GB", "nav", "bt", 12, "Quit"},
        {"picking-list label", "GB", "PI", "C", 1, "Part number"},
        {"section by language", "FR", "nav", "title", -1, "Catalogue FR"},
        {"missing key", "GB", "nav", "bt", 7, ""},
        {"missing section", "DE", "nav", "title", -1, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sub_Routines::Get_Tooltip(c.section, c.prefix, c.key, c.number), c.text);
    }
}

TEST_F(TextsFixture, GetTooltipWithoutFileIsEmptyAndWritesNothing)
{
    // The fixture creates the folder but no ini file, so this lookup has nothing to open and must
    // not create it.
    EXPECT_EQ(sub_Routines::Get_Tooltip("GB", "nav", "title", -1), "");
    EXPECT_FALSE(fs::exists(m_programDir / "infobulles.ini"));
}

TEST_F(TextsFixture, LoadVocabularyReadsTheCatalogueLanguage)
{
    testsupport::writeFile(m_winDir / "ORVA.INI",
                           "[System]\r\nLang=FR\r\n[GB]\r\nDEBUT=From\r\nFIN=To\r\nGAUCHE=Left\r\nDROITE=Right\r\n"
                           "OU=or\r\nSAUF=except\r\nSANS_TITRE=Untitled\r\nREPERE=Ref.\r\nFAISCEAU=Harness\r\n"
                           "DECLINAISON=Versions\r\n[FR]\r\nDEBUT=Du\r\n");
    // The two languages differ on purpose: the words must come from the section of
    // Position.Language. Reading Lang instead would give "Du" for DEBUT.
    sub_Declare.Lang = "FR";
    sub_Declare.Position.Language = "GB";
    sub_Routines::Load_Vocabulary();
    EXPECT_EQ(sub_Declare.DEBUT, "From");
    EXPECT_EQ(sub_Declare.FIN, "To");
    EXPECT_EQ(sub_Declare.GAUCHE, "Left");
    EXPECT_EQ(sub_Declare.DROITE, "Right");
    EXPECT_EQ(sub_Declare.OU, "or");
    EXPECT_EQ(sub_Declare.SAUF, "except");
    EXPECT_EQ(sub_Declare.SANS_TITRE, "Untitled");
    EXPECT_EQ(sub_Declare.REPERE, "Ref.");
    EXPECT_EQ(sub_Declare.FAISCEAU, "Harness");
    EXPECT_EQ(sub_Declare.DECLINAISON, "Versions");

    // Another language with one word: the others become empty, no defaults.
    sub_Declare.Position.Language = "FR";
    // No reset comes between the loads, so FIN can only be empty here if the load overwrites the
    // earlier "To".
    sub_Routines::Load_Vocabulary();
    EXPECT_EQ(sub_Declare.DEBUT, "Du");
    EXPECT_EQ(sub_Declare.FIN, "");
    EXPECT_EQ(sub_Declare.DECLINAISON, "");

    // A missing section leaves all ten empty.
    sub_Declare.Position.Language = "IT";
    sub_Routines::Load_Vocabulary();
    EXPECT_EQ(sub_Declare.DEBUT, "");
}

} // namespace
