// The opening of the large catalogue written as Jet files: the first opening
// (the conversion into SQLite, in a child process) against a bare libmdb read
// of every row with a bulk insert of them into SQLite in one transaction, and
// the second opening (the converted copy in the cache) against opening the
// same catalogue written as SQLite files. Both in the same run.
//
//   bench_jet_open [JETDISC [SQLITEDISC]]   default $ORVA_BENCH_JET_DISC and
//                                           $ORVA_BENCH_DISC
#include <glib.h>

#include <mdbtools.h>

#include "bench_support.h"
#include "database.h"
#include "folders.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Both counts are odd, so the median is a measured run. The first opening is repeated far less
// because each run converts the whole catalogue.
constexpr int kFirstRepetitions = 5;
constexpr int kSecondRepetitions = 101;
// Paths below a disc folder. The same names are used under the Jet disc and the SQLite disc, so
// openEach works on either.
const char *const kCatalogue[] = {"disc/DATA/ORVA_ALL.MDB", "disc/DATA/FR/ORVA_FR.MDB", "disc/DATA/GB/ORVA_GB.MDB"};

double seconds(const std::function<void()> &work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each database is closed before the next is opened, so the time covers opening and closing three
// files in turn.
void openEach(const fs::path &disc)
{
    for (const char *file : kCatalogue)
        platform::Database::open(disc / file, platform::OpenMode::ExclusiveReadOnly)->close();
}

// Every row of every user table of jet read through libmdb's bound columns
// and inserted into a new SQLite file in one transaction.
std::uint64_t bareCopy(const fs::path &jet, const fs::path &out)
{
    // The callers pass the same output path for one file after another, so the old copy must go
    // before tables are created again. A path that does not exist is no error here.
    fs::remove(out);
    MdbHandle *mdb = mdb_open(jet.c_str(), MDB_NOFLAGS);
    if (!mdb || !mdb_read_catalog(mdb, MDB_TABLE)) {
        std::fprintf(stderr, "cannot read %s\n", jet.c_str());
        std::exit(1);
    }
    sqlite3 *db = bench::openBare(out, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // The two settings come before BEGIN, since SQLite does not change them inside a transaction.
    // Without journal or flushing a crash would ruin the file, which is acceptable for a copy that
    // is thrown away.
    sqlite3_exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN", nullptr, nullptr, nullptr);
    std::uint64_t rows = 0;
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(mdb->catalog, i));
        // Skips the system tables that the Jet file keeps for itself.
        if (entry->object_type != MDB_TABLE || !mdb_is_user_table(entry))
            continue;
        MdbTableDef *table = mdb_read_table(entry);
        // Fills table->columns, which the loop over the columns below reads.
        mdb_read_columns(table);
        // Names are quoted, so one with a blank or one that is an SQL keyword still works.
        std::string create = std::string("CREATE TABLE \"") + table->name + "\" (";
        std::string insert = std::string("INSERT INTO \"") + table->name + "\" VALUES (";
        // One buffer per column, allocated before binding and not resized later, because libmdb
        // keeps the addresses and writes there on each fetch.
        std::vector<std::vector<char>> values(table->num_cols, std::vector<char>(MDB_BIND_SIZE));
        std::vector<int> lengths(table->num_cols);
        for (unsigned c = 0; c < table->num_cols; ++c) {
            const auto *col = static_cast<MdbColumn *>(g_ptr_array_index(table->columns, c));
            // For columns A and B the lists grow to "A", "B" and to ?, ? before the closing
            // bracket is added.
            create += std::string(c ? ", \"" : "\"") + col->name + "\"";
            insert += c ? ", ?" : "?";
            // libmdb counts bound columns from 1, while the array counts from 0.
            mdb_bind_column(table, static_cast<int>(c) + 1, values[c].data(), &lengths[c]);
        }
        sqlite3_exec(db, (create + ")").c_str(), nullptr, nullptr, nullptr);
        sqlite3_stmt *stmt = nullptr;
        // Prepared after the table has been created, because SQLite looks the table up while
        // preparing.
        sqlite3_prepare_v2(db, (insert + ")").c_str(), -1, &stmt, nullptr);
        mdb_rewind_table(table);
        while (mdb_fetch_row(table)) {
            // SQLITE_STATIC makes SQLite use the buffers without copying them. That holds because
            // the row is stepped and reset before the next fetch overwrites them.
            for (unsigned c = 0; c < table->num_cols; ++c)
                sqlite3_bind_text(stmt, static_cast<int>(c) + 1, values[c].data(), lengths[c], SQLITE_STATIC);
            sqlite3_step(stmt);
            sqlite3_reset(stmt);
            ++rows;
        }
        sqlite3_finalize(stmt);
        mdb_free_tabledef(table);
    }
    // All statements are finalized by now, and the commit ends the single transaction that holds
    // the rows of all tables.
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    mdb_close(mdb);
    return rows;
}

} // namespace

