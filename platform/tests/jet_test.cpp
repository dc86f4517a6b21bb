/*
 * Checks that Jet files open through the database layer as if they were its own SQLite files. A
 * read-only opening converts into a cached copy, while a writable opening or copyDatabase converts
 * the file in place and sets the Jet original aside. The fixture counts conversions through an
 * observer and looks into a private cache folder, so the tests can tell a new conversion from a
 * reused one. Locks, error messages and path() must keep referring to the Jet file. The last tests
 * cover the collation in the sqlite3 shell and values that are hard to carry over.
 */
#include "database.h"
#include "jet.h"

#include "cp1252.h"
#include "files.h"
#include "folders.h"
#include "jet_fixture.h"
#include "test_paths.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>

using platform::Database;
using platform::DbError;
using platform::DbValue;
using platform::OpenMode;

namespace fs = std::filesystem;

namespace {

const char *const kTable = "Monitor_Authenticate";
// The file's Yes/No fields: the engine's Yes is -1 where mdb-export writes 1.
const std::set<std::string> kYesNo = {"Graph_Day", "Graph_Week", "Graph_Month", "Graph_Year", "Graph_EMail"};

// Gives each test its own folder, cache and conversion count. The engine's sample file is only
// ever used as a source of copies, since a writable opening would rewrite it.
class JetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fs::is_regular_file(testsupport::engineJetFile())) << "run scripts/setup";
        // A short folder name: under the deep build folder, the cached copy's
        // journal must stay within SQLite's 512 bytes of path.
        dir = testsupport::freshDir("JetTest");
        // A cache of its own: the tests run at the same time.
        setenv("XDG_CACHE_HOME", (dir / ".cache").c_str(), 1);
        platform::setConversionObserver([this](bool converting) {
            conversions += converting ? 1 : 0;
            busy = converting;
        });
    }
    // The observer holds a pointer to this fixture, so it has to be taken away before the fixture
    // is destroyed.
    void TearDown() override { platform::setConversionObserver({}); }

    // Worked out on each call, because the answer depends on the XDG_CACHE_HOME that SetUp sets.
    static fs::path cache() { return platform::cacheDir() / "jet"; }
    static std::set<std::string> cacheFiles()
    {
        // Before the first conversion there may be no cache folder, which counts as an empty
        // cache.
        return fs::exists(cache()) ? testsupport::filesUnder(cache()) : std::set<std::string>{};
    }
    fs::path copyOfEngineFile(const std::string &name) const
    {
        const fs::path path = dir / name;
        fs::copy_file(testsupport::engineJetFile(), path, fs::copy_options::overwrite_existing);
        return path;
    }
    static std::string quoted(const fs::path &path) { return "'" + platform::textFromPath(path) + "'"; }
    static int rowCount(Database &db)
    {
        auto rs = db.openRecordset(std::string("SELECT count(*) FROM ") + kTable);
        return static_cast<int>(rs->field(0).integer());
    }

    fs::path dir;
    // Counts starts, so a conversion that begins and then fails is counted too.
    int conversions = 0;
    // True between the notice of a start and the notice of its end.
    bool busy = false;
};

// A value of the layer as mdb-export writes it.
std::optional<std::string> exported(const DbValue &v, bool yesNo)
{
    // Null becomes nullopt and so stays apart from an empty text.
    if (v.isNull())
        return std::nullopt;
    if (v.isText())
        return platform::cp1252ToUtf8(v.text());
    // Only the Yes/No fields turn -1 into 1; in an ordinary number field -1 stays "-1".
    if (v.isInteger())
        return std::to_string(yesNo && v.integer() == -1 ? 1 : v.integer());
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.16g", v.real());
    return std::string(buffer);
}

} // namespace

