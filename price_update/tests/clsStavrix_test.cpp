/*
 * Runs the importer on real database files: a price file of 52-byte records is written, imported
 * into T_PRPX and compared with the rows read back. The single row of T_SYS carries the state
 * between runs: OFFSET is the 1-based byte position of the next record, or -1 once the file is
 * complete, and FICHIER, TAILLE and DT_FICHIER tell which file it belongs to. Several tests break
 * a run off by a stop, a refused row, a full disk or a kill, and further runs check that the
 * import resumes from that row.
 */
#include "clsStavrix.h"

#include "price_fixture.h"
#include "sqlite_fixture.h"
#include "test_paths.h"

#include "Sub_Bdd.h"
#include "fake_end.h"
#include "fake_ui.h"
#include "files.h"
#include "folders.h"
#include "jet.h"
#include "log_capture.h"
#include "sub_Declare.h"
#include "vbstring.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

using orva::clsStavrix;
using namespace pricetest;
namespace fs = std::filesystem;

namespace {

TEST(PartNumber, RebuiltFromTheLastSixCharacters)
{
    // The field is trimmed of blanks, its last six characters are taken, and the first four and
    // last two of those are joined by a blank: 0000001234567 gives 234567, then 2345 67. With
    // fewer than six the two cuts overlap, so 1234 gives 1234 34 and 9 gives 9 9. Tabs and NULs
    // count as characters while cutting and become blanks only afterwards, which is why seven
    // trailing NULs push 123456 out entirely.
    struct Case {
        const char *name;
        std::string field;
        std::string numpr;
    } cases[] = {
        {"padded with zeros", "0000001234567", "2345 67"},
        {"leading blanks", "  123456     ", "1234 56"},
        {"short text overlaps", "1234         ", "1234 34"},
        {"one character", "9            ", "9 9"},
        {"tab kept while cutting", std::string("   12\t45678  "), " 456 78"},
        {"nuls count before the replacement", std::string("123456") + std::string(7, '\0'), "       "},
        {"blank field", std::string(13, ' '), " "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(clsStavrix::Part_Number(c.field), c.numpr);
    }
}

TEST(PriceField, OnlyPlainDecimalsAreNumbers)
{
    // Blanks before and between the digits are passed over, a sign may stand only in front, and
    // one point is allowed. A comma, an exponent, a hex prefix or a field without digits is
    // refused.
    struct Case {
        const char *field;
        bool number;
    } cases[] = {{"     125.50", true}, {"   1 250.00", true}, {"-12.5", true},  {"+.5", true},
                 {"12.", true},         {"     125,50", false}, {"abc", false},  {"           ", false},
                 {"1.2.3", false},      {"1E5", false},         {"&H10", false}, {"12-", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(clsStavrix::Is_Price(c.field), c.number);
    }
}

// A folder with a work database and a price file of records(n).
class ImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = testsupport::freshDir(std::string("import-") + info->test_suite_name() + "-" + info->name());
        db = dir / "ORVA_WORK.MDB";
        file = dir / "tarv0101.dat";
        makeWorkDb(db);
    }

    // Makes a new importer on a newly opened database, so what carries over from one run to the
    // next does so through the files alone. ErrorLib is copied out because the importer ends with
    // this call.
    std::int32_t run(bool force = false)
    {
        clsStavrix importer;
        importer.BatchRecords = batch;
        importer.DB_Work(openDb(db));
        importer.PercentChange = [this](std::uint8_t p) { events.push_back(p); };
        importer.DoEvents = [this, &importer] {
            // Counted from 1, so a stopAtPump of 0 stops nothing.
            if (++pumps == stopAtPump)
                importer.Do_STOP = true;
        };
        const std::int32_t result = importer.Import(platform::textFromPath(file), force);
        errorLib = importer.ErrorLib;
        EXPECT_FALSE(importer.IsRunning);
        return result;
    }

    // The price file's write time in the text form that T_SYS keeps, got through the importer's
    // own functions so that both sides format it alike.
    std::string lastWriteText()
    {
        orva::FileInfo info;
        clsStavrix::Get_FileInfo(platform::textFromPath(file), info);
        return clsStavrix::Date_Text(info.LastWrite);
    }

    fs::path dir, db, file;
    std::vector<int> events;
    int pumps = 0;
    int stopAtPump = 0;
    int batch = clsStavrix::kBatchRecords;
    std::string errorLib;
};

TEST_F(ImportTest, SamplePriceFileLoadsEveryNumberedRecord)
{
    const fs::path program = testsupport::pristineProgramDir();
    fs::copy_file(program / "ORVA_WORK.MDB", db, fs::copy_options::overwrite_existing);
    const auto found = platform::findFiles(program / "tarv*.*");
    ASSERT_FALSE(found.empty());
    fs::copy_file(found.front(), file);
    const std::string bytes = testsupport::readFile(file);
    ASSERT_EQ(bytes.size() % clsStavrix::kRecordSize, 0u);

    ASSERT_EQ(run(), 0) << errorLib;
    EXPECT_EQ(errorLib, "");
    const auto stored = prices(db);
    int numbered = 0;
    // Works out again what each record should have stored: the part field is 13 wide at 0, the
    // prices are 11 wide at 17 and 29. Each record is compared with the final row, so this holds
    // only while the sample does not repeat a part with different prices.
    for (std::size_t at = 0; at < bytes.size(); at += clsStavrix::kRecordSize) {
        const std::string rec = bytes.substr(at, clsStavrix::kRecordSize);
        const std::string numpr = clsStavrix::Part_Number(rec.substr(0, 13));
        // A record without a part number is left out of the comparison but still counts as
        // progress, as the event count below shows.
        if (platform::isBlank(numpr))
            continue;
        ++numbered;
        SCOPED_TRACE(numpr);
        ASSERT_TRUE(stored.count(numpr));
        EXPECT_DOUBLE_EQ(stored.at(numpr).first, std::stod(rec.substr(17, 11)));
        EXPECT_DOUBLE_EQ(stored.at(numpr).second, std::stod(rec.substr(29, 11)));
    }
    EXPECT_GT(numbered, 0);
    EXPECT_EQ(events.size(), bytes.size() / clsStavrix::kRecordSize);
    EXPECT_EQ(events.back(), 100);
    EXPECT_EQ(sys(db, "OFFSET"), platform::DbValue(-1));
    EXPECT_EQ(sys(db, "DT_MAJPX"), platform::DbValue(lastWriteText()));
}

TEST_F(ImportTest, TenRecordsReportTenSteps)
{
    testsupport::writeFile(file, records(10));
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(events, (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
    EXPECT_EQ(prices(db).size(), 10u);
    EXPECT_EQ(prices(db).at(partOf(3)), (std::pair<double, double>{3, 6}));
}

TEST_F(ImportTest, SamePartTwiceUpdatesTheRowTheFirstAdded)
{
    exec(db, "INSERT INTO T_PRPX VALUES ('7701 01', 1, 1)");
    // Both fields reduce to 7701 01, so the seeded row is updated twice, no row is added and the
    // later prices stay.
    testsupport::writeFile(file, record("770101", "5.00", "6.00") + record("0000000770101", "7.50", "9.00"));
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(prices(db), (std::map<std::string, std::pair<double, double>>{{"7701 01", {7.5, 9}}}));
}

TEST_F(ImportTest, EmptyFileIsCompleteWithoutEvents)
{
    testsupport::writeFile(file, "");
    ASSERT_EQ(run(), 0);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(sys(db, "OFFSET"), platform::DbValue(-1));
    EXPECT_EQ(sys(db, "DT_MAJPX"), platform::DbValue(lastWriteText()));
}

TEST_F(ImportTest, ShortLastRecordIsFilledWithBlanks)
{
    // The cut at 40 falls right after the second price, which covers bytes 29 to 39, so both
    // prices are whole and the last 12 bytes are missing.
    testsupport::writeFile(file, records(2) + record("12345", "3.00", "4.00").substr(0, 40));
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(prices(db).at("1234 45"), (std::pair<double, double>{3, 4}));
    EXPECT_EQ(events.back(), 100);
}

TEST_F(ImportTest, NonNumericPriceLeavesTheRowAndIsCounted)
{
    exec(db, "INSERT INTO T_PRPX VALUES ('0000 01', 5, 6)");
    // One bad price discards both: the first record must leave 5 and 6 in its row although 15.00
    // is valid, and the second must not add a row. Such records are no failure: the result is 0
    // and the import completes, with their count in ErrorLib.
    testsupport::writeFile(file, record("000001", "12,50", "15.00") + record("000002", "abc", "1.00") +
                                     record("000003", "  1 250.00", "1500.00"));
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(prices(db), (std::map<std::string, std::pair<double, double>>{{"0000 01", {5, 6}},
                                                                           {"0000 03", {1250, 1500}}}));
    EXPECT_NE(errorLib.find(" 2 "), std::string::npos) << errorLib;
    EXPECT_EQ(sys(db, "OFFSET"), platform::DbValue(-1));
}

TEST_F(ImportTest, StopAtAMessagePassKeepsThePositionCommitted)
{
    // A stop takes effect when the importer next lets messages through: the first pass comes after
    // record 6, the second after record 11, even if the click fell in the 8th. OFFSET is records
    // done * 52 + 1, hence 313 and 573.
    struct Case {
        const char *name;
        int stopAtPump;
        std::int64_t offset;
        std::size_t rows;
    } cases[] = {{"first pass, after the 6th record", 1, 313, 6}, {"click during the 8th record", 2, 573, 11}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        makeWorkDb(db);
        testsupport::writeFile(file, records(15));
        events.clear();
        pumps = 0;
        stopAtPump = c.stopAtPump;
        ASSERT_EQ(run(), 0);
        EXPECT_EQ(sys(db, "OFFSET"), platform::DbValue(c.offset));
        EXPECT_TRUE(sys(db, "DT_MAJPX").isNull());
        EXPECT_EQ(prices(db).size(), c.rows);

        // The rows go but the position stays, so rows found after the second run can only come
        // from records which that run read.
        exec(db, "DELETE FROM T_PRPX");
        stopAtPump = 0;
        ASSERT_EQ(run(), 0);
        EXPECT_EQ(prices(db).size(), 15 - c.rows) << "the next run resumes with the first record not done";
        EXPECT_FALSE(prices(db).count(partOf(static_cast<int>(c.rows))));
        EXPECT_EQ(sys(db, "OFFSET"), platform::DbValue(-1));
    }
}

TEST_F(ImportTest, ResumeOnlyWhereTheKeptPositionFitsThisFile)
{
    testsupport::writeFile(file, records(10));
    const std::string written = lastWriteText();
    // A kept position is used only if name, size and write time match the file and it lies on a
    // record start. 313 - 1 = 6 * 52 resumes at the 7th of 10 records and writes 4; 300 - 1 is no
    // multiple of 52 and starts over. 521 is just past the last record, so nothing is left to
    // write and the file is only marked complete.
    struct Case {
        const char *name;
        platform::DbValue offset;
        std::string fichier;
        std::int64_t taille;
        std::string dtFichier;
        bool force;
        std::size_t rows; // rows written: 10 from the first record, 4 from the 7th
    } cases[] = {
        {"same file resumes", 313, "tarv0101.dat", 520, written, false, 4},
        {"name kept without regard to case", 313, "TARV0101.DAT", 520, written, false, 4},
        {"forced starts over", 313, "tarv0101.dat", 520, written, true, 10},
        {"another file starts over", 313, "tarv0202.dat", 520, written, false, 10},
        {"another size starts over", 313, "tarv0101.dat", 624, written, false, 10},
        {"another write time starts over", 313, "tarv0101.dat", 520, "2001-01-01 00:00:00", false, 10},
        {"past the end starts over", 1041, "tarv0101.dat", 520, written, false, 10},
        {"off a record boundary starts over", 300, "tarv0101.dat", 520, written, false, 10},
        {"stopped after the last record completes", 521, "tarv0101.dat", 520, written, false, 0},
        {"zero", 0, "tarv0101.dat", 520, written, false, 10},
        {"null", platform::DbValue::null(), "", 0, "", false, 10},
        {"text that is no number", "abc", "", 0, "", false, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        exec(db, "DELETE FROM T_PRPX");
        exec(db, "UPDATE T_SYS SET OFFSET = ?, FICHIER = ?, TAILLE = ?, DT_FICHIER = ?, DT_MAJPX = NULL",
             {c.offset, c.fichier, c.taille, c.dtFichier});
        ASSERT_EQ(run(c.force), 0) << errorLib;
        EXPECT_EQ(prices(db).size(), c.rows);
        EXPECT_EQ(sys(db, "OFFSET"), platform::DbValue(-1));
        EXPECT_EQ(sys(db, "DT_MAJPX"), platform::DbValue(written));
        EXPECT_EQ(sys(db, "FICHIER"), platform::DbValue("tarv0101.dat"));
    }
}

TEST_F(ImportTest, CompleteImportIsRepeatedOnlyForALaterDay)
{
    testsupport::writeFile(file, records(3));
    // Result -1 means the file was skipped as already done. Days are compared, not hours: kept
    // 23:59 on the 10th against 00:30 on the 11th imports, 08:00 against 18:30 on the same day
    // does not. Skipping also needs a matching name and size; without a readable date or a known
    // file the import runs.
    struct Case {
        const char *name;
        platform::DbValue dtMajpx;
        int day, hour;
        bool force;
        std::int32_t result;
        bool sameFile = true; // T_SYS identifies this file
        std::int64_t size = 3 * 52;
    } cases[] = {
        {"same file, same day", "2024-05-10 08:00:00", 10, 18, false, -1},
        {"earlier day", "2024-05-10 08:00:00", 9, 23, false, -1},
        {"later day", "2024-05-10 23:59:00", 11, 0, false, 0},
        {"no date kept", platform::DbValue::null(), 10, 12, false, 0},
        {"unreadable date", "yesterday", 10, 12, false, 0},
        {"forced on the same day", "2024-05-10 08:00:00", 10, 18, true, 0},
        {"another file on the same day", "2024-05-10 08:00:00", 10, 18, false, 0, false},
        {"another size on the same day", "2024-05-10 08:00:00", 10, 18, false, 0, true, 4 * 52},
        {"nothing identifies the file", "2024-05-10 08:00:00", 10, 18, false, 0, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        exec(db, "DELETE FROM T_PRPX");
        setLocalMtime(file, 2024, 5, c.day, c.hour, 30);
        exec(db, "UPDATE T_SYS SET OFFSET = -1, DT_MAJPX = ?, FICHIER = ?, TAILLE = ?, DT_FICHIER = ?",
             {c.dtMajpx, c.sameFile ? "TARV0101.DAT" : (c.size ? "tarv0102.dat" : platform::DbValue::null()),
              c.size ? platform::DbValue(c.size) : platform::DbValue::null(), lastWriteText()});
        events.clear();
        EXPECT_EQ(run(c.force), c.result);
        if (c.result == -1) {
            EXPECT_TRUE(prices(db).empty());
            EXPECT_TRUE(events.empty());
            EXPECT_EQ(sys(db, "DT_MAJPX"), c.dtMajpx);
            EXPECT_EQ(sys(db, "OFFSET"), platform::DbValue(-1));
        } else {
            EXPECT_EQ(prices(db).size(), 3u);
            EXPECT_EQ(sys(db, "DT_MAJPX"), platform::DbValue(lastWriteText()));
        }
    }
}

TEST_F(ImportTest, FailureMidwayKeepsWhatWasDoneAcrossBatches)
{
    // The database refuses one record's row, past the first batch.
    batch = 64;
    // Record 164 lies in the third batch, after 128 records in two full ones.
    const int failing = batch + 100;
    testsupport::writeFile(file, records(failing + 10));
    exec(db, "CREATE TRIGGER refuse BEFORE INSERT ON T_PRPX WHEN NEW.NUMPR = '" + partOf(failing) +
                 "' BEGIN SELECT RAISE(ABORT, 'refused by the test'); END");
    const std::int32_t result = run();
    EXPECT_NE(result, 0);
    EXPECT_NE(errorLib.find("refused by the test"), std::string::npos) << errorLib;
    // The 35 records done in the broken batch, 129 to 163, are kept too: the position is 163 * 52
    // + 1 = 8477, so the next run begins with the refused record.
    EXPECT_EQ(sys(db, "OFFSET"), platform::DbValue(std::int64_t{failing - 1} * 52 + 1));
    EXPECT_EQ(prices(db).size(), static_cast<std::size_t>(failing - 1));
    EXPECT_TRUE(sys(db, "DT_MAJPX").isNull());

    exec(db, "DROP TRIGGER refuse");
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(prices(db).size(), static_cast<std::size_t>(failing + 10));
    EXPECT_EQ(sys(db, "OFFSET"), platform::DbValue(-1));
}

TEST_F(ImportTest, ResumePointThatCannotBeKeptShowsInTheIgnoredLog)
{
    // A record refused, then the position after the records done refused too:
    // the batch is rolled back and the next run starts where the last one did.
    batch = 64;
    testsupport::writeFile(file, records(100));
    exec(db, "CREATE TRIGGER refuse BEFORE INSERT ON T_PRPX WHEN NEW.NUMPR = '" + partOf(80) +
                 "' BEGIN SELECT RAISE(ABORT, 'refused by the test'); END");
    // The position after the first batch is exactly 64 * 52 + 1 = 3329 and passes the strict
    // comparison; the one after record 79, 4109, is refused.
    exec(db, "CREATE TRIGGER keep BEFORE UPDATE OF OFFSET ON T_SYS WHEN NEW.OFFSET > 64 * 52 + 1 "
             "BEGIN SELECT RAISE(ABORT, 'position refused'); END");
    testsupport::LogCapture log("orva.ignored*.debug=true");
    EXPECT_NE(run(), 0);
    EXPECT_EQ(sys(db, "OFFSET"), platform::DbValue(std::int64_t{64} * 52 + 1));
    EXPECT_EQ(prices(db).size(), 64u);
    const std::vector<std::string> logged = log.texts("orva.ignored.price");
    ASSERT_EQ(logged.size(), 1u) << ::testing::PrintToString(logged);
    EXPECT_NE(logged[0].find("clsStavrix.cpp:"), std::string::npos) << logged[0];
    EXPECT_NE(logged[0].find("position refused"), std::string::npos) << logged[0];
}

// A file system that refuses one write as full (the n-th once armed) and then
// has room again, as when a rolled-back journal frees its space. Installed as
// the engine's default for the life of the object.
class FullDiskOnce {
public:
    FullDiskOnce()
    {
        s_base = sqlite3_vfs_find(nullptr);
        s_vfs = *s_base;
        s_vfs.zName = "full-disk-once";
        // SQLite allocates szOsFile bytes for each open file; there must be room for the shim and,
        // right behind it, the wrapped file system's own file object.
        s_vfs.szOsFile = static_cast<int>(sizeof(File)) + s_base->szOsFile;
        s_vfs.xOpen = open;
        sqlite3_vfs_register(&s_vfs, 1);
        s_writes = 0;
        s_failAt = 0;
    }
    ~FullDiskOnce()
    {
        sqlite3_vfs_register(s_base, 1);
        sqlite3_vfs_unregister(&s_vfs);
    }
    // Fails the n-th write from now; 0: none.
    void arm(long n) { s_failAt = n ? s_writes + n : 0; }
    long writes() const { return s_writes; }

private:
    // The file pointers SQLite passes are cast to this type, so base must come first; real points
    // into the same allocation, just behind the struct.
    struct File {
        sqlite3_file base;
        sqlite3_file *real;
    };
    static sqlite3_file *real(sqlite3_file *f) { return reinterpret_cast<File *>(f)->real; }
    static int open(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags)
    {
        auto *shim = reinterpret_cast<File *>(file);
        shim->real = reinterpret_cast<sqlite3_file *>(shim + 1);
        std::memset(shim->real, 0, static_cast<std::size_t>(s_base->szOsFile));
        const int rc = s_base->xOpen(s_base, name, shim->real, flags, outFlags);
        // SQLite calls xClose even after a failed open when pMethods is set, so it stays null if
        // the wrapped open left it null.
        shim->base.pMethods = shim->real->pMethods ? &s_methods : nullptr;
        return rc;
    }
    static int write(sqlite3_file *f, const void *data, int n, sqlite3_int64 at)
    {
        // Equality makes it fail once: later writes are past the count and go through. The counter
        // is raised before the comparison, so a limit of 0 does not match.
        if (++s_writes == s_failAt)
            return SQLITE_FULL;
        return real(f)->pMethods->xWrite(real(f), data, n, at);
    }
    // Static because the file callbacks get no pointer to the object, so only one FullDiskOnce may
    // live at a time.
    static inline sqlite3_vfs *s_base = nullptr;
    static inline sqlite3_vfs s_vfs{};
    static inline long s_writes = 0;
    static inline long s_failAt = 0;
    // Version 1 of the method table has no shared-memory or mapping calls, hence the six nulls at
    // the end; SQLite then does not map the file through it.
    static inline const sqlite3_io_methods s_methods = {
        1,
        [](sqlite3_file *f) { return real(f)->pMethods->xClose(real(f)); },
        [](sqlite3_file *f, void *d, int n, sqlite3_int64 at) { return real(f)->pMethods->xRead(real(f), d, n, at); },
        write,
        [](sqlite3_file *f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); },
        [](sqlite3_file *f, int flags) { return real(f)->pMethods->xSync(real(f), flags); },
        [](sqlite3_file *f, sqlite3_int64 *size) { return real(f)->pMethods->xFileSize(real(f), size); },
        [](sqlite3_file *f, int lock) { return real(f)->pMethods->xLock(real(f), lock); },
        [](sqlite3_file *f, int lock) { return real(f)->pMethods->xUnlock(real(f), lock); },
        [](sqlite3_file *f, int *out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); },
        [](sqlite3_file *f, int op, void *arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); },
        [](sqlite3_file *f) { return real(f)->pMethods->xSectorSize(real(f)); },
        [](sqlite3_file *f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); },
        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    };
};

TEST_F(ImportTest, FullDiskLosesNothingOnceResumed)
{
    batch = 64;
    testsupport::writeFile(file, records(1000));
    FullDiskOnce disk;
    // An undisturbed run gives the expected rows and, as the counter started with the disk object,
    // the number of writes an import makes.
    ASSERT_EQ(run(true), 0);
    const auto expected = prices(db);
    ASSERT_EQ(expected.size(), 1000u);
    const long total = disk.writes();
    // Points in the statements and in the commits of the batches, the last commit included.
    for (long at : {1L, 2L, total / 7, total / 3, total / 2, total * 5 / 7, total - 3, total - 1, total}) {
        SCOPED_TRACE("write " + std::to_string(at) + " of " + std::to_string(total));
        makeWorkDb(db);
        disk.arm(at);
        EXPECT_NE(run(), 0);
        EXPECT_FALSE(errorLib.empty());
        disk.arm(0);
        EXPECT_EQ(run(), 0) << errorLib;
        EXPECT_EQ(prices(db), expected);
        EXPECT_EQ(sys(db, "OFFSET"), platform::DbValue(-1));
    }
}

TEST_F(ImportTest, KillMidBatchLosesAtMostTheBatchTime)
{
    // Each record takes 150 ms on the importer's clock; the import is killed
    // (no clean-up at all) once it has done killAfter records.
    constexpr auto perRecord = std::chrono::milliseconds(150);
    constexpr int total = 60;
    testsupport::writeFile(file, records(total));
    for (const int killAfter : {5, 14, 15, 25, 58}) {
        SCOPED_TRACE("killed after record " + std::to_string(killAfter));
        makeWorkDb(db);
        // A child takes the kill so that the test survives it. The database is opened only after
        // the fork, as SQLite connections must not be carried across one.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            clsStavrix importer;
            importer.DB_Work(openDb(db));
            auto now = std::chrono::steady_clock::time_point{};
            int done = 0;
            importer.Now = [&] { return now; };
            importer.PercentChange = [&](std::uint8_t) {
                // The importer's clock moves only here, so the batch time is measured in records
                // and not by the speed of the machine.
                now += perRecord;
                if (++done == killAfter)
                    raise(SIGKILL);
            };
            importer.Import(platform::textFromPath(file), true);
            // Reached only if no kill came; the normal exit then fails the signal check below.
            // _exit skips the clean-up of the copied test process.
            _exit(1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

        const platform::DbValue offset = sys(db, "OFFSET");
        ASSERT_TRUE(offset.isInteger());
        // Turns OFFSET back into a count of records: 521 gives 520 / 52 = 10, and 0 means nothing
        // was kept yet.
        const std::int64_t kept = offset.integer() > 0 ? (offset.integer() - 1) / 52 : 0;
        EXPECT_EQ(prices(db).size(), static_cast<std::size_t>(kept)) << "what is kept is what OFFSET says";
        EXPECT_LE((killAfter - kept) * perRecord, clsStavrix::kBatchTime);

        events.clear();
        ASSERT_EQ(run(), 0) << errorLib;
        EXPECT_EQ(events.size(), static_cast<std::size_t>(total - kept)) << "resumed where it was kept";
        EXPECT_EQ(prices(db).size(), static_cast<std::size_t>(total));
        EXPECT_EQ(sys(db, "OFFSET"), platform::DbValue(-1));
    }
}

// Imports file into the work database db while its disk is full, then again
// once makeRoom has made room: empty when the first run told the user so in
// French and the second completed the import; else what went wrong.
std::string fullDiskThenResume(const fs::path &db, const fs::path &file, int records,
                               const std::function<void()> &makeRoom)
{
    // Faults are returned as text instead of raised as test checks, because a check that fails in
    // a forked child is not seen by the parent.
    const auto import = [&](bool force, std::string &errorLib) {
        clsStavrix importer;
        importer.DB_Work(openDb(db));
        const std::int32_t result = importer.Import(platform::textFromPath(file), force);
        errorLib = importer.ErrorLib;
        return result;
    };
    std::string errorLib;
    // Forced, so it starts from the first record; the second run is not, as forcing would ignore
    // the position kept by this one.
    const std::int32_t first = import(true, errorLib);
    makeRoom();
    if (first != platform::dberr::kDiskFull)
        return "first run: " + std::to_string(first) + " " + errorLib;
    if (errorLib.rfind("Le disque est plein", 0) != 0 || errorLib.find("reprendra") == std::string::npos)
        return "first run's text: " + errorLib;
    const std::int32_t second = import(false, errorLib);
    if (second != 0)
        return "second run: " + std::to_string(second) + " " + errorLib;
    if (prices(db).size() != static_cast<std::size_t>(records) || sys(db, "OFFSET") != platform::DbValue(-1))
        return "second run left " + std::to_string(prices(db).size()) + " prices";
    return {};
}

// Runs body in a child process with a small file system mounted on folder
// (a mount namespace of its own); the child's answer, or nothing when the
// system lets no file system be mounted.
std::optional<std::string> inSmallFileSystem(const fs::path &folder,
                                             const std::function<std::string(const std::function<void()> &)> &body)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        // Sends the text through the pipe and leaves the child. The exit code tells the parent
        // what the text is worth: 0 an answer, 2 no file system could be mounted, 3 the pipe
        // failed.
        const auto answer = [&](const std::string &text, int code) {
            if (write(pipeFds[1], text.data(), text.size()) < 0)
                code = 3;
            _exit(code);
        };
        // A mount namespace of one's own needs privileges; a new user namespace grants them inside
        // it where the system allows that.
        if (unshare(CLONE_NEWNS) != 0 && unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            answer("", 2);
        // The tree is made private first, or the new mount could spread to the parent's namespace.
        // The mount goes when the child's namespace does.
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=96k") != 0)
            answer("", 2);
        // Room is made by remounting the same tmpfs with a larger limit, which keeps the files in
        // it.
        answer(body([&] { mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT, "size=16m"); }), 0);
    }
    // The parent must close its copy of the write end, or the read below would never see the end
    // of the data.
    close(pipeFds[1]);
    std::string text;
    char buffer[512];
    // Reading to the end comes before waiting: a child with more text than the pipe holds would
    // block while the parent waited for it.
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 2)
        return std::nullopt;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the child ended with status " + std::to_string(status) + ": " + text;
    return text;
}

