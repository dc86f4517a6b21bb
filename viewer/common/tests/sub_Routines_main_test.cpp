/*
 * Runs the start procedure sub_Routines::Main, or its upgrade step alone, against temporary
 * folders that stand for the program folder, the Windows directory and a data disc. The fixture
 * directs the environment, the message box and the drives there; a test then writes the shipped
 * and installed ORVA.INI, starts, and compares the globals in sub_Declare with the file left in
 * the Windows directory. Main makes a work folder and notes it in sub_Declare.TempDir, so tests
 * that start several times delete it after each row and clear the field at the end.
 */
#include "sub_Routines_main.h"

#include "sub_Commun_exit.h"
#include "sub_Declare.h"
#include "zip_writer_support.h"

#include "fake_drives.h"
#include "fake_ui.h"
#include "files.h"
#include "folders.h"
#include "ini.h"
#include "test_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <stdexcept>

namespace fs = std::filesystem;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// Sets or unsets environment variables for its lifetime.
class ScopedEnv {
public:
    // Passing no value unsets the variable. The old value is saved at the first call for a name
    // and not again, so a loop that sets TEMP several times still gets the value from before the
    // test restored.
    void set(const std::string &name, const std::optional<std::string> &value)
    {
        if (!m_saved.contains(name)) {
            const char *old = std::getenv(name.c_str());
            m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
    // Runs when the fixture is destroyed, after TearDown and also after a failed assertion. A
    // variable that did not exist before is removed, not set to empty text.
    ~ScopedEnv()
    {
        for (const auto &[name, value] : m_saved)
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
    }

private:
    std::map<std::string, std::optional<std::string>> m_saved;
};

// A program folder with its shipped ORVA.INI and local.zip, an empty Windows
// directory and a disc holding the data under ORVA/DATA.
class StartProcedure : public ::testing::Test {
protected:
    void SetUp() override
    {
        orva::resetDeclare();
        root = testsupport::freshDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        program = root / "program";
        windir = root / "windir";
        disc = root / "disc";
        fs::create_directories(program);
        fs::create_directories(root / "temp");
        platform::setProgramDir(program);
        env.set("ORVA_WINDIR", windir.string());
        env.set("TEMP", (root / "temp").string());
        env.set("TMP", std::nullopt);
        // The shipped file names no Lang; with this German locale the first start settles on DE.
        env.set("LC_ALL", "de_DE.UTF-8");
        writeFile(disc / "ORVA/DATA/ORVA_ALL.MDB", "db");
        testsupport::writeZip(program / "local.zip", {{"HtDocs/Cat_all.htm", "cat"}, {"HtDocs/Index.htm", "i"}});
        shipIni("[System]\r\nVersion=3.0.3\r\nCDPath=%EXEPATH%\\..\\disc\r\nHtmlDir=ORVA\\DATA\r\n"
                "DefIndexPage=\r\n[DE]\r\nWAIT=Bitte warten\r\n");
        // Takes the place of the real window and counts the calls. It holds a pointer to this
        // fixture, so TearDown has to clear it before the fixture goes away.
        sub_Routines::Show_Main_Window = [this] { ++windowsShown; };
        sub_Routines::VerifCD = true;
    }
    // The work folder is removed before resetDeclare, which would lose its path. The removal
    // reports into ec, so a failure there does not throw. Edition and the window callback live
    // outside sub_Declare and are put back separately.
    void TearDown() override
    {
        std::error_code ec;
        if (!sub_Declare.TempDir.empty())
            fs::remove_all(platform::pathFromText(sub_Declare.TempDir), ec);
        sub_Routines::Show_Main_Window = nullptr;
        sub_Routines::Set_Edition(sub_Routines::Edition::XP);
        sub_Commun::Set_Own_Work_Folder({});
        platform::setProgramDir({});
        orva::resetDeclare();
    }

    // Leaves the shipped file read-only, so an installed copy that merely took over its mode would
    // fail the owner_write checks. For the same reason a second call must add write permission
    // before it can replace the text.
    void shipIni(const std::string &text)
    {
        const fs::path file = program / "ORVA.INI";
        if (fs::exists(file))
            fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
        writeFile(file, text);
        fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }
    void installIni(const std::string &text) { writeFile(windir / "ORVA.INI", text); }
    std::string installed(const std::string &section, const std::string &key, const std::string &missing = "<none>")
    {
        return platform::readProfileString(windir / "ORVA.INI", section, key, missing);
    }

    ScopedEnv env;
    testsupport::ScopedFakeUi ui;
    testsupport::ScopedFakeDrives drives;
    fs::path root, program, windir, disc;
    int windowsShown = 0;
};

TEST_F(StartProcedure, WorkFolderIsAPrivateFolderUnderTempElseTmpElseTmpRoot)
{
    writeFile(root / "plainfile", "x");
    struct Case {
        const char *name;
        std::optional<std::string> TEMP;
        std::optional<std::string> TMP;
        fs::path expectedBase;
    };
    // TEMP is taken with %EXEPATH% replaced and is created when missing. A network path, a
    // relative path or one that cannot be created moves the choice on to TMP, and then to /tmp. In
    // TMP the text %EXEPATH% is not replaced, so the same "%EXEPATH%/work" that works in TEMP ends
    // at /tmp.
    const std::vector<Case> cases = {
        {"Temp", (root / "temp").string(), (root / "tmp").string(), root / "temp"},
        {"TempCreatedWhenMissing", (root / "new/temp").string(), std::nullopt, root / "new/temp"},
        {"ExePathInTemp", "%EXEPATH%/work", std::nullopt, program / "work"},
        {"TmpWhenTempUnset", std::nullopt, (root / "tmp").string(), root / "tmp"},
        {"TmpWhenTempIsNetworkPath", "\\\\server\\share", (root / "tmp").string(), root / "tmp"},
        {"TmpWhenTempIsRelative", "temp", (root / "tmp").string(), root / "tmp"},
        {"TmpWhenTempCannotHoldAFolder", (root / "plainfile/x").string(), (root / "tmp").string(), root / "tmp"},
        {"NoExePathInTmp", std::nullopt, "%EXEPATH%/work", "/tmp"},
        {"SlashTmpWhenNeitherIsUsable", "//server/share", "", "/tmp"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        env.set("TEMP", c.TEMP);
        env.set("TMP", c.TMP);
        sub_Routines::Main();

        const fs::path work = platform::pathFromText(sub_Declare.TempDir);
        // Both sides are made canonical because a base such as /tmp may itself be a link.
        EXPECT_EQ(fs::canonical(work.parent_path()), fs::canonical(c.expectedBase));
        EXPECT_EQ(fs::status(work).permissions() & fs::perms::all, fs::perms::owner_all);
        fs::remove_all(work);
    }
    sub_Declare.TempDir.clear();
}

TEST_F(StartProcedure, FirstStartInstallsTheSettingsAndWritesTheDefaultsBack)
{
    ASSERT_FALSE(fs::exists(windir / "ORVA.INI"));
    sub_Routines::Main();

    ASSERT_TRUE(fs::exists(windir / "ORVA.INI"));
    EXPECT_TRUE((fs::status(windir / "ORVA.INI").permissions() & fs::perms::owner_write) != fs::perms::none);
    EXPECT_EQ(installed("Impression", "TailleX"), "472");
    EXPECT_EQ(installed("Impression", "TailleY"), "558");
    // The shipped file has this entry with an empty value, so empty counts as missing: the default
    // is used and written back.
    EXPECT_EQ(installed("System", "DefIndexPage"), "index.html");
    EXPECT_EQ(installed("System", "Lang"), "DE");
    EXPECT_EQ(installed("DE", "ERRMDBVERSION"), "<none>");
    EXPECT_EQ(installed("System", "HtmlDir_Local"), platform::textFromPath(program) + "/HtDocs");
    EXPECT_EQ(readFile(program / "HtDocs/Cat_all.htm"), "cat");

    EXPECT_EQ(sub_Declare.IniName, "ORVA.INI");
    EXPECT_EQ(sub_Declare.TailleX, "472");
    EXPECT_EQ(sub_Declare.TailleY, "558");
    EXPECT_EQ(sub_Declare.Version, "3.0.3");
    EXPECT_EQ(sub_Declare.DefIndexPage, "index.html");
    EXPECT_EQ(sub_Declare.Lang, "DE");
    // The literal is split after \xE9 because the next letter, "e", is a hexadecimal digit and
    // would otherwise be read as part of the escape.
    EXPECT_EQ(sub_Declare.ERRMDBVERSION, "Les donn\xE9" "es sont obsol\xE8tes");
    EXPECT_EQ(sub_Declare.WAIT, "Bitte warten");
    EXPECT_TRUE(sub_Routines::VerifCD);
    // "%EXEPATH%\..\disc" read whole and normal.
    const std::string cdPath = platform::textFromPath(root) + "/disc";
    EXPECT_EQ(sub_Declare.CDPath, cdPath);
    EXPECT_EQ(sub_Declare.HtmlDir, cdPath + "/ORVA/DATA");
    EXPECT_EQ(sub_Declare.Position.LangDir, sub_Declare.HtmlDir);
    EXPECT_EQ(sub_Declare.DrawingsDir, cdPath + "/ORVA/DATA/Dessins");
    EXPECT_EQ(sub_Declare.HtmlDir_Local, platform::textFromPath(program) + "/HtDocs");
    EXPECT_EQ(sub_Declare.PicageLast, -1);
    EXPECT_EQ(windowsShown, 1);
    // Main turns an exception into a message box instead of passing it on, so a failed start would
    // go unnoticed without this check.
    EXPECT_TRUE(ui.messageBox.shown.empty());
}

TEST_F(StartProcedure, DefaultsOfVersionAndTheLanguageTextsStayInMemory)
{
    // Neither file has a Version, so nothing is upgraded unless one is written.
    shipIni("[System]\r\nHtmlDir=ORVA/DATA\r\n");
    installIni("[System]\r\nCDPath=" + platform::textFromPath(disc) + "\r\nHtmlDir=ORVA/DATA\r\nLang=IT\r\n"
               "[INFOPICA]\r\nNom=Client\r\n");
    sub_Routines::Main();

    EXPECT_EQ(sub_Declare.Version, "3.0");
    EXPECT_EQ(sub_Declare.Lang, "IT");
    EXPECT_EQ(sub_Declare.ERRMDBVERSION, "Les donn\xE9" "es sont obsol\xE8tes");
    EXPECT_EQ(sub_Declare.WAIT, "Travail en cours... Veuillez patienter.");
    EXPECT_EQ(installed("System", "Version"), "<none>");
    EXPECT_EQ(installed("IT", "WAIT"), "<none>");
    EXPECT_EQ(installed("IT", "ERRMDBVERSION"), "<none>");
    // An upgrade would have dropped this section, as the upgrade test below shows; its survival
    // proves that the installed file was not replaced.
    EXPECT_EQ(installed("INFOPICA", "Nom"), "Client");
}

TEST_F(StartProcedure, LocalPagesUnpackedOnlyWhenTheirFolderLacksCatAll)
{
    writeFile(root / "local/Cat_all.htm", "mine");
    fs::create_directories(root / "nocat");
    struct Case {
        const char *name;
        std::string setting;
        std::string expected;
        bool unpacked;
    };
    const std::string prog = platform::textFromPath(program);
    // A folder counts as installed when it holds Cat_all.htm, and the path is matched without
    // regard to case: the files lie in "local" while the setting says "LOCAL". Otherwise local.zip
    // is unpacked into the program folder's HtDocs.
    const std::vector<Case> cases = {
        {"Installed", platform::textFromPath(root / "local"), platform::textFromPath(root / "local"), false},
        {"CatAllInOtherCase", platform::textFromPath(root / "LOCAL"), platform::textFromPath(root / "LOCAL"), false},
        {"ExePathReplacedAndMadeNormal", "%EXEPATH%\\..\\.\\local\\", platform::textFromPath(root) + "/local", false},
        {"FolderWithoutCatAll", platform::textFromPath(root / "nocat"), prog + "/HtDocs", true},
        {"Empty", "", prog + "/HtDocs", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Removes pages unpacked by an earlier row, so that the check for Cat_all.htm tells what
        // this start did.
        fs::remove_all(program / "HtDocs");
        installIni("[System]\r\nVersion=3.0.3\r\nCDPath=" + platform::textFromPath(disc) + "\r\nHtmlDir=ORVA/DATA\r\nHtmlDir_Local=" +
                   c.setting + "\r\n");
        sub_Routines::Main();
        EXPECT_EQ(sub_Declare.HtmlDir_Local, c.expected);
        // A setting that works stays in the file as it was written, %EXEPATH% and backslashes
        // included, though the value in memory is replaced and made normal. After unpacking, the
        // new folder is written.
        EXPECT_EQ(installed("System", "HtmlDir_Local"), c.unpacked ? c.expected : c.setting);
        EXPECT_EQ(fs::exists(program / "HtDocs/Cat_all.htm"), c.unpacked);
        fs::remove_all(platform::pathFromText(sub_Declare.TempDir));
    }
    sub_Declare.TempDir.clear();
}

TEST_F(StartProcedure, DataSearchedOnTheDiscDrivesOnlyWithTheChecksOn)
{
    writeFile(root / "cdrom/ORVA/DATA/ORVA_ALL.MDB", "db");
    drives.probe.mounts = {root / "cdrom"};
    const std::string cdrom = platform::textFromPath(root / "cdrom");
    struct Case {
        const char *name;
        std::string system;
        std::string CDPath;
        std::string written;
    };
    // The search replaces an empty CDPath or one without ORVA_ALL.MDB, and the folder found is
    // written to the file. With the checks off, CDPath is used as it stands, even when empty:
    // HtmlDir then becomes "/ORVA/DATA" and no CDPath entry is written.
    const std::vector<Case> cases = {
        {"EmptyCDPathSearched", "", cdrom, cdrom},
        {"CDPathWithoutDataSearched", "CDPath=" + platform::textFromPath(root / "nodata") + "\r\n", cdrom, cdrom},
        {"CDPathWithDataKept", "CDPath=" + platform::textFromPath(disc) + "\r\n", platform::textFromPath(disc), platform::textFromPath(disc)},
        {"ChecksOffNoSearch", "VerifCD=no\r\n", "", "<none>"},
        {"ChecksOffLowerCaseN", "VerifCD=n\r\nCDPath=" + platform::textFromPath(root / "nodata") + "\r\n",
         platform::textFromPath(root / "nodata"), platform::textFromPath(root / "nodata")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The row's own lines come last and so fall into the [System] section.
        installIni("[System]\r\nVersion=3.0.3\r\nHtmlDir=ORVA\\DATA\r\n" + c.system);
        sub_Routines::Main();
        EXPECT_EQ(sub_Declare.CDPath, c.CDPath);
        EXPECT_EQ(sub_Declare.HtmlDir, c.CDPath + "/ORVA/DATA");
        EXPECT_EQ(installed("System", "CDPath"), c.written);
        fs::remove_all(platform::pathFromText(sub_Declare.TempDir));
    }
    sub_Declare.TempDir.clear();
}

TEST_F(StartProcedure, UpgradeTakesTheShippedFileAndKeepsTheUsersSettings)
{
    installIni("[System]\r\nVersion=3.0.2\r\nVerifCD=no\r\nCDPath=" + platform::textFromPath(disc) +
               "\r\nHtmlDir=ORVA/DATA\r\nHtmlDir_Local=%EXEPATH%/HtDocs\r\nDefIndexPage=old.html\r\nLang=IT\r\n"
               "[Impression]\r\nTailleX=500\r\nTailleY=600\r\n[INFOPICA]\r\nNom=Client\r\n");
    writeFile(program / "HtDocs/Cat_all.htm", "cat");
    shipIni("[System]\r\nVersion=3.0.3\r\nHtmlDir=ORVA/DATA\r\nDefIndexPage=new.html\r\n[IT]\r\nWAIT=Attendere\r\n");

    sub_Routines::Main();

    // The shipped text replaces the installed one, then the values this user had are written into
    // it: VerifCD as "N" for "no", HtmlDir_Local with %EXEPATH% replaced, the language and the
    // print sizes. DefIndexPage and the language texts come from the shipped file, and a section
    // it lacks is gone.
    EXPECT_EQ(installed("System", "Version"), "3.0.3");
    EXPECT_EQ(installed("System", "VerifCD"), "N");
    EXPECT_EQ(installed("System", "CDPath"), platform::textFromPath(disc));
    EXPECT_EQ(installed("System", "HtmlDir_Local"), platform::textFromPath(program) + "/HtDocs");
    EXPECT_EQ(installed("System", "Lang"), "IT");
    EXPECT_EQ(installed("Impression", "TailleX"), "500");
    EXPECT_EQ(installed("Impression", "TailleY"), "600");
    EXPECT_EQ(installed("System", "DefIndexPage"), "new.html");
    EXPECT_EQ(installed("IT", "WAIT"), "Attendere");
    EXPECT_EQ(installed("INFOPICA", "Nom"), "<none>");
    EXPECT_TRUE((fs::status(windir / "ORVA.INI").permissions() & fs::perms::owner_write) != fs::perms::none);
    // The running process keeps what it read from the old file.
    EXPECT_EQ(sub_Declare.DefIndexPage, "old.html");
    EXPECT_EQ(sub_Declare.Version, "3.0.2");
    EXPECT_EQ(windowsShown, 1);
}

// The Windows directory's ORVA.INI is another name of a file elsewhere (a
// link, or a second hard link), while the shipped file cannot be copied (a
// folder stands in its place) or can: the file elsewhere keeps its content
// and its mode through the start, whatever the start writes.
TEST_F(StartProcedure, FileElsewhereNeverMadeWritableNorWrittenThrough)
{
    const struct {
        const char *name;
        bool hardLink;
        bool shippedIsFolder;
        fs::perms mode;
        bool settingsKept; // the Windows directory then holds the settings
    } rows[] = {
        {"LinkToAReadOnlyFile", false, true, fs::perms::owner_read | fs::perms::group_read, false},
        {"LinkToAWritableFile", false, true, fs::perms::owner_read | fs::perms::owner_write, true},
        {"HardLinkUpgraded", true, false, fs::perms::owner_read | fs::perms::group_read, true},
    };
    // Version 2.0 differs from the shipped 3.0.3, so the start has a reason to replace this file.
    const std::string text = "[System]\r\nVersion=2.0\r\nVerifCD=N\r\nLang=FR\r\n";
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(windir);
        fs::create_directories(windir);
        // Lies under the same root as windir, since a hard link cannot cross file systems. The
        // row's name keeps the outside files apart.
        const fs::path outside = root / "outside" / row.name / "ORVA.INI";
        writeFile(outside, text);
        fs::permissions(outside, row.mode);
        if (row.hardLink)
            fs::create_hard_link(outside, windir / "ORVA.INI");
        else
            fs::create_symlink(outside, windir / "ORVA.INI");
        fs::remove_all(program / "ORVA.INI");
        // A folder with content stands where the shipped file should be, so there is nothing to
        // copy and the start must go on with the installed settings.
        if (row.shippedIsFolder)
            fs::create_directories(program / "ORVA.INI" / "x");
        else
            shipIni("[System]\r\nVersion=3.0.3\r\n");

        sub_Routines::Main();

        EXPECT_EQ(readFile(outside), text);
        // A hard link shares mode as well as content with its other name, so making the installed
        // name writable in place would show here.
        EXPECT_EQ(fs::status(outside).permissions() & fs::perms::all, row.mode);
        // The name in the Windows directory must now be a file of its own: it has received the
        // default print size, while the text outside is unchanged.
        if (row.settingsKept) {
            EXPECT_FALSE(fs::is_symlink(windir / "ORVA.INI"));
            EXPECT_EQ(installed("Impression", "TailleX"), "472");
        }
        fs::remove_all(platform::pathFromText(sub_Declare.TempDir));
    }
    sub_Declare.TempDir.clear();
}

TEST_F(StartProcedure, UpgradeDeletesThePickingFileOnlyWhenTheVersionDiffers)
{
    const fs::path work = testsupport::freshDir("UpgradeWork");
    // Upgrade_Ini is called without Main, so the globals it works from are set by hand first.
    sub_Declare.TempDir = platform::textFromPath(work);
    sub_Declare.IniName = "ORVA.INI";
    sub_Declare.Lang = "GB";
    for (const char *version : {"3.0.3", "3.0.2"}) {
        SCOPED_TRACE(std::string("installed version ") + version);
        writeFile(work / "orva.pic", "list");
        installIni(std::string("[System]\r\nVersion=") + version + "\r\nLang=FR\r\n");
        sub_Routines::Upgrade_Ini();
        const bool differs = std::string(version) != "3.0.3";
        EXPECT_EQ(fs::exists(work / "orva.pic"), !differs);
        EXPECT_EQ(installed("System", "Version"), "3.0.3");
        // After an upgrade the language comes from sub_Declare, GB, and not from the FR in the old
        // file. With equal versions the file keeps its FR.
        EXPECT_EQ(installed("System", "Lang"), differs ? "GB" : "FR");
    }
    sub_Declare.TempDir.clear();
}

TEST_F(StartProcedure, FailureShowsErreurWithTheEditionsTitle)
{
    for (auto [edition, title] : {std::pair{sub_Routines::Edition::XP, "ORVA_XP"},
                                  std::pair{sub_Routines::Edition::VoVU, "ORVA_VoVU"}}) {
        SCOPED_TRACE(title);
        ui.messageBox.shown.clear();
        sub_Routines::Set_Edition(edition);
        // Throws from the window callback, after the work folder has been made; Main must catch
        // the exception, and the folder is still there to delete.
        sub_Routines::Show_Main_Window = [] { throw std::runtime_error("boom"); };
        sub_Routines::Main();
        ASSERT_EQ(ui.messageBox.shown.size(), 1u);
        EXPECT_EQ(ui.messageBox.shown[0].text, "Erreur : \rboom");
        EXPECT_EQ(ui.messageBox.shown[0].icon, platform::MessageIcon::Critical);
        EXPECT_EQ(ui.messageBox.shown[0].buttons, platform::MessageButtons::Ok);
        EXPECT_EQ(ui.messageBox.shown[0].title, title);
        fs::remove_all(platform::pathFromText(sub_Declare.TempDir));
    }
    sub_Declare.TempDir.clear();
}

} // namespace
