// Database lookups and page-line reads through the catalogue routines, against
// the same work done with bare prepared SQLite statements in the same run.
//
//   bench_db [DISC]   DISC defaults to $ORVA_BENCH_DISC; a folder without a
//                     language database is refused.
#include "bench_support.h"
#include "Sub_Bdd.h"
#include "Sub_Bdd_records.h"
#include "database.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// An odd number of rounds makes the median the time of an actual round and not the mean of two.
constexpr int kRepetitions = 9;
constexpr int kPagesPerRound = 200;
// With a full sample of 200 pages, 2000 lookups go over the sample ten times.
constexpr int kLookupsPerRound = 2000;

// The page codes are chosen once before timing, so both sides get the same keys in the same order.
struct Sample {
    std::vector<std::string> pageCodes;
};

// A language database of the disc: the largest ORVA_??.MDB under it.
fs::path findLanguageDb(const fs::path &disc)
{
    // Stays empty when nothing matches, and main refuses the folder on that.
    fs::path best;
    std::uintmax_t bestSize = 0;
    std::error_code ec;
    // Given the error code, a folder that cannot be opened yields the end iterator instead of an
    // exception, so the loop is skipped and the empty path returned.
    for (auto it = fs::recursive_directory_iterator(disc, ec); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename().string();
        std::string upper = name;
        std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
        // Eleven characters are the five of ORVA_, two for the language and the four of .MDB, so
        // ORVA_FR.MDB passes and a shorter or longer name fails.
        if (upper.size() == 11 && upper.rfind("ORVA_", 0) == 0 && upper.ends_with(".MDB") && upper != "ORVA_ALL.MDB") {
            // On failure file_size sets ec and returns the largest value of its type, so ec is
            // tested before the size. The strict comparison keeps the first of two files of equal
            // size.
            const auto size = fs::file_size(it->path(), ec);
            if (!ec && size > bestSize) {
                best = it->path();
                bestSize = size;
            }
        }
    }
    return best;
}

// Reads the distinct page codes of T_PG and keeps at most kPagesPerRound of them; a smaller table
// gives a shorter sample.
Sample pickPages(platform::Database &db)
{
    Sample s;
    auto rows = db.openRecordset("SELECT DISTINCT NUMPAGE FROM T_PG", {}, platform::RecordsetType::ForwardOnly);
    std::vector<std::string> all;
    for (; !rows->eof(); rows->moveNext())
        all.push_back(rows->field(0).text());
    // Spread over the whole table, in a fixed order that is not the stored one.
    const std::size_t step = all.size() / kPagesPerRound > 0 ? all.size() / kPagesPerRound : 1;
    // With 1000 codes step is 5, so i runs 0, 5, 10 and the codes taken are 0, 595 and 190. As
    // 7919 is prime, no code comes twice unless their number is a multiple of it.
    for (std::size_t i = 0; i < all.size() && s.pageCodes.size() < kPagesPerRound; i += step)
        s.pageCodes.push_back(all[(i * 7919) % all.size()]);
    return s;
}