TEST_F(ImportTest, FullDiskIsToldInFrenchAndTheImportResumes)
{
    constexpr int kRecords = 3000;
    testsupport::writeFile(file, records(kRecords));
    {
        SCOPED_TRACE("a full file system");
        const fs::path small = dir / "small disk";
        fs::create_directory(small);
        // The price file stays outside the small disk: 3000 records make 156000 bytes, more than
        // the 96k mounted, and it is the database that has to run out of room.
        const auto answer = inSmallFileSystem(small, [&](const std::function<void()> &makeRoom) {
            makeWorkDb(small / "ORVA_WORK.MDB");
            return fullDiskThenResume(small / "ORVA_WORK.MDB", file, kRecords, makeRoom);
        });
        if (answer)
            EXPECT_EQ(*answer, "");
        else
            std::printf("no file system can be mounted here: the full file system is not tried\n");
    }
    {
        SCOPED_TRACE("the engine finds the disk full");
        makeWorkDb(db);
        FullDiskOnce disk;
        disk.arm(40);
        EXPECT_EQ(fullDiskThenResume(db, file, kRecords, [&] { disk.arm(0); }), "");
    }
}

TEST_F(ImportTest, ErrorsEndTheImportWithTheirNumber)
{
    testsupport::writeFile(file, records(2));
    // Without the row there is no position to read: the import ends with an error instead of
    // assuming 0.
    exec(db, "DELETE FROM T_SYS");
    EXPECT_EQ(run(), platform::dberr::kNoCurrentRecord);
    EXPECT_FALSE(errorLib.empty());
    EXPECT_TRUE(prices(db).empty());

    exec(db, "INSERT INTO T_SYS (OFFSET) VALUES (0)");
    fs::remove(file);
    EXPECT_EQ(run(), 53);
    EXPECT_EQ(errorLib, "File not found");
    EXPECT_EQ(sys(db, "OFFSET"), platform::DbValue(0));
}