TEST_F(JetTest, EngineFileReadsAsTheReferenceReaderExportsIt)
{
    const fs::path jet = copyOfEngineFile("Monitor.mdb");
    // Row 0 holds the column names and the data starts at row 1, hence at least two rows.
    const auto rows = testsupport::exportedRows(jet, kTable);
    ASSERT_GE(rows.size(), 2u);
    auto db = Database::open(jet, OpenMode::ExclusiveReadOnly);
    // The name reported is that of the Jet file, not of the converted copy that is really being
    // read.
    EXPECT_EQ(db->path(), jet);
    auto rs = db->openRecordset(std::string("SELECT * FROM ") + kTable);
    const auto &header = rows[0];
    ASSERT_EQ(rs->fieldCount(), static_cast<int>(header.size()));
    for (int i = 0; i < rs->fieldCount(); ++i)
        EXPECT_EQ(rs->fieldName(i), *header[static_cast<std::size_t>(i)]);
    std::size_t row = 1;
    for (; !rs->eof(); rs->moveNext(), ++row) {
        // Catches too many rows before the list is indexed past its end. The check after the loop
        // catches too few: with one data row the list has two entries and row ends at 2.
        ASSERT_LT(row, rows.size());
        for (int i = 0; i < rs->fieldCount(); ++i) {
            SCOPED_TRACE(rs->fieldName(i));
            EXPECT_EQ(exported(rs->field(i), kYesNo.contains(rs->fieldName(i))), rows[row][static_cast<std::size_t>(i)]);
        }
    }
    EXPECT_EQ(row, rows.size());
    // Text columns compare without regard to case.
    auto found = db->openRecordset(std::string("SELECT ID FROM ") + kTable + " WHERE EMail_Address = ?",
                                   {"NOBODY@SUNNYLINE.CO.ZA"});
    EXPECT_FALSE(found->eof());
}

TEST_F(JetTest, DamagedFilesAreNotDatabasesAndLeaveNothingInTheCache)
{
    for (const auto &file : testsupport::damagedJetFiles(dir)) {
        SCOPED_TRACE(file.name);
        if (file.name == "ZeroBytes")
            continue; // an empty file is an empty SQLite database (no tables): the catalogue refuses it
        // Read-only modes convert into the cache and the writable mode converts in place, so both
        // ways have to refuse the file.
        for (OpenMode mode : {OpenMode::ExclusiveReadOnly, OpenMode::SharedReadOnly, OpenMode::SharedWritable}) {
            const std::string before = testsupport::readFile(file.path);
            try {
                Database::open(file.path, mode);
                ADD_FAILURE() << "opened";
            } catch (const DbError &e) {
                EXPECT_EQ(e.number(), platform::dberr::kNotADatabase);
                EXPECT_EQ(e.text(), "Unrecognized database format " + quoted(file.path) + ".");
            }
            EXPECT_EQ(testsupport::readFile(file.path), before);
            // The observer must hear of the end even when the conversion fails, or the program
            // would look busy for good.
            EXPECT_FALSE(busy);
        }
        // The original is set aside only by a conversion that succeeds, so no such file may exist
        // here.
        EXPECT_FALSE(fs::exists(platform::jet::keptName(file.path)));
    }
    EXPECT_EQ(cacheFiles(), std::set<std::string>{});
    // Only the damaged files are left: no half conversion beside them.
    EXPECT_EQ(testsupport::filesUnder(dir).size(), testsupport::damagedJetFiles(dir).size());
}