double seconds(const std::function<void()> &work)
{
    // The steady clock cannot be set back, so a change of the system time during a run does not
    // distort it.
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// --- the same work on bare statements -------------------------------------

struct BareFieldPlan {
    // Index of the column in the rows of SELECT *, counted from 0.
    int column;
    // A pointer to member lets one loop fill the text fields of a line from a table instead of
    // naming each field.
    std::string PageLine::*member;
    // Length in bytes that the field is padded or cut to.
    int width;
};

void bareFill(std::string &field, sqlite3_stmt *stmt, int column, int width)
{
    // The text is asked for before its length, because the conversion to text can change the
    // number of bytes. A NULL column gives a null pointer and length 0, which ends as a field of
    // blanks.
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
    field.assign(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
    // At width 5, AB becomes AB and three blanks, and ABCDEFG is cut to ABCDE.
    field.resize(static_cast<std::size_t>(width), ' ');
}

} // namespace

constexpr const char *kUsage = "usage: scripts/bench db [DISC]\n"
                               "  Times page lookups and page-line reads of the largest language database under DISC\n"
                               "  (else ORVA_BENCH_DISC) through the database layer, against bare SQLite statements.";

int main(int argc, char **argv)
{
    bench::takeArguments(argc, argv, kUsage, 1);
    // No needed files are listed, so the check that the folder is usable rests on findLanguageDb
    // below. An empty argument counts as none and falls back to the environment variable.
    const fs::path disc = bench::catalogue(argc > 1 ? argv[1] : nullptr, {}, kUsage);
    const fs::path dbPath = findLanguageDb(disc);
    if (dbPath.empty())
        bench::refuse(kUsage, "not a catalogue this benchmark can use: no language database (ORVA_??.MDB) under " +
                                  disc.string());
    auto db = platform::Database::open(dbPath, platform::OpenMode::ExclusiveReadOnly);
    const Sample sample = pickPages(*db);
    std::printf("database: %s, %zu pages sampled\n", dbPath.c_str(), sample.pageCodes.size());

    sqlite3 *bare = nullptr;
    // The bare connection gets the settings the layer gives a read-only
    // catalogue, so the ratio measures the layer's own work.
    bare = bench::openBare(dbPath, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX);
    sqlite3_exec(bare, "PRAGMA locking_mode=EXCLUSIVE; PRAGMA cache_size=-32768", nullptr, nullptr, nullptr);
    // Both statements are prepared once, outside the timing, and then reset and bound again for
    // each key.
    sqlite3_stmt *bareLookup = nullptr;
    sqlite3_stmt *barePage = nullptr;
    sqlite3_prepare_v2(bare, "SELECT NUMIMG FROM T_PG WHERE NUMPAGE=?", -1, &bareLookup, nullptr);
    sqlite3_prepare_v2(bare, "SELECT * FROM T_PG WHERE NUMPAGE=?", -1, &barePage, nullptr);
    // A failed prepare leaves its statement null, so this one test covers both, for instance when
    // T_PG is not in the file.
    if (!bareLookup || !barePage) {
        std::fprintf(stderr, "cannot prepare: %s\n", sqlite3_errmsg(bare));
        return 1;
    }

    // Column positions for the bare reader, found once.
    static const std::pair<const char *, std::string PageLine::*> kColumns[] = {
        {"NUMPAGE", &PageLine::numPage}, {"NUMIMG", &PageLine::NUMIMG}, {"SGRP", &PageLine::sGrp},
        {"REPERE", &PageLine::REPERE},   {"RANG", &PageLine::RANG},     {"NUMPR", &PageLine::numPR},
        {"COEF", &PageLine::Coef},       {"DESPR", &PageLine::DESPR},   {"DESCOMP", &PageLine::DESCOMP},
        {"ATT1", &PageLine::ATT1},       {"ATT2", &PageLine::ATT2},     {"ATT3", &PageLine::ATT3},
        {"ATT4", &PageLine::ATT4},       {"ATT5", &PageLine::ATT5},     {"ATT6", &PageLine::ATT6},
        {"ATT7", &PageLine::ATT7},       {"ATT8", &PageLine::ATT8},     {"ATT9", &PageLine::ATT9},
        {"ATT10", &PageLine::ATT10},     {"ATT11", &PageLine::ATT11},   {"ATT12", &PageLine::ATT12},
        {"ATT13", &PageLine::ATT13},     {"ATT14", &PageLine::ATT14},   {"REFA", &PageLine::REFA},
        {"NLF", &PageLine::NLF},         {"VALDEB", &PageLine::VALDEB}, {"VALFIN", &PageLine::VALFIN},
        {"OBSLIG", &PageLine::OBSLIG},   {"CODCOUL", &PageLine::CODCOUL}, {"CODMAT", &PageLine::CODMAT},
        {"DROITG", &PageLine::DROITG},   {"LSTNFP", &PageLine::LSTNFP}, {"ENLIDEB", &PageLine::ENLIDEB},
        {"ENLICODDEB", &PageLine::ENLICODDEB}, {"ENLIFIN", &PageLine::ENLIFIN}, {"ENLICODFIN", &PageLine::ENLICODFIN},
        {"REMPL1", &PageLine::REMPL1},   {"COEF1", &PageLine::COEF1},   {"REMPL2", &PageLine::REMPL2},
        {"COEF2", &PageLine::COEF2},     {"REMPL3", &PageLine::REMPL3}, {"COEF3", &PageLine::COEF3},
        {"REMPL4", &PageLine::REMPL4},   {"COEF4", &PageLine::COEF4},
    };
    // This line is used just for the lengths its text fields have after clearing; they become the
    // widths of the bare reader's fields.
    PageLine widths;
    Sub_Bdd::Clear_Page_Line(widths);
    std::vector<BareFieldPlan> plan;
    // -1 stands for a column the table does not have; the bare reader then puts 0 in the number.
    int numLigneCol = -1;
    int grpCol = -1;
    // Columns are found by name without regard to ASCII case, because the order of SELECT * is
    // that of the table. A column without an entry in kColumns gets no plan and is not read by
    // barePages.
    for (int c = 0; c < sqlite3_column_count(barePage); ++c) {
        const std::string name = sqlite3_column_name(barePage, c);
        if (sqlite3_stricmp(name.c_str(), "NUMLIGNE") == 0)
            numLigneCol = c;
        if (sqlite3_stricmp(name.c_str(), "GRP") == 0)
            grpCol = c;
        for (const auto &[column, member] : kColumns) {
            if (sqlite3_stricmp(name.c_str(), column) == 0)
                plan.push_back({c, member, static_cast<int>((widths.*member).size())});
        }
    }

    const std::string &firstCode = sample.pageCodes.front();
    // Both sides add the lengths they read to this sum, which is printed at the end, so the
    // compiler cannot drop the reads as unused.
    std::size_t sink = 0;
    auto oursLookups = [&] {
        for (int i = 0; i < kLookupsPerRound; ++i) {
            // The index wraps round the sample: with 200 codes, lookup 203 uses code 3.
            const std::string &code = sample.pageCodes[static_cast<std::size_t>(i) % sample.pageCodes.size()];
            platform::DbValue v = Sub_Bdd::Aff_Field(db, "T_PG", "NUMIMG", "NUMPAGE=?", {code});
            sink += v.isText() ? v.text().size() : 0;
        }
    };
    auto bareLookups = [&] {
        for (int i = 0; i < kLookupsPerRound; ++i) {
            const std::string &code = sample.pageCodes[static_cast<std::size_t>(i) % sample.pageCodes.size()];
            sqlite3_bind_text(bareLookup, 1, code.data(), static_cast<int>(code.size()), SQLITE_TRANSIENT);
            // A single step is enough, since a lookup wants the first matching row and leaves the
            // others unread.
            if (sqlite3_step(bareLookup) == SQLITE_ROW) {
                const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(bareLookup, 0));
                std::string v(p ? p : "");
                sink += v.size();
            }
            // The reset must come before the next bind: SQLite refuses to bind to a statement that
            // is still on a row.
            sqlite3_reset(bareLookup);
        }
    };
    // Counted in oursPages and not in barePages, so it gives the lines of one side.
    std::size_t linesRead = 0;
    auto oursPages = [&] {
        for (const std::string &code : sample.pageCodes) {
            auto rows = db->openRecordset("SELECT * FROM T_PG WHERE NUMPAGE=?", {code},
                                          platform::RecordsetType::ForwardOnly);
            for (; !rows->eof(); rows->moveNext()) {
                PageLine line = Sub_Bdd::Read_Page_Line(*rows);
                sink += line.DESPR.size();
                ++linesRead;
            }
            rows->close();
        }
    };
    auto barePages = [&] {
        for (const std::string &code : sample.pageCodes) {
            sqlite3_bind_text(barePage, 1, code.data(), static_cast<int>(code.size()), SQLITE_TRANSIENT);
            while (sqlite3_step(barePage) == SQLITE_ROW) {
                PageLine line;
                line.NumLigne = numLigneCol >= 0 ? sqlite3_column_int(barePage, numLigneCol) : 0;
                // The two numeric fields are set outside the plan, which holds text members alone.
                line.GRP = static_cast<std::int16_t>(grpCol >= 0 ? sqlite3_column_int(barePage, grpCol) : 0);
                for (const BareFieldPlan &f : plan)
                    bareFill(line.*f.member, barePage, f.column, f.width);
                sink += line.DESPR.size();
            }
            sqlite3_reset(barePage);
        }
    };

    // Warm the cache of both connections.
    oursLookups();
    bareLookups();
    oursPages();
    barePages();

    std::vector<double> oursL, bareL, oursP, bareP, oursAll, bareAll;
    for (int r = 0; r < kRepetitions; ++r) {
        // Cleared at the start of a round, so after the loop it holds the lines of the last round
        // and not the sum of nine.
        linesRead = 0;
        oursL.push_back(seconds(oursLookups));
        bareL.push_back(seconds(bareLookups));
        oursP.push_back(seconds(oursPages));
        bareP.push_back(seconds(barePages));
        // Lookups and pages are added within the round, so the final ratio compares medians of
        // whole rounds, not sums of separate medians.
        oursAll.push_back(oursL.back() + oursP.back());
        bareAll.push_back(bareL.back() + bareP.back());
    }
    const double linesPerPage = static_cast<double>(linesRead) / static_cast<double>(sample.pageCodes.size());
    std::printf("first sampled page: %s, %.1f lines a page on average\n", firstCode.c_str(), linesPerPage);
    // A round of 0.004 s is 4000 us, which over 2000 lookups prints as 2.00 us.
    std::printf("Aff_Field lookup:           %8.2f us   (bare statement %8.2f us)\n",
                bench::median(oursL) * 1e6 / kLookupsPerRound, bench::median(bareL) * 1e6 / kLookupsPerRound);
    std::printf("page read (Read_Page_Line): %8.3f ms   (bare statement %8.3f ms)\n",
                bench::median(oursP) * 1e3 / kPagesPerRound, bench::median(bareP) * 1e3 / kPagesPerRound);
    std::printf("lookups ratio: %.2f, page reads ratio: %.2f\n", bench::median(oursL) / bench::median(bareL),
                bench::median(oursP) / bench::median(bareP));
    std::printf("(checksum %zu)\n", sink);
    // Statements go before the connection, because sqlite3_close refuses to close one that still
    // has any.
    sqlite3_finalize(bareLookup);
    sqlite3_finalize(barePage);
    sqlite3_close(bare);
    std::printf("ratio: %.2f\n", bench::median(oursAll) / bench::median(bareAll));
    return 0;
}
