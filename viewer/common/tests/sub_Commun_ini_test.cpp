/*
 * Checks how settings are read from and written to an INI file, and how a language code is chosen
 * from a Windows language id or from the locale. Read_Ini and Write_Ini get no path: they find the
 * file through ORVA_WINDIR and sub_Declare.IniName, which the fixture points at a fresh folder for
 * each test. Read_Ini_File names its file itself and is used to tell the two ways apart. The
 * environment and sub_Declare belong to the whole process, so the tests that change them put them
 * back.
 */
#include "sub_Commun_ini.h"
#include "files.h"

#include "sub_Declare.h"
#include "test_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

namespace fs = std::filesystem;

// A Windows directory of its own holding ORVA.INI.
class IniFixture : public testing::Test {
protected:
    // The reset comes first, so that IniName is set on a clean state and not overwritten by it.
    void SetUp() override
    {
        orva::resetDeclare();
        sub_Declare.IniName = "ORVA.INI";
        const char *old = std::getenv("ORVA_WINDIR");
        // The old value is copied at once, since the pointer from getenv may no longer hold it
        // after setenv. An unset variable is stored as an empty text.
        m_oldWinDir = old ? old : "";
        // The folder is named after the running test, which keeps the files of one test out of the
        // next.
        m_winDir = testsupport::freshDir(testing::UnitTest::GetInstance()->current_test_info()->name());
        setenv("ORVA_WINDIR", m_winDir.c_str(), 1);
    }
    void TearDown() override
    {
        // An empty saved text stands for "was not set", so the variable is removed and not set to
        // nothing.
        if (m_oldWinDir.empty())
            unsetenv("ORVA_WINDIR");
        else
            setenv("ORVA_WINDIR", m_oldWinDir.c_str(), 1);
        orva::resetDeclare();
    }
    fs::path iniPath() const { return m_winDir / "ORVA.INI"; }
    void writeIni(const std::string &text) { testsupport::writeFile(iniPath(), text); }

    fs::path m_winDir;
    std::string m_oldWinDir;
};

// Long enough to show a reader that cuts values at a short fixed buffer length.
const std::string kLong(200, 'x');

TEST_F(IniFixture, ReadIniCases)
{
    // One file holds all the awkward forms at once: a comment, a line without an equals sign, a
    // repeated key, a header without its closing bracket, and line ends of both kinds. TailleX=999
    // stands after the broken header and must not be found under Impression; 472 from the proper
    // section must be.
    writeIni("; comment line\r\n"
             "[System]\r\n"
             "Version=3.0\r\n"
             "this line is broken\r\n"
             "CDPath = D:\\ORVA \r\n"
             "HtmlDir=\r\n"
             "Lang=\"GB\"\r\n"
             "Version=9.9\r\n"
             "Long=" + kLong + "\r\n"
             "[Impression\r\n"
             "TailleX=999\r\n"
             "[impression]\n"
             "TailleX=472\n"
             "[System]\r\n"
             "DefIndexPage=second section\r\n");
    // A missing key, an unknown section and a key with no value all read as the same empty text,
    // so a caller of Read_Ini cannot tell them apart.
    const struct {
        const char *name;
        const char *section;
        const char *key;
        std::string value;
    } cases[] = {
        {"plain value", "System", "Version", "3.0"},
        {"names in other case, first occurrence wins", "SYSTEM", "version", "3.0"},
        {"blanks trimmed, backslash kept", "System", "CDPath", "D:\\ORVA"},
        {"key with nothing after equals", "System", "HtmlDir", ""},
        {"quotes stripped", "System", "Lang", "GB"},
        {"long value whole", "System", "Long", kLong},
        {"broken section header ignored, LF lines read", "Impression", "TailleX", "472"},
        {"missing key", "System", "VerifCD", ""},
        {"unknown section", "FR", "WAIT", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sub_Commun::Read_Ini(c.section, c.key), c.value);
    }
}

TEST_F(IniFixture, MissingFileReadsEmpty)
{
    EXPECT_EQ(sub_Commun::Read_Ini("System", "Version"), "");
    // Here the folder is missing as well as the file, and the result is still an empty text and
    // not an error.
    EXPECT_EQ(sub_Commun::Read_Ini_File("System", "Version", platform::textFromPath(m_winDir / "none" / "ORVA.INI")), "");
}

TEST_F(IniFixture, FolderInPlaceOfFileReadsEmptyAndRefusesWrites)
{
    // A folder that bears the file's name can be neither read nor written as a file, and the write
    // must not remove it to make room.
    fs::create_directories(iniPath());
    EXPECT_EQ(sub_Commun::Read_Ini("System", "Version"), "");
    // Write_Ini reports failure by 0 and success by any other value, so the tests compare with 0
    // only.
    EXPECT_EQ(sub_Commun::Write_Ini("System", "Lang", "FR"), 0);
    EXPECT_TRUE(fs::is_directory(iniPath()));
}