TEST_F(JetTest, SecondOpeningOfAnUnchangedFileConvertsNothingAndAChangedFileConvertsAgain)
{
    const fs::path jet = copyOfEngineFile("ORVA_ALL.MDB");
    // Closed at once: this opening is only there to fill the cache.
    Database::open(jet, OpenMode::ExclusiveReadOnly)->close();
    EXPECT_EQ(conversions, 1);
    ASSERT_EQ(cacheFiles().size(), 1u);
    const std::string first = *cacheFiles().begin();
    auto db = Database::open(jet, OpenMode::SharedReadOnly);
    // Another open mode on the unchanged file reads the same copy, so the count below stays at 1.
    EXPECT_EQ(rowCount(*db), 1);
    db->close();
    EXPECT_EQ(conversions, 1);

    // A new last-write time makes a new copy, in place of the old one.
    const auto later = fs::last_write_time(jet) + std::chrono::seconds(5);
    // The time is moved on by hand, because rewriting the file at once might leave the same time
    // stamp. The content stays the same, so the time alone must trigger the new conversion.
    fs::last_write_time(jet, later);
    Database::open(jet, OpenMode::ExclusiveReadOnly)->close();
    EXPECT_EQ(conversions, 2);
    // Still one file, but under another name: the outdated copy was removed and not left to pile
    // up.
    ASSERT_EQ(cacheFiles().size(), 1u);
    EXPECT_NE(*cacheFiles().begin(), first);

    // The same file under another path is another copy.
    const fs::path other = copyOfEngineFile("copy.mdb");
    // Same bytes and same time as the first file, so the path is the only difference left to cause
    // the third conversion.
    fs::last_write_time(other, later);
    Database::open(other, OpenMode::ExclusiveReadOnly)->close();
    EXPECT_EQ(conversions, 3);
    EXPECT_EQ(cacheFiles().size(), 2u);
}

TEST_F(JetTest, LockModeAndMessagesStayOnTheJetFile)
{
    const fs::path jet = copyOfEngineFile("ORVA_FR.MDB");
    // Stays open through the next two checks, so the second exclusive opening meets its lock.
    auto db = Database::open(jet, OpenMode::ExclusiveReadOnly);
    try {
        Database::open(jet, OpenMode::ExclusiveReadOnly);
        ADD_FAILURE() << "opened twice";
    } catch (const DbError &e) {
        EXPECT_EQ(e.number(), platform::dberr::kFileInUse);
        // The message has to quote the path the caller gave, not that of the copy in the cache.
        EXPECT_EQ(e.text(), "Could not use " + quoted(jet) + "; file already in use.");
    }
    try {
        db->execute(std::string("DELETE FROM ") + kTable);
        ADD_FAILURE() << "written";
    } catch (const DbError &e) {
        EXPECT_EQ(e.number(), platform::dberr::kReadOnly);
    }
    // The refused DELETE must not have touched the row.
    EXPECT_EQ(rowCount(*db), 1);
    db->close();
    try {
        Database::open(dir / "missing.mdb", OpenMode::ExclusiveReadOnly);
        ADD_FAILURE() << "opened a missing file";
    } catch (const DbError &e) {
        EXPECT_EQ(e.number(), platform::dberr::kFileNotFound);
    }
}

TEST_F(JetTest, WritableOpeningConvertsInPlaceOnceAndKeepsTheJetFile)
{
    const fs::path work = copyOfEngineFile("ORVA_WORK.MDB");
    // Kept for comparison, since the opening below replaces the file at this path.
    const std::string jetBytes = testsupport::readFile(work);
    {
        // The inner block closes the database before the bytes on disk are examined.
        auto db = Database::open(work, OpenMode::SharedWritable);
        db->execute(std::string("UPDATE ") + kTable + " SET LineSpeed = 56000");
    }
    EXPECT_EQ(conversions, 1);
    EXPECT_FALSE(platform::jet::isJetFile(work));
    // The length is passed because the header ends in a NUL byte; built from the literal alone,
    // the string would stop at 15 characters and never match.
    EXPECT_EQ(testsupport::readFile(work).substr(0, 16), std::string("SQLite format 3\0", 16));
    EXPECT_EQ(testsupport::readFile(platform::jet::keptName(work)), jetBytes);
    EXPECT_EQ(cacheFiles(), std::set<std::string>{});

    // The path now holds a SQLite file, so this opening finds nothing to convert and reads the
    // value stored before.
    auto db = Database::open(work, OpenMode::SharedWritable);
    auto rs = db->openRecordset(std::string("SELECT LineSpeed, LinePassword FROM ") + kTable);
    EXPECT_EQ(rs->field(0), DbValue(56000));
    EXPECT_EQ(rs->field(1), DbValue("12345678"));
    EXPECT_EQ(conversions, 1);
}

