/*
 * Runs the opening of the common, language and work databases on real files in a folder of the
 * test's own. Message boxes are recorded by a fake UI, and the end of the program arrives as a
 * ProcessEnded exception, so a test can look at the boxes, the exit codes and sub_Declare
 * afterwards. The cases cover the version check, missing, empty and damaged files, the copying of
 * the work database, and the conversion of Jet files.
 */
#include "Sub_Bdd.h"
#include "files.h"

#include "fake_end.h"
#include "fake_ui.h"
#include "folders.h"
#include "jet.h"
#include "jet_fixture.h"
#include "sqlite_fixture.h"
#include "sub_Declare.h"
#include "sub_Routines_main.h"
#include "test_paths.h"

#include <gtest/gtest.h>

#include <optional>

using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageIcon;
using testsupport::ProcessEnded;

namespace {

// Lays out three places under root: "disc" for the catalogue data, "work" for the private work
// folder and "prog" for the program folder. Settings that Main would normally read are put
// straight into sub_Declare. SetUp itself creates only the work folder, so a test that makes no
// database starts with the files missing.
class OpenDbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        orva::resetDeclare();
        // Named after the running test, so tests do not find each other's files.
        root = testsupport::freshDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        sub_Declare.HtmlDir = platform::textFromPath(root) + "/disc";
        sub_Declare.TempDir = platform::textFromPath(root) + "/work";
        std::filesystem::create_directories(platform::pathFromText(sub_Declare.TempDir));
        sub_Declare.Version = "3.0";
        sub_Declare.ERRMDBVERSION = "OBSOLETE";
        sub_Declare.Position.Language = "FR";
        platform::setProgramDir(root / "prog");
    }
    void TearDown() override
    {
        // The program folder and sub_Declare outlive the fixture, so both are put back for the
        // tests that follow.
        platform::setProgramDir({});
        orva::resetDeclare();
    }

    std::string allPath() const { return sub_Declare.HtmlDir + "/ORVA_ALL.MDB"; }

    void makeAll(const std::vector<std::string> &statements) { testsupport::makeDatabase(platform::pathFromText(allPath()), statements); }
    void makeAllWithVersion(const std::string &version)
    {
        // The version is pasted between single quotes, so it must not contain one.
        makeAll({"CREATE TABLE T_SYS (VERSION TEXT)", "INSERT INTO T_SYS VALUES ('" + version + "')"});
    }
    // Puts the language database where Language "FR" leads, and the work database into the program
    // folder, from where the opening copies it to the work folder. The price 1 in T_PRPX lets a
    // test tell a fresh copy from a changed one.
    void makeLangAndWork()
    {
        testsupport::makeDatabase(platform::pathFromText(sub_Declare.HtmlDir + "/FR/ORVA_FR.MDB"),
                                  {"CREATE TABLE T_SMOD (SMOD TEXT, DECOUP TEXT)"});
        testsupport::makeDatabase(root / "prog" / "ORVA_WORK.MDB",
                                  {"CREATE TABLE T_PRPX (NUMPR TEXT, PX_HT REAL, PX_TTC REAL)",
                                   "INSERT INTO T_PRPX VALUES ('P1', 1, 2)"});
    }

    std::filesystem::path root;
    // Members of the fixture exist before SetUp and until after TearDown, so the fakes cover both.
    testsupport::ScopedFakeUi ui;
    testsupport::EndRecorder ends;
};

} // namespace