constexpr const char *kUsage = "usage: scripts/bench jet_open [JETDISC SQLITEDISC]\n"
                               "  Times the first (converting) and second opening of the catalogue written as Jet files\n"
                               "  (else ORVA_BENCH_JET_DISC) against libmdb and SQLite, and against the SQLite disc\n"
                               "  (else ORVA_BENCH_DISC).";

int main(int argc, char **argv)
{
    bench::takeArguments(argc, argv, kUsage, 2);
    const char *jetEnv = std::getenv("ORVA_BENCH_JET_DISC");
    const char *sqliteEnv = std::getenv("ORVA_BENCH_DISC");
    // An argument takes precedence over its variable; giving just the first one leaves the SQLite
    // disc to ORVA_BENCH_DISC.
    const fs::path jetDisc = argc > 1 ? fs::path(argv[1]) : fs::path(jetEnv ? jetEnv : "");
    const fs::path sqliteDisc = argc > 2 ? fs::path(argv[2]) : fs::path(sqliteEnv ? sqliteEnv : "");
    for (const char *file : kCatalogue) {
        // Each file must exist on both discs, as the second opening is compared with the same
        // catalogue on the SQLite disc.
        if (!fs::is_regular_file(jetDisc / file) || !fs::is_regular_file(sqliteDisc / file)) {
            bench::refuse(kUsage, std::string("not a pair of catalogues this benchmark can use: no ") + file);
        }
    }
    const char *temp = std::getenv("TEMP");
    const fs::path work = fs::path(temp ? temp : "/tmp") / "bench_jet_open";
    fs::remove_all(work);
    fs::create_directories(work);
    // Set before the first opening and before cacheDir() is emptied below, so that the benchmark's
    // cache lies in its work folder.
    setenv("XDG_CACHE_HOME", (work / "cache").c_str(), 1);

    std::vector<double> first, baseline, second, sqlite;
    std::uint64_t rows = 0;
    for (int rep = 0; rep < kFirstRepetitions; ++rep) {
        // Emptying the cache, outside the timed part, makes each of these openings convert again.
        fs::remove_all(platform::cacheDir());
        first.push_back(seconds([&] { openEach(jetDisc); }));
        baseline.push_back(seconds([&] {
            // Restarted in each repetition, so the printed number is the rows of one pass over the
            // three files.
            rows = 0;
            for (const char *file : kCatalogue)
                rows += bareCopy(jetDisc / file, work / "bare.sqlite");
        }));
    }
    // The cache is not emptied any more, so these openings find the copies left by the last
    // conversion. The two discs alternate, so that drift of the machine touches both.
    for (int rep = 0; rep < kSecondRepetitions; ++rep) {
        second.push_back(seconds([&] { openEach(jetDisc); }));
        sqlite.push_back(seconds([&] { openEach(sqliteDisc); }));
    }
    const double f = bench::median(first), b = bench::median(baseline);
    const double s = bench::median(second), q = bench::median(sqlite);
    std::printf("catalogue: %s (%llu rows)\n", jetDisc.c_str(), static_cast<unsigned long long>(rows));
    std::printf("first opening (conversion), median of %d: %.3f s\n", kFirstRepetitions, f);
    std::printf("baseline (bare libmdb read + one-transaction SQLite insert), median of %d: %.3f s\n",
                kFirstRepetitions, b);
    std::printf("second opening (cache), median of %d: %.3f ms\n", kSecondRepetitions, s * 1e3);
    std::printf("opening the SQLite disc, median of %d: %.3f ms\n", kSecondRepetitions, q * 1e3);
    // The goals are printed for the reader and not enforced: the exit code stays 0 whatever the
    // ratios.
    std::printf("second opening / SQLite disc: %.3f (goal 1.1)\n", s / q);
    std::printf("first opening / baseline (goal 1.5)\n");
    std::printf("ratio: %.3f\n", f / b);
    return 0;
}