TEST_F(JetTest, CopyOfAJetWorkDatabaseConvertsItInPlaceFirst)
{
    const fs::path work = copyOfEngineFile("ORVA_WORK.MDB");
    const fs::path copy = dir / "temp" / "ORVA_WORK.MDB";
    // The first call converts the source where it lies and then copies it, making the temp folder
    // as needed. The second finds a SQLite source, so the count stays at 1, and it must replace
    // the existing copy.
    platform::copyDatabase(work, copy);
    platform::copyDatabase(work, copy);
    EXPECT_EQ(conversions, 1);
    EXPECT_FALSE(platform::jet::isJetFile(work));
    EXPECT_TRUE(fs::exists(platform::jet::keptName(work)));
    auto db = Database::open(copy, OpenMode::SharedWritable);
    EXPECT_EQ(rowCount(*db), 1);
}

TEST_F(JetTest, ConversionShowsItselfBusyWhileItRuns)
{
    const fs::path jet = copyOfEngineFile("ORVA_ALL.MDB");
    std::vector<bool> told;
    // Takes the place of the fixture's observer, so the conversions field does not move in this
    // test.
    platform::setConversionObserver([&](bool converting) {
        told.push_back(converting);
        // While it runs, the copy is not yet there for anyone to trust.
        if (converting) {
            EXPECT_EQ(cacheFiles(), std::set<std::string>{});
        }
    });
    Database::open(jet, OpenMode::ExclusiveReadOnly)->close();
    Database::open(jet, OpenMode::ExclusiveReadOnly)->close();
    // One start and one end for two openings: the second found the finished copy and told the
    // observer nothing.
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
}

