// A million-record price file upserted into T_PRPX by the importer, against a
// bare loop that parses the same records and upserts them with one prepared
// statement in one transaction.

#include "clsStavrix.h"

#include "database.h"
#include "files.h"
#include "sqlite_fixture.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kRecords = 1000000;

int repetitions()
{
    const char *text = std::getenv("ORVA_BENCH_REPS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 3;
}

void makeDb(const fs::path &path)
{
    testsupport::makeDatabase(
        path, {"CREATE TABLE T_PRPX (NUMPR TEXT COLLATE NOCASE, PX_HT REAL, PX_TTC REAL)",
               "CREATE UNIQUE INDEX IX_PRPX_NUMPR ON T_PRPX (NUMPR)",
               "CREATE TABLE T_SYS (OFFSET INTEGER, DT_MAJPX TEXT, FICHIER TEXT, TAILLE INTEGER, DT_FICHIER TEXT)",
               "INSERT INTO T_SYS (OFFSET) VALUES (0)"});
}

void makePriceFile(const fs::path &path)
{
    std::ofstream out(path, std::ios::binary);
    char rec[64];
    for (int i = 0; i < kRecords; ++i) {
        std::snprintf(rec, sizeof rec, "%013d 01 %11.2f %11.2f%10s\r\n", i, i * 0.01, i * 0.012, "");
        out.write(rec, 52);
    }
}

// The baseline: parse and upsert each record with one statement.
void bareLoop(const fs::path &file, const fs::path &dbPath)
{
    sqlite3 *db = nullptr;
    sqlite3_open(dbPath.c_str(), &db);
    platform::registerComparisonRules(db);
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

// Median seconds of runs on a fresh database each time.
double medianSeconds(const std::function<void(const fs::path &)> &body, const fs::path &dir)
{
    std::vector<double> times;
    for (int i = 0; i < repetitions(); ++i) {
        const fs::path db = dir / "ORVA_WORK.MDB";
        makeDb(db);
        const auto start = std::chrono::steady_clock::now();
        body(db);
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main()
{
    const fs::path dir = fs::temp_directory_path() / "orva-bench-price";
    fs::create_directories(dir);
    const fs::path file = dir / "tarv0000.dat";
    makePriceFile(file);

    const double bare = medianSeconds([&](const fs::path &db) { bareLoop(file, db); }, dir);
    const double ours = medianSeconds([&](const fs::path &db) { importer(file, db); }, dir);
    std::printf("records: %d\n", kRecords);
    std::printf("bare prepared-statement upsert loop: %.3f s\n", bare);
    std::printf("importer (batches of %d, OFFSET with each commit): %.3f s\n", orva::clsStavrix::kBatchRecords, ours);
    fs::remove_all(dir);
    std::printf("ratio: %.2f\n", ours / bare);
    return 0;
}