TEST_F(ImportTest, OlderWorkDatabaseGetsTheFileColumns)
{
    // This T_SYS lacks FICHIER, TAILLE and DT_FICHIER; the run has to add them, and TAILLE then
    // holds 2 * 52 = 104.
    testsupport::makeDatabase(db, {"CREATE TABLE T_PRPX (NUMPR TEXT, PX_HT REAL, PX_TTC REAL)",
                                   "CREATE TABLE T_SYS (OFFSET INTEGER, DT_MAJPX TEXT)",
                                   "INSERT INTO T_SYS VALUES (0, NULL)"});
    testsupport::writeFile(file, records(2));
    ASSERT_EQ(run(), 0) << errorLib;
    EXPECT_EQ(prices(db).size(), 2u);
    EXPECT_EQ(sys(db, "TAILLE"), platform::DbValue(104));
}

} // namespace

// A work database that came as a Jet file: the import's opening converts it in
// place (once), the import writes into the converted file, and the viewer's
// copy of the program folder's work database reads the new prices.
TEST_F(ImportTest, JetWorkDatabaseIsConvertedOnceImportedIntoAndReadByTheViewer)
{
    setenv("XDG_CACHE_HOME", (dir / ".cache").c_str(), 1);
    const fs::path disc = dir / "jet";
    const std::string make = testsupport::shellWord(testsupport::sourceDir() / "sample" / "make-disc") + " --jet " +
                             testsupport::shellWord(disc) + " >/dev/null";
    ASSERT_EQ(std::system(make.c_str()), 0);
    ASSERT_TRUE(platform::jet::isJetFile(disc / "program" / "ORVA_WORK.MDB"));
    fs::copy_file(disc / "program" / "ORVA_WORK.MDB", db, fs::copy_options::overwrite_existing);
    const std::string jetBytes = testsupport::readFile(db);
    const auto found = platform::findFiles(disc / "program" / "tarv*.*");
    ASSERT_FALSE(found.empty());
    fs::copy_file(found.front(), file);
    int conversions = 0;
    platform::setConversionObserver([&](bool converting) { conversions += converting ? 1 : 0; });

    ASSERT_EQ(run(), 0) << errorLib;
    EXPECT_EQ(conversions, 1);
    EXPECT_FALSE(platform::jet::isJetFile(db));
    EXPECT_EQ(testsupport::readFile(platform::jet::keptName(db)), jetBytes);
    EXPECT_EQ(sys(db, "OFFSET"), platform::DbValue(-1));

    testsupport::ScopedFakeUi ui;
    testsupport::EndRecorder ends;
    // sub_Declare is global: it is reset before use and again at the end, so settings of other
    // tests do not enter and none are left behind.
    orva::resetDeclare();
    platform::setProgramDir(dir);
    sub_Declare.TempDir = platform::textFromPath(dir / "temp");
    fs::create_directories(dir / "temp");
    Sub_Bdd::DbHandle work = Sub_Bdd::Open_DB_Work();
    // The work database is open by now, so the global folder and observer are reset before the
    // next ASSERT, which could leave the test early.
    platform::setProgramDir({});
    platform::setConversionObserver({});
    ASSERT_NE(work, nullptr);
    EXPECT_TRUE(ui.messageBox.shown.empty());
    EXPECT_EQ(conversions, 1);
    const std::string bytes = testsupport::readFile(file);
    int numbered = 0;
    for (std::size_t at = 0; at < bytes.size(); at += clsStavrix::kRecordSize) {
        const std::string rec = bytes.substr(at, clsStavrix::kRecordSize);
        const std::string numpr = clsStavrix::Part_Number(rec.substr(0, 13));
        if (platform::isBlank(numpr))
            continue;
        ++numbered;
        SCOPED_TRACE(numpr);
        const platform::DbValue ht = Sub_Bdd::Aff_Field(work, "T_PRPX", "PX_HT", "NUMPR=?", {numpr});
        ASSERT_TRUE(ht.isNumber());
        EXPECT_DOUBLE_EQ(ht.number(), std::stod(rec.substr(17, 11)));
    }
    EXPECT_GT(numbered, 0);
    work->close();
    orva::resetDeclare();
}