TEST_F(OpenDbTest, VersionCheckWarnsOnlyWhenTheVersionIsNotAccepted)
{
    struct Case {
        const char *name;
        std::vector<std::string> sys; // statements making T_SYS
        const char *setting;          // [System] Version
        std::optional<std::string> warning;
    };
    const std::string create = "CREATE TABLE T_SYS (VERSION TEXT, OTHER TEXT)";
    // The first three cases pass with the setting "2.0": a version equal to 3 as a number is
    // accepted whatever the list says, and the column is found by position, not by name. Otherwise
    // the setting is a list cut at its commas, compared exactly: "3.0, 3.1" holds " 3.1" with its
    // blank, which is not "3.1". A null or missing version leaves the CD line empty; a missing
    // table drops both version lines.
    const Case cases[] = {
        {"ProgramVersionByValue", {create, "INSERT INTO T_SYS VALUES ('3', 'x')"}, "2.0", std::nullopt},
        {"ProgramVersionWithZeros", {create, "INSERT INTO T_SYS VALUES ('3.00', 'x')"}, "2.0", std::nullopt},
        {"NumberColumn", {"CREATE TABLE T_SYS (V REAL)", "INSERT INTO T_SYS VALUES (3.0)"}, "2.0", std::nullopt},
        {"ListedAfterComma", {create, "INSERT INTO T_SYS VALUES ('3.1', 'x')"}, "3.0,3.1", std::nullopt},
        {"BlankAfterCommaIsPartOfItem",
         {create, "INSERT INTO T_SYS VALUES ('3.1', 'x')"},
         "3.0, 3.1",
         "OBSOLETE\rORVA = 3.0, 3.1\rCD   = 3.1"},
        {"ListIsCaseExact", {create, "INSERT INTO T_SYS VALUES ('v3a', 'x')"}, "V3A", "OBSOLETE\rORVA = V3A\rCD   = v3a"},
        {"OldVersion", {create, "INSERT INTO T_SYS VALUES ('2.5', 'x')"}, "3.0", "OBSOLETE\rORVA = 3.0\rCD   = 2.5"},
        {"FirstRowCounts",
         {create, "INSERT INTO T_SYS VALUES ('2.5', 'x')", "INSERT INTO T_SYS VALUES ('3.0', 'x')"},
         "3.0",
         "OBSOLETE\rORVA = 3.0\rCD   = 2.5"},
        {"NullVersion", {create, "INSERT INTO T_SYS VALUES (NULL, 'x')"}, "3.0", "OBSOLETE\rORVA = 3.0\rCD   = "},
        {"EmptyTable", {create}, "3.0", "OBSOLETE\rORVA = 3.0\rCD   = "},
        {"NoTable", {"CREATE TABLE T_LIB (X TEXT)"}, "3.0", "OBSOLETE"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // An empty T_SYS keeps the version read before, so without this a case would start from
        // the version of the case ahead of it.
        sub_Declare.DataVersion.clear();
        sub_Declare.Version = c.setting;
        makeAll(c.sys);
        ui.messageBox.shown.clear();
        Sub_Bdd::Check_Db_Version(allPath());
        if (!c.warning) {
            EXPECT_TRUE(ui.messageBox.shown.empty());
            continue;
        }
        // ASSERT rather than EXPECT, because the next line reads element 0.
        ASSERT_EQ(ui.messageBox.shown.size(), 1u);
        const auto &box = ui.messageBox.shown[0];
        EXPECT_EQ(box.text, *c.warning);
        EXPECT_EQ(box.buttons, MessageButtons::OkCancel);
        EXPECT_EQ(box.icon, MessageIcon::Exclamation);
        EXPECT_FALSE(box.title.empty());
    }
    // The check alone does not end the program while the box is not answered with Cancel.
    EXPECT_TRUE(ends.codes.empty());
}

TEST_F(OpenDbTest, EmptyVersionTableKeepsTheVersionReadBefore)
{
    // "3.0" is an accepted version, so the silence below shows that the kept value is the one
    // judged.
    sub_Declare.DataVersion = "3.0";
    makeAll({"CREATE TABLE T_SYS (VERSION TEXT)"});
    Sub_Bdd::Check_Db_Version(allPath());
    EXPECT_EQ(sub_Declare.DataVersion, "3.0");
    EXPECT_TRUE(ui.messageBox.shown.empty());
}

TEST_F(OpenDbTest, CancelOfTheWarningEndsTheProgram)
{
    // "1.0" is neither in the setting "3.0" nor equal to 3, so the warning has to come.
    makeAllWithVersion("1.0");
    ui.messageBox.setNextAnswer(MessageAnswer::Cancel);
    EXPECT_THROW(Sub_Bdd::Open_DB_All(), ProcessEnded);
    // Cancel is a normal end with code 0, and it comes before DbAll is set.
    EXPECT_EQ(ends.codes, std::vector<int>{0});
    EXPECT_EQ(sub_Declare.DbAll, nullptr);
}

TEST_F(OpenDbTest, OkOfTheWarningOpensTheDataAnyway)
{
    makeAllWithVersion("1.0");
    // No answer is set here; the fake's own answer lets the opening go on.
    Sub_Bdd::Open_DB_All();
    ASSERT_NE(sub_Declare.DbAll, nullptr);
    EXPECT_TRUE(sub_Declare.DbAll->isOpen());
    EXPECT_EQ(sub_Declare.DataVersion, "1.0");
    EXPECT_EQ(ui.messageBox.shown.size(), 1u);
    // Opened read-only.
    EXPECT_THROW(sub_Declare.DbAll->execute("DELETE FROM T_SYS"), platform::DbError);
}

TEST_F(OpenDbTest, MissingCommonDatabaseEndsWithTheErrorMessage)
{
    // No database has been made, so the opening has nothing to find.
    EXPECT_THROW(Sub_Bdd::Open_DB_All(), ProcessEnded);
    ASSERT_EQ(ui.messageBox.shown.size(), 1u); // the version check stays silent
    const auto &box = ui.messageBox.shown[0];
    // rfind with position 0 tests the beginning only; the rest of the message comes from the
    // failure itself.
    EXPECT_EQ(box.text.rfind("ERREUR : \r", 0), 0u);
    EXPECT_NE(box.text.find("ORVA_ALL.MDB"), std::string::npos);
    EXPECT_EQ(box.buttons, MessageButtons::Ok);
    EXPECT_EQ(box.icon, MessageIcon::None);
    EXPECT_EQ(box.title, sub_Routines::App_Title());
    EXPECT_EQ(ends.codes.size(), 1u);
}

TEST_F(OpenDbTest, FileThatIsNoDatabaseWarnsThenEnds)
{
    // Garbage and zero bytes have to fail alike.
    const struct {
        const char *name;
        std::string bytes;
    } cases[] = {{"not a database", std::string(2048, 'x')}, {"empty file", ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ui.messageBox.shown.clear();
        testsupport::writeFile(platform::pathFromText(allPath()), c.bytes);
        EXPECT_THROW(Sub_Bdd::Open_DB_All(), ProcessEnded);
        ASSERT_EQ(ui.messageBox.shown.size(), 2u);
        EXPECT_EQ(ui.messageBox.shown[0].buttons, MessageButtons::OkCancel);
        EXPECT_NE(ui.messageBox.shown[0].text.find(allPath()), std::string::npos);
        // A file that cannot be read is reported with its own failure text, not as obsolete data.
        EXPECT_EQ(ui.messageBox.shown[0].text.find("OBSOLETE"), std::string::npos);
        // The box that ends the program repeats the warning's text behind the prefix, so both
        // steps met the same failure.
        EXPECT_EQ(ui.messageBox.shown[1].text, "ERREUR : \r" + ui.messageBox.shown[0].text);
    }
}

TEST_F(OpenDbTest, EmptyLanguageOrWorkDatabaseEndsNamingIt)
{
    // The work case empties the file in the program folder, but the message has to name the copy
    // in the work folder, since that is the file being opened. The icon tells the two failures
    // apart as well.
    const struct {
        const char *name;
        std::filesystem::path emptied;
        std::string named;
        MessageIcon icon;
    } cases[] = {
        {"language", root / "disc" / "FR" / "ORVA_FR.MDB", sub_Declare.HtmlDir + "/FR/ORVA_FR.MDB", MessageIcon::None},
        {"work", root / "prog" / "ORVA_WORK.MDB", sub_Declare.TempDir + "/ORVA_WORK.MDB", MessageIcon::Critical},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ui.messageBox.shown.clear();
        // Rebuilds both databases on each pass, so that only the file emptied next is bad.
        makeLangAndWork();
        testsupport::writeFile(c.emptied, "");
        EXPECT_THROW(Sub_Bdd::Open_DB_Lang(), ProcessEnded);
        ASSERT_FALSE(ui.messageBox.shown.empty());
        const auto &box = ui.messageBox.shown.back();
        // The literal is split after \xE9 because the "e" that follows is a hex digit and would be
        // read as part of the escape.
        EXPECT_EQ(box.text, "ERREUR : \r'" + c.named + "' n'est pas une base de donn\xE9" "es du catalogue.");
        EXPECT_EQ(box.icon, c.icon);
    }
}

TEST_F(OpenDbTest, LanguageOpeningCopiesAndOpensTheWorkDatabase)
{
    makeLangAndWork();
    // An earlier run's copy is replaced.
    testsupport::makeDatabase(platform::pathFromText(sub_Declare.TempDir + "/ORVA_WORK.MDB"), {"CREATE TABLE OLD (X TEXT)"});
    Sub_Bdd::Open_DB_Lang();
    ASSERT_NE(sub_Declare.DbLang, nullptr);
    ASSERT_NE(sub_Declare.DbWork, nullptr);
    EXPECT_TRUE(ui.messageBox.shown.empty());
    // Shows that the copy is writable, and leaves a changed price that the second opening below
    // has to undo.
    EXPECT_EQ(sub_Declare.DbWork->execute("UPDATE T_PRPX SET PX_HT = 5"), 1);
    EXPECT_THROW(sub_Declare.DbWork->openRecordset("SELECT * FROM OLD"), platform::DbError);

    // Reopening closes the old handles first and takes a fresh copy.
    auto oldWork = sub_Declare.DbWork;
    // Own references to the old databases, so that they can still be asked after sub_Declare has
    // moved on to new ones.
    auto oldLang = sub_Declare.DbLang;
    Sub_Bdd::Open_DB_Lang();
    EXPECT_FALSE(oldWork->isOpen());
    EXPECT_FALSE(oldLang->isOpen());
    auto price = sub_Declare.DbWork->openRecordset("SELECT PX_HT FROM T_PRPX");
    // The price is 1 again, not 5: the update went into the copy and the file in the program
    // folder kept its value.
    EXPECT_EQ(price->field(0), platform::DbValue(1.0));
}

TEST_F(OpenDbTest, FailedWorkCopyWarnsAndOpensTheEarlierCopy)
{
    makeLangAndWork();
    // With the source gone the copy fails, while the earlier copy made next is still there to be
    // opened.
    std::filesystem::remove(root / "prog" / "ORVA_WORK.MDB");
    testsupport::makeDatabase(platform::pathFromText(sub_Declare.TempDir + "/ORVA_WORK.MDB"), {"CREATE TABLE T_PRPX (NUMPR TEXT)"});
    Sub_Bdd::Open_DB_Lang();
    ASSERT_EQ(ui.messageBox.shown.size(), 1u);
    const auto &box = ui.messageBox.shown[0];
    // LastErrText is read after the opening, so the box has to show the very text that was
    // recorded.
    EXPECT_EQ(box.text, "Erreur sur copie de 'ORVA_WORK.MDB'\r vers '" + sub_Declare.TempDir + "'\r" +
                            sub_Declare.LastErrText + "\r\rVeuillez quitter l'application et la relancer.");
    EXPECT_FALSE(sub_Declare.LastErrText.empty());
    EXPECT_EQ(box.icon, MessageIcon::Exclamation);
    EXPECT_EQ(box.buttons, MessageButtons::Ok);
    ASSERT_NE(sub_Declare.DbWork, nullptr);
    EXPECT_TRUE(sub_Declare.DbWork->isOpen());
    // A failed copy alone is only a warning; the program goes on with the earlier file.
    EXPECT_TRUE(ends.codes.empty());
}

TEST_F(OpenDbTest, NoWorkCopyAtAllEndsTitledWithItsPath)
{
    makeLangAndWork();
    // Unlike the test above, no earlier copy exists, so the failed copy is followed by a failed
    // opening.
    std::filesystem::remove(root / "prog" / "ORVA_WORK.MDB");
    EXPECT_THROW(Sub_Bdd::Open_DB_Lang(), ProcessEnded);
    // The first box is the copy warning, the second the failure that ends the program.
    ASSERT_EQ(ui.messageBox.shown.size(), 2u);
    const auto &box = ui.messageBox.shown[1];
    EXPECT_EQ(box.text.rfind("ERREUR : \r", 0), 0u);
    EXPECT_EQ(box.icon, MessageIcon::Critical);
    EXPECT_EQ(box.title, sub_Declare.TempDir + "/ORVA_WORK.MDB");
}

TEST_F(OpenDbTest, MissingLanguageDatabaseEnds)
{
    makeLangAndWork();
    // Language chooses the file name, and no database was made for "DE".
    sub_Declare.Position.Language = "DE";
    EXPECT_THROW(Sub_Bdd::Open_DB_Lang(), ProcessEnded);
    ASSERT_EQ(ui.messageBox.shown.size(), 1u);
    EXPECT_NE(ui.messageBox.shown[0].text.find("ORVA_DE.MDB"), std::string::npos);
    // The language database comes first; when it fails, the work database is not opened.
    EXPECT_EQ(sub_Declare.DbWork, nullptr);
}

TEST_F(OpenDbTest, FileNamesAreFoundWithoutRegardToCase)
{
    // Made in lower case, while the program asks for ORVA_ALL.MDB.
    testsupport::makeDatabase(platform::pathFromText(sub_Declare.HtmlDir + "/orva_all.mdb"),
                              {"CREATE TABLE T_SYS (V TEXT)", "INSERT INTO T_SYS VALUES ('3.0')"});
    Sub_Bdd::Open_DB_All();
    ASSERT_NE(sub_Declare.DbAll, nullptr);
    // The version check has to find the file as well, not just the opening.
    EXPECT_EQ(sub_Declare.DataVersion, "3.0");
}

TEST_F(OpenDbTest, ScratchRowsOfAPageStayOutOfTheWorkFile)
{
    makeLangAndWork();
    // Replaces the work database by one with the two scratch tables. The row 'kept' is in the file
    // from the start, so that the row counts below can tell stored rows from those of the session.
    testsupport::makeDatabase(root / "prog" / "ORVA_WORK.MDB",
                              {"CREATE TABLE T_PRPX (NUMPR TEXT, PX_HT REAL, PX_TTC REAL)",
                               "CREATE TABLE T_LIB_POSTE (NL INTEGER, ATTR TEXT COLLATE NOCASE, NUMLIGNE INTEGER, "
                               "NUMPR TEXT)",
                               "CREATE TABLE T_LIB_VALID (NUMLIGNE INTEGER, VALIDITE TEXT COLLATE NOCASE, TYPE TEXT, "
                               "NUMPR TEXT)",
                               "INSERT INTO T_LIB_VALID VALUES (1, 'kept', 'X', 'P0')"});
    Sub_Bdd::Open_DB_Lang();
    ASSERT_NE(sub_Declare.DbWork, nullptr);
    auto &work = *sub_Declare.DbWork;
    // Scratch rows and the price go through one committed transaction, so what is absent from the
    // file below is not absent for want of a commit.
    work.execute("BEGIN");
    work.execute("INSERT INTO T_LIB_POSTE VALUES (1, 'A', 10, 'P1')");
    work.execute("INSERT INTO T_LIB_VALID VALUES (2, 'abc', '1', 'P1')");
    work.execute("INSERT INTO T_PRPX VALUES ('P1', 1, 2)");
    work.execute("COMMIT");

    // The connection sees its rows, compared as the file's columns declare.
    auto valid = work.openRecordset("SELECT NUMPR FROM T_LIB_VALID WHERE VALIDITE = 'ABC' OR VALIDITE = 'KEPT'");
    std::vector<std::string> found;
    for (; !valid->eof(); valid->moveNext())
        found.push_back(valid->field(0).text());
    // P0 is the row stored in the file and P1 the one of this session. Both were asked for in
    // capitals, so the scratch rows have to keep the NOCASE rule of the file's column.
    EXPECT_EQ(found, (std::vector<std::string>{"P0", "P1"}));

    // Another connection to the file sees the prices but no scratch row.
    auto other = platform::Database::open(platform::pathFromText(sub_Declare.TempDir + "/ORVA_WORK.MDB"),
                                          platform::OpenMode::ExclusiveReadOnly);
    // The price is in the file, the T_LIB_POSTE row is not, and T_LIB_VALID still has just its
    // 'kept' row.
    for (const auto &[sql, rows] : std::vector<std::pair<std::string, std::int64_t>>{
             {"SELECT count(*) FROM T_PRPX", 1},
             {"SELECT count(*) FROM T_LIB_POSTE", 0},
             {"SELECT count(*) FROM T_LIB_VALID", 1}}) {
        EXPECT_EQ(other->openRecordset(sql)->field(0).integer(), rows) << sql;
    }
}

TEST_F(OpenDbTest, DamagedJetDatabaseWarnsThenEndsWithTheOpeningFailure)
{
    const auto damaged = testsupport::damagedJetFiles(root / "damaged");
    for (const auto &file : damaged) {
        SCOPED_TRACE(file.name);
        ui.messageBox.shown.clear();
        // copy_file does not create the folder, and nothing has been placed on the disc side yet.
        std::filesystem::create_directories(platform::pathFromText(sub_Declare.HtmlDir));
        std::filesystem::copy_file(file.path, platform::pathFromText(allPath()),
                                   std::filesystem::copy_options::overwrite_existing);
        EXPECT_THROW(Sub_Bdd::Open_DB_All(), ProcessEnded);
        // One box from the version check, which the run passes, and one from the opening, which
        // ends it.
        ASSERT_EQ(ui.messageBox.shown.size(), 2u);
        EXPECT_NE(ui.messageBox.shown[0].text.find(allPath()), std::string::npos);
        EXPECT_EQ(ui.messageBox.shown[1].text, "ERREUR : \r" + ui.messageBox.shown[0].text);
        EXPECT_EQ(sub_Declare.DbAll, nullptr);
    }
}

TEST_F(OpenDbTest, JetWorkDatabaseIsConvertedInTheProgramFolderOnceAndCopied)
{
    makeLangAndWork();
    const std::filesystem::path work = root / "prog" / "ORVA_WORK.MDB";
    // Overwrites the SQLite file just made, so the opening meets a Jet file under the expected
    // name.
    std::filesystem::copy_file(testsupport::engineJetFile(), work, std::filesystem::copy_options::overwrite_existing);
    // The first pass converts the file; the second has to open the converted one without trouble.
    for (int opening = 0; opening < 2; ++opening) {
        Sub_Bdd::DbHandle db = Sub_Bdd::Open_DB_Work();
        ASSERT_NE(db, nullptr);
        auto rs = db->openRecordset("SELECT count(*) FROM Monitor_Authenticate");
        EXPECT_EQ(rs->field(0), platform::DbValue(1));
        rs->close();
        // Closed before the next pass, which opens the work database anew.
        db->close();
    }
    EXPECT_TRUE(ui.messageBox.shown.empty());
    // The file in the program folder itself was converted, not just the copy in the work folder.
    EXPECT_FALSE(platform::jet::isJetFile(work));
    // The Jet original is kept byte for byte under its other name, and the second opening has not
    // replaced it by the converted file.
    EXPECT_EQ(testsupport::readFile(platform::jet::keptName(work)), testsupport::readFile(testsupport::engineJetFile()));
}

TEST_F(OpenDbTest, DamagedJetWorkDatabaseIsLeftAsItWasAndEnds)
{
    makeLangAndWork();
    const std::filesystem::path work = root / "prog" / "ORVA_WORK.MDB";
    for (const auto &file : testsupport::damagedJetFiles(root / "damaged")) {
        if (!platform::jet::isJetFile(file.path))
            continue; // no Jet file: the tests above cover what is no database
        SCOPED_TRACE(file.name);
        ui.messageBox.shown.clear();
        // Puts the damaged file back on each pass, over whatever the pass before left.
        std::filesystem::copy_file(file.path, work, std::filesystem::copy_options::overwrite_existing);
        EXPECT_THROW(Sub_Bdd::Open_DB_Work(), ProcessEnded);
        ASSERT_EQ(ui.messageBox.shown.size(), 2u);
        // The first box names the file in the program folder, because the conversion fails there
        // before a copy can be made.
        EXPECT_NE(ui.messageBox.shown[0].text.find("Unrecognized database format '" + platform::textFromPath(work) + "'."),
                  std::string::npos);
        EXPECT_EQ(ui.messageBox.shown[1].text.rfind("ERREUR : \r", 0), 0u);
        // After a failed conversion the file has to be unchanged to the byte, and no kept original
        // may appear beside it.
        EXPECT_EQ(testsupport::readFile(work), testsupport::readFile(file.path));
        EXPECT_FALSE(std::filesystem::exists(platform::jet::keptName(work)));
    }
}