TEST(CollationExtension, TheShellComparesLikeTheLayerOnceLoaded)
{
    const fs::path dir = testsupport::freshDir("CollationExtension");
    const fs::path db = dir / "c.db";
    // The shell takes UTF-8, so the accented letters are written as two bytes each. The first two
    // rows differ in case and in a trailing blank, and the collation must treat them as equal.
    testsupport::writeFile(dir / "make.sql", "CREATE TABLE T (A TEXT COLLATE LATIN1_NOCASE);\n"
                                             "CREATE INDEX IX ON T (A);\n"
                                             "INSERT INTO T VALUES ('\xC3\xA9t\xC3\xA9'), ('\xC3\x89T\xC3\x89 '), ('x');\n");
    testsupport::writeFile(dir / "query.sql", "SELECT count(*) FROM T WHERE A = '\xC3\x89t\xC3\xA9';\n");
    using testsupport::shellWord;
    // With -bail the shell stops at the first error instead of running on through the script.
    const std::string shell = "sqlite3 -bail " + shellWord(db);
    // Quoted twice: the inner quotes are for the .load command, the outer ones for the system
    // shell. Commands given by -cmd run before standard input is read, so the collation is known
    // when the table is made.
    const std::string load = " -cmd " + shellWord(".load \"" + std::string(ORVA_COLLATION_EXTENSION) + "\"");
    auto run = [](const std::string &command) {
        std::string out;
        // Error output is joined to the normal output, so an empty result means there were no
        // complaints and the missing collation can be looked for in the text.
        FILE *pipe = popen((command + " 2>&1").c_str(), "r");
        char buffer[512];
        for (std::size_t n; pipe && (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            out.append(buffer, n);
        if (pipe)
            pclose(pipe);
        return out;
    };
    EXPECT_EQ(run(shell + load + " < " + shellWord(dir / "make.sql")), "");
    // Both accented rows match the mixed-case text and x does not, hence 2.
    EXPECT_EQ(run(shell + load + " < " + shellWord(dir / "query.sql")), "2\n");
    // Without the extension the same query has to fail, which shows that the result above came
    // from the loaded collation.
    EXPECT_NE(run(shell + " < " + shellWord(dir / "query.sql")).find("no such collation sequence"),
              std::string::npos);
}

// Values where the reader's own text forms fail, written by the sample's Jet
// writer as Jet 3 and Jet 4: read from the rows' bytes, they come through whole.
TEST_F(JetTest, ValuesComeThroughWholeInJet3AndJet4)
{
    const fs::path script = dir / "write.py";
    // The script takes the folder of the jet module and the output folder as arguments. c1 turns
    // bytes that cp1252 leaves undefined into the character of the same number, so all 128 upper
    // bytes can be written. The raw literal hands escapes such as \0 to Python unchanged.
    testsupport::writeFile(script, R"(import datetime, sys
sys.path.insert(0, sys.argv[1])
import jet
def c1(b):
    try:
        return bytes([b]).decode('cp1252')
    except UnicodeDecodeError:
        return chr(b)
upper = ''.join(c1(b) for b in range(0x80, 0x100))
memo = (upper + 'abc') * 200
cols = [jet.Column('K', jet.LONG), jet.Column('T', jet.TEXT, 255), jet.Column('M', jet.MEMO),
        jet.Column('D', jet.DOUBLE), jet.Column('W', jet.DATETIME), jet.Column('B', jet.BOOL),
        jet.Column('I', jet.INT), jet.Column('X', jet.BINARY)]
rows = [[1, upper[:128], memo, 0.1 + 0.2, datetime.datetime(1066, 10, 14), True, -32768, b'\0\1\2'],
        [2, '', '', 1e-310, datetime.datetime(1800, 1, 1, 12), False, 7, b''],
        [3, None, None, None, None, False, None, None],
        [4, 'x', 'y', -123456789.12345679, datetime.datetime(9999, 12, 31, 23, 59, 59), True, 0, None]]
for version in (3, 4):
    db = jet.Database(sys.argv[2] + '/jet%d.mdb' % version, version)
    db.add_table('T_VALUES', cols, rows)
    db.close()
)");
    const std::string command = "python3 " + testsupport::shellWord(script) + " " +
                                testsupport::shellWord(testsupport::sourceDir() / "sample/gen") + " " +
                                testsupport::shellWord(dir);
    ASSERT_EQ(std::system(command.c_str()), 0);

    // The same text as the script's, as the cp1252 bytes the layer should return. The counter is
    // an int because a char could not reach 0x100.
    std::string upper;
    for (int b = 0x80; b < 0x100; ++b)
        upper += static_cast<char>(b);
    std::string memo;
    // Each round adds 128 + 3 bytes, so the memo is 131 * 200 = 26200 bytes long, well over the
    // 16384 required below.
    for (int i = 0; i < 200; ++i)
        memo += upper + "abc";
    ASSERT_GT(memo.size(), 16384u);
    const DbValue null = DbValue::null();
    // Yes is -1 and No is 0, dates come as text, and an empty text stays apart from null. The sum
    // 0.1 + 0.2 needs 17 digits, so a number passed through 16 digits of text would come back as
    // 0.3 and fail. The binary value is given its length because it starts with a NUL.
    const std::vector<std::vector<DbValue>> expected = {
        {1, upper, memo, 0.1 + 0.2, "1066-10-14 00:00:00", -1, -32768, std::string("\0\1\2", 3)},
        {2, "", "", 1e-310, "1800-01-01 12:00:00", 0, 7, ""},
        {3, null, null, null, null, 0, null, null},
        {4, "x", "y", -123456789.12345679, "9999-12-31 23:59:59", -1, 0, null},
    };
    for (int version : {3, 4}) {
        SCOPED_TRACE(version);
        auto db = Database::open(dir / ("jet" + std::to_string(version) + ".mdb"), OpenMode::SharedReadOnly);
        auto rs = db->openRecordset("SELECT * FROM T_VALUES");
        for (const auto &row : expected) {
            // Stops at a missing row instead of reading fields past the end.
            ASSERT_FALSE(rs->eof());
            for (int i = 0; i < rs->fieldCount(); ++i) {
                SCOPED_TRACE(rs->fieldName(i));
                EXPECT_EQ(rs->field(i), row[static_cast<std::size_t>(i)]);
            }
            rs->moveNext();
        }
        EXPECT_TRUE(rs->eof());
    }
}
