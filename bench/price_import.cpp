// Price files upserted into T_PRPX by the importer, against the least work
// that gives the same table: in key order a bare loop that parses the records
// and upserts them with one prepared statement in one transaction; in random
// order the same after a stable sort of all the records by key, so that the
// last record of a part number wins. The import commits its batches, so a
// record whose part number comes again in a later batch is still written: its
// floor upserts every record. For comparison the 5M file is also timed with
// one upsert per part number, which no import that keeps its position can do.
// And the import through the tool's window
// and gauge (offscreen) against the importer alone. The table is the work
// database's, with its collation.

#include "Form1Window.h"
#include "bench_support.h"
#include "clsStavrix.h"

#include "database.h"
#include "end.h"
#include "files.h"
#include "folders.h"
#include "sqlite_fixture.h"

#include <QApplication>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kRecords = 1000000;
constexpr int kLargeRecords = 5000000;

int repetitions()
{
    const char *text = std::getenv("ORVA_BENCH_REPS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 3;
}

void makeDb(const fs::path &path)
{
    testsupport::makeDatabase(
        path, {"CREATE TABLE T_PRPX (NUMPR TEXT COLLATE LATIN1_NOCASE, PX_HT REAL, PX_TTC REAL)",
               "CREATE UNIQUE INDEX IX_PRPX_NUMPR ON T_PRPX (NUMPR)",
               "CREATE TABLE T_SYS (OFFSET INTEGER, DT_MAJPX TEXT, FICHIER TEXT, TAILLE INTEGER, DT_FICHIER TEXT)",
               "INSERT INTO T_SYS (OFFSET) VALUES (0)"});
}

// n records; in random order the part numbers come shuffled (a fixed seed).
// Part numbers keep their last six digits, so past a million they repeat and
// update rows already there.
void makePriceFile(const fs::path &path, int n, bool random)
{
    std::vector<int> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    if (random)
        std::shuffle(order.begin(), order.end(), std::mt19937(20240510));
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    char rec[64];
    for (int i : order) {
        std::snprintf(rec, sizeof rec, "%013d 01 %11.2f %11.2f%10s\r\n", i, (i % 100000) * 0.01,
                      (i % 100000) * 0.012, "");
        out.write(rec, 52);
    }
}

struct Price {
    std::string numpr;
    double ht;
    double ttc;
};

// Reads the file's records and hands each to add.
template <typename Add> void readPrices(const fs::path &file, Add add)
{
    std::FILE *in = std::fopen(file.c_str(), "rb");
    char rec[52];
    while (std::fread(rec, 1, 52, in) == 52)
        add(Price{std::string(rec + 7, 4) + " " + std::string(rec + 11, 2),
                  std::strtod(std::string(rec + 17, 11).c_str(), nullptr),
                  std::strtod(std::string(rec + 29, 11).c_str(), nullptr)});
    std::fclose(in);
}

// Upserts the prices that read hands over with one prepared statement in one
// transaction.
template <typename Read> void upsertAll(const fs::path &dbPath, Read read)
{
    sqlite3 *db = bench::openBare(dbPath, SQLITE_OPEN_READWRITE);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO T_PRPX (NUMPR, PX_HT, PX_TTC) VALUES (?, ?, ?) "
                       "ON CONFLICT(NUMPR) DO UPDATE SET PX_HT = excluded.PX_HT, PX_TTC = excluded.PX_TTC",
                       -1, &stmt, nullptr);
    read([stmt](const Price &p) {
        sqlite3_bind_text(stmt, 1, p.numpr.c_str(), static_cast<int>(p.numpr.size()), SQLITE_STATIC);
        sqlite3_bind_double(stmt, 2, p.ht);
        sqlite3_bind_double(stmt, 3, p.ttc);
        sqlite3_step(stmt);
        sqlite3_reset(stmt);
    });
    sqlite3_finalize(stmt);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Key order: each record parsed and upserted as it is read.
void bareLoop(const fs::path &file, const fs::path &dbPath)
{
    upsertAll(dbPath, [&](auto upsert) { readPrices(file, upsert); });
}

// Random order: all the records sorted stably by key (the index's
// comparison), then upserted in that order; lastOnly: only the last record of
// each part number.
void sortedUpserts(const fs::path &file, const fs::path &dbPath, bool lastOnly)
{
    std::vector<Price> prices;
    readPrices(file, [&](Price &&p) { prices.push_back(std::move(p)); });
    std::stable_sort(prices.begin(), prices.end(), [](const Price &a, const Price &b) {
        return platform::compareNoCase(a.numpr, b.numpr) < 0;
    });
    upsertAll(dbPath, [&](auto upsert) {
        for (std::size_t i = 0; i < prices.size(); ++i)
            if (!lastOnly || i + 1 == prices.size() ||
                platform::compareNoCase(prices[i].numpr, prices[i + 1].numpr) != 0)
                upsert(prices[i]);
    });
}

void sortedFloor(const fs::path &file, const fs::path &dbPath)
{
    sortedUpserts(file, dbPath, false);
}

void importer(const fs::path &file, const fs::path &dbPath)
{
    orva::clsStavrix prpx;
    prpx.DB_Work(platform::Database::open(dbPath, platform::OpenMode::SharedWritable));
    prpx.DoEvents = [] {};
    prpx.PercentChange = [](std::uint8_t) {};
    if (prpx.Import(platform::textFromPath(file), true) != 0)
        std::fprintf(stderr, "import failed: %s\n", prpx.ErrorLib.c_str());
}

// The tool's window on the program folder of the file: GO imports it.
void throughWindow(orva::Form1Window &window)
{
    window.form().cmdGO_Click();
}

// Median seconds of runs on a fresh database each time.
double medianSeconds(const std::function<void(const fs::path &)> &body, const fs::path &dir, int reps)
{
    std::vector<double> times;
    for (int i = 0; i < reps; ++i) {
        const fs::path db = dir / "ORVA_WORK.MDB";
        makeDb(db);
        const auto start = std::chrono::steady_clock::now();
        body(db);
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return bench::median(times);
}

struct Pair {
    double bare;
    double ours;
};

Pair measure(const fs::path &file, const fs::path &dir, int reps, bool random)
{
    return {medianSeconds([&](const fs::path &db) { (random ? sortedFloor : bareLoop)(file, db); }, dir, reps),
            medianSeconds([&](const fs::path &db) { importer(file, db); }, dir, reps)};
}

} // namespace

constexpr const char *kUsage = "usage: scripts/bench price_import\n"
                               "  Times the price import of generated price files against the least work that gives the\n"
                               "  same table: a bare upsert loop in key order, a stable sort by key first in random order.";

int main(int argc, char **argv)
{
    bench::takeArguments(argc, argv, kUsage);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    std::string pattern = (fs::temp_directory_path() / "orva-bench-price-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path dir = pattern;
    const fs::path file = dir / "tarv0000.dat";
    const int reps = repetitions();

    makePriceFile(file, kRecords, false);
    const Pair sorted = measure(file, dir, reps, false);
    makePriceFile(file, kRecords, true);
    const Pair random = measure(file, dir, reps, true);

    platform::setProgramDir(dir);
    platform::setEndHandler([](int) {});
    double window = 0;
    {
        orva::Form1Window form;
        form.start();
        window = medianSeconds([&](const fs::path &) { throughWindow(form); }, dir, reps);
    }

    makePriceFile(file, kLargeRecords, true);
    const Pair large = measure(file, dir, 1, true);
    const double lastOnly = medianSeconds([&](const fs::path &db) { sortedUpserts(file, db, true); }, dir, 1);
    fs::remove_all(dir);

    std::printf("records: %d (key order and random order), %d (random order, one run)\n", kRecords, kLargeRecords);
    std::printf("key order: bare upsert loop %.3f s, importer %.3f s, ratio %.2f\n", sorted.bare, sorted.ours,
                sorted.ours / sorted.bare);
    std::printf("random order: sorted upsert %.3f s, importer %.3f s, ratio %.2f\n", random.bare, random.ours,
                random.ours / random.bare);
    std::printf("random order, 5M records: sorted upsert %.3f s, importer %.3f s, ratio %.2f\n", large.bare,
                large.ours, large.ours / large.bare);
    std::printf("random order, 5M records: sorted, one upsert per part number %.3f s, importer's ratio to it %.2f\n",
                lastOnly, large.ours / lastOnly);
    std::printf("random order through the window and gauge (offscreen): %.3f s, ratio to the importer %.2f\n", window,
                window / random.ours);
    const double worst = std::max({sorted.ours / sorted.bare, random.ours / random.bare, large.ours / large.bare,
                                   window / random.ours});
    std::printf("ratio: %.2f\n", worst);
    return 0;
}
