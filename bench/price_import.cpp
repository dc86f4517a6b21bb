// Price files upserted into T_PRPX by the importer, against a bare loop that
// parses the same records and upserts them with one prepared statement in one
// transaction; and the import through the tool's window and gauge
// (offscreen) against the importer alone. The table is the work database's,
// with its collation. The default file is in random part order.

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

// The baseline: parse and upsert each record with one statement.
void bareLoop(const fs::path &file, const fs::path &dbPath)
{
    sqlite3 *db = bench::openBare(dbPath, SQLITE_OPEN_READWRITE);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO T_PRPX (NUMPR, PX_HT, PX_TTC) VALUES (?, ?, ?) "
                       "ON CONFLICT(NUMPR) DO UPDATE SET PX_HT = excluded.PX_HT, PX_TTC = excluded.PX_TTC",
                       -1, &stmt, nullptr);
    std::FILE *in = std::fopen(file.c_str(), "rb");
    char rec[52];
    while (std::fread(rec, 1, 52, in) == 52) {
        const std::string numpr = std::string(rec + 7, 4) + " " + std::string(rec + 11, 2);
        sqlite3_bind_text(stmt, 1, numpr.c_str(), static_cast<int>(numpr.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(stmt, 2, std::strtod(std::string(rec + 17, 11).c_str(), nullptr));
        sqlite3_bind_double(stmt, 3, std::strtod(std::string(rec + 29, 11).c_str(), nullptr));
        sqlite3_step(stmt);
        sqlite3_reset(stmt);
    }
    std::fclose(in);
    sqlite3_finalize(stmt);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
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

Pair measure(const fs::path &file, const fs::path &dir, int reps)
{
    return {medianSeconds([&](const fs::path &db) { bareLoop(file, db); }, dir, reps),
            medianSeconds([&](const fs::path &db) { importer(file, db); }, dir, reps)};
}

} // namespace

constexpr const char *kUsage = "usage: scripts/bench price_import\n"
                               "  Times the price import of generated price files against a bare upsert loop.";

int main(int argc, char **argv)
{
    bench::takeArguments(argc, argv, kUsage);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    const fs::path dir = fs::temp_directory_path() / "orva-bench-price";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "tarv0000.dat";
    const int reps = repetitions();

    makePriceFile(file, kRecords, false);
    const Pair sorted = measure(file, dir, reps);
    makePriceFile(file, kRecords, true);
    const Pair random = measure(file, dir, reps);

    platform::setProgramDir(dir);
    platform::setEndHandler([](int) {});
    double window = 0;
    {
        orva::Form1Window form;
        form.start();
        window = medianSeconds([&](const fs::path &) { throughWindow(form); }, dir, reps);
    }

    makePriceFile(file, kLargeRecords, true);
    const Pair large = measure(file, dir, 1);
    fs::remove_all(dir);

    std::printf("records: %d (key order and random order), %d (random order, one run)\n", kRecords, kLargeRecords);
    std::printf("key order: bare upsert loop %.3f s, importer %.3f s, ratio %.2f\n", sorted.bare, sorted.ours,
                sorted.ours / sorted.bare);
    std::printf("random order: bare upsert loop %.3f s, importer %.3f s, ratio %.2f\n", random.bare, random.ours,
                random.ours / random.bare);
    std::printf("random order, 5M records: bare upsert loop %.3f s, importer %.3f s, ratio %.2f\n", large.bare,
                large.ours, large.ours / large.bare);
    std::printf("random order through the window and gauge (offscreen): %.3f s, ratio to the importer %.2f\n", window,
                window / random.ours);
    const double worst = std::max({sorted.ours / sorted.bare, random.ours / random.bare, large.ours / large.bare,
                                   window / random.ours});
    std::printf("ratio: %.2f\n", worst);
    return 0;
}