TEST_F(IniFixture, EmptyValueWrittenBackKeepsOtherLines)
{
    // TailleX exists with an empty value and must be filled in, while the file has no System
    // section, so the write of Lang has to add one.
    writeIni("; settings\r\n[Impression]\r\nTailleX=\r\nTailleY=558\r\n[FR]\r\nWAIT=Patience\r\n");
    ASSERT_EQ(sub_Commun::Read_Ini("Impression", "TailleX"), "");
    EXPECT_NE(sub_Commun::Write_Ini("Impression", "TailleX", "472"), 0);
    EXPECT_NE(sub_Commun::Write_Ini("System", "Lang", "FR"), 0);
    EXPECT_EQ(sub_Commun::Read_Ini("Impression", "TailleX"), "472");
    EXPECT_EQ(sub_Commun::Read_Ini("Impression", "TailleY"), "558");
    EXPECT_EQ(sub_Commun::Read_Ini("FR", "WAIT"), "Patience");
    EXPECT_EQ(sub_Commun::Read_Ini("System", "Lang"), "FR");
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the text still begins with the comment line.
    const std::string text = testsupport::readFile(iniPath());
    EXPECT_EQ(text.rfind("; settings\r\n", 0), 0u) << text;
}

TEST_F(IniFixture, WriteCreatesFileAndLongValueReadsWhole)
{
    EXPECT_NE(sub_Commun::Write_Ini("INFOPICA", "Adresse", kLong), 0);
    EXPECT_TRUE(fs::exists(iniPath()));
    // Section and key are asked for in another case than they were written in, and still match.
    EXPECT_EQ(sub_Commun::Read_Ini("infopica", "ADRESSE"), kLong);
}

TEST_F(IniFixture, WriteIntoUnwritableFolderReturnsZero)
{
    // A plain file stands where a parent folder would be needed, so the folder cannot be created
    // whatever rights the user running the test has.
    testsupport::writeFile(m_winDir / "plainfile", "x");
    setenv("ORVA_WINDIR", (m_winDir / "plainfile" / "win").c_str(), 1);
    EXPECT_EQ(sub_Commun::Write_Ini("System", "Lang", "FR"), 0);
    EXPECT_EQ(sub_Commun::Read_Ini("System", "Lang"), "");
}

TEST_F(IniFixture, ReadIniFileReadsTheNamedFile)
{
    const fs::path shipped = m_winDir / "prog" / "orva.ini";
    testsupport::writeFile(shipped, "[System]\r\nVersion=3.1\r\n");
    // The two files carry different versions, so a result of 3.1 proves that the named file was
    // read and not the one in the Windows directory.
    writeIni("[System]\r\nVersion=3.0\r\n");
    EXPECT_EQ(sub_Commun::Read_Ini_File("System", "Version", platform::textFromPath(shipped)), "3.1");
    // A backslash from settings is read as a folder separator; the name ignores case.
    const std::string windowsStyle = platform::textFromPath(m_winDir / "prog") + "\\ORVA.INI";
    EXPECT_EQ(sub_Commun::Read_Ini_File("System", "Version", windowsStyle), "3.1");
}

TEST(LangFromLangId, Mapping)
{
    // A language id is 1024 times the sublanguage plus the primary language. For German, primary
    // 7, the id 5 * 1024 + 7 = 5127 still gives DE, while 6 * 1024 + 7 = 6151 falls back to FR.
    // The other groups likewise end with the first id beyond their range; 0x0009 has sublanguage 0
    // and is not taken as English.
    const struct {
        int id;
        const char *code;
    } cases[] = {
        {1031, "DE"}, {2055, "DE"}, {3079, "DE"}, {4103, "DE"}, {5127, "DE"}, {6151, "FR"},
        {1033, "GB"}, {2057, "GB"}, {13321, "GB"}, {14345, "FR"},
        {1034, "ES"}, {3082, "ES"}, {20490, "ES"}, {21514, "FR"},
        {1040, "IT"}, {2064, "IT"}, {3088, "FR"},
        {1036, "FR"}, {3084, "FR"}, {1043, "FR"}, {0x0009, "FR"}, {0, "FR"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(sub_Commun::Lang_From_LangId(static_cast<std::uint16_t>(c.id)), c.code);
    }
}

TEST(GetDefaultLang, FromLocaleEnvironment)
{
    // LC_ALL overrides the other locale variables, so setting it alone decides the outcome
    // whatever the machine's own locale is.
    const char *old = std::getenv("LC_ALL");
    const std::string saved = old ? old : "";
    // Only the language part counts, with or without an encoding after it. Languages without a
    // code of their own, and the neutral C and POSIX locales, give FR.
    const struct {
        const char *locale;
        const char *code;
    } cases[] = {
        {"de_CH.UTF-8", "DE"}, {"en_GB.UTF-8", "GB"}, {"es_ES", "ES"},
        {"it_IT", "IT"},       {"fr_CA.UTF-8", "FR"}, {"nl_NL.UTF-8", "FR"},
        {"C", "FR"},           {"POSIX", "FR"},       {"C.UTF-8", "FR"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.locale);
        setenv("LC_ALL", c.locale, 1);
        EXPECT_EQ(sub_Commun::Get_Default_Lang(), c.code);
    }
    // The pointer tells an unset variable from one set to an empty text, so both are restored
    // exactly.
    if (old)
        setenv("LC_ALL", saved.c_str(), 1);
    else
        unsetenv("LC_ALL");
}

} // namespace
