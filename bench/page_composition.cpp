// A drawing page's header and part list (Build_Page_Header then
// Build_Part_List, as the page window builds them) against the floor of its
// reads: bare prepared SQLite statements reading the page's rows once and
// the rows its texts come from, in the same run. On the first long-run page
// (the ratio), the catalogue's longest page, and the first page again on the
// catalogue a tenth of the size ($ORVA_BENCH_SMALL_DISC, when set).
//
//   bench_page_composition [DISC]   DISC defaults to $ORVA_BENCH_DISC (the
//                                   folder that sample/make-disc wrote).
#include "Sub_Bdd.h"
#include "bench_support.h"
#include "page_words.h"
#include "frmPage_lines.h"
#include "sub_Declare.h"
#include "sub_Page.h"
#include "sub_Routines_pagecode.h"

#include "database.h"
#include "heap.h"
#include "files.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// ORVA_BENCH_REPS overrides the number of timed runs (for profiling).
int repetitions()
{
    const char *text = std::getenv("ORVA_BENCH_REPS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 15;
}

double seconds(const std::chrono::steady_clock::time_point &start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A read-only connection with statements prepared once, stepped to the end
// with every column read.
class Bare {
public:
    // With the settings the layer gives a read-only catalogue, so that the
    // ratio measures the layer's and the page's own work.
    explicit Bare(const fs::path &path) : m_db(bench::openBare(path, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX))
    {
        sqlite3_exec(m_db, "PRAGMA locking_mode=EXCLUSIVE; PRAGMA cache_size=-32768", nullptr, nullptr, nullptr);
    }
    ~Bare()
    {
        for (auto *s : m_statements)
            sqlite3_finalize(s);
        sqlite3_close(m_db);
    }
    sqlite3_stmt *prepare(const char *sql)
    {
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &s, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "cannot prepare %s: %s\n", sql, sqlite3_errmsg(m_db));
            std::exit(1);
        }
        m_statements.push_back(s);
        return s;
    }
    // Runs s with text parameters; returns the rows' bytes read.
    static std::size_t run(sqlite3_stmt *s, std::initializer_list<std::string> params)
    {
        sqlite3_reset(s);
        int i = 0;
        for (const std::string &p : params)
            sqlite3_bind_text(s, ++i, p.c_str(), static_cast<int>(p.size()), SQLITE_TRANSIENT);
        std::size_t bytes = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                if (const unsigned char *t = sqlite3_column_text(s, c))
                    bytes += static_cast<std::size_t>(sqlite3_column_bytes(s, c)) + (t[0] != 0);
            }
        }
        return bytes;
    }
    sqlite3 *db() const { return m_db; }

private:
    sqlite3 *m_db = nullptr;
    std::vector<sqlite3_stmt *> m_statements;
};

struct PageRows {
    std::string code;
    std::vector<std::string> parts;   // distinct NUMPR of the page, in line order
    std::vector<std::string> mats;    // CODMAT of each line
    std::vector<std::string> colours; // CODCOUL of each line
    std::vector<long long> lines;     // NUMLIGNE of each line
    std::string smod;
    std::string sgrp;
    long long grp = 0;
};

// The rows of the page of code, or of the page with the most lines when code
// is empty.
PageRows pageRows(Bare &lang, std::string code)
{
    PageRows page;
    if (code.empty()) {
        sqlite3_stmt *s = lang.prepare("SELECT NUMPAGE, COUNT(*) FROM T_PG GROUP BY NUMPAGE ORDER BY 2 DESC LIMIT 1");
        if (sqlite3_step(s) != SQLITE_ROW) {
            std::fprintf(stderr, "no page in T_PG\n");
            std::exit(1);
        }
        code = reinterpret_cast<const char *>(sqlite3_column_text(s, 0));
    }
    page.code = code;
    sqlite3_stmt *l = lang.prepare("SELECT NUMPR, CODMAT, CODCOUL, NUMLIGNE FROM T_PG WHERE NUMPAGE=?");
    sqlite3_bind_text(l, 1, page.code.c_str(), -1, SQLITE_TRANSIENT);
    std::set<std::string> seen;
    auto text = [&](int c) {
        const unsigned char *t = sqlite3_column_text(l, c);
        return t ? std::string(reinterpret_cast<const char *>(t)) : std::string();
    };
    while (sqlite3_step(l) == SQLITE_ROW) {
        if (seen.insert(text(0)).second)
            page.parts.push_back(text(0));
        page.mats.push_back(text(1));
        page.colours.push_back(text(2));
        page.lines.push_back(sqlite3_column_int64(l, 3));
    }
    if (page.lines.empty()) {
        std::fprintf(stderr, "no page %s in T_PG\n", page.code.c_str());
        std::exit(1);
    }
    return page;
}

struct Figure {
    std::string code;
    std::size_t lines = 0;
    std::size_t parts = 0;
    std::uintmax_t bytes = 0;
    double ours = 0; // ms
    double bare = 0; // ms
};

// The page of code (the longest when empty) of the catalogue at root, built
// by the routines and read bare, alternately.
Figure measure(const fs::path &root, const std::string &code)
{
    const fs::path data = root / "disc" / "DATA";
    const char *tempEnv = std::getenv("TEMP");
    const fs::path work = fs::path(tempEnv ? tempEnv : "/tmp") / "bench_page_composition";
    fs::create_directories(work);
    fs::copy_file(root / "program" / "ORVA_WORK.MDB", work / "ORVA_WORK.MDB", fs::copy_options::overwrite_existing);

    Bare bareAll(data / "ORVA_ALL.MDB");
    Bare bareLang(data / "FR" / "ORVA_FR.MDB");
    const PageRows page = pageRows(bareLang, code);

    auto &d = sub_Declare;
    d.DbAll = platform::Database::open(data / "ORVA_ALL.MDB", platform::OpenMode::ExclusiveReadOnly);
    d.DbLang = platform::Database::open(data / "FR" / "ORVA_FR.MDB", platform::OpenMode::ExclusiveReadOnly);
    d.DbWork = platform::Database::open(work / "ORVA_WORK.MDB", platform::OpenMode::SharedWritable);
    Sub_Bdd::Keep_Scratch_Tables_In_Memory(d.DbWork); // as the viewer opens it
    d.HtmlDir = platform::textFromPath(data);
    d.TempDir = platform::textFromPath(work);
    bench::setPageWords();
    sub_Routines::Parse_Page_Code(page.code);

    // The floor: label rows, page facts, observations, the page's lines read
    // once by the page's index (the line observations are among them), and
    // for each line and part the lookups and rows its texts come from.
    const std::string smod = d.Position.SMOD;
    const std::string grp = d.Position.GRP;
    const std::string sgrp = d.Position.SGRP;
    sqlite3_stmt *qLib = bareAll.prepare("SELECT * FROM T_LIB WHERE NUMPAGE=?");
    sqlite3_stmt *qLibFac = bareAll.prepare("SELECT ATT FROM T_LIBFAC WHERE NUMPAGE=?");
    sqlite3_stmt *qRepg = bareAll.prepare("SELECT * FROM T_REPG WHERE NUMPR=?");
    sqlite3_stmt *qFais = bareAll.prepare("SELECT * FROM T_FAIS WHERE NUMPR=? OR NUMPR=?");
    sqlite3_stmt *qFour = bareAll.prepare("SELECT * FROM T_FOUR WHERE NUMPR=?");
    sqlite3_stmt *qMaj = bareLang.prepare("SELECT MAJ FROM T_PG WHERE NUMPAGE=? LIMIT 1");
    sqlite3_stmt *qSnum = bareLang.prepare(
        "SELECT SNUM FROM T_PG_SGRP WHERE SMOD=? AND GRP=? AND SGRP=? AND NUMPAGE1<=? AND NUMPAGE2>=? LIMIT 1");
    sqlite3_stmt *qSgrp = bareLang.prepare("SELECT LIB FROM T_SGRP WHERE GRP=? AND SGRP=? AND SNUM=1 LIMIT 1");
    sqlite3_stmt *qObs = bareLang.prepare("SELECT LIB FROM T_OBS WHERE NUMPAGE=?");
    sqlite3_stmt *qPg = bareLang.prepare("SELECT * FROM T_PG WHERE NUMPAGE=?");
    sqlite3_stmt *qMat = bareLang.prepare("SELECT LIB FROM T_MAT WHERE CODMAT=? LIMIT 1");
    sqlite3_stmt *qCoul = bareLang.prepare("SELECT LIB FROM T_COUL WHERE CODCOUL=? LIMIT 1");
    sqlite3_stmt *qFac = bareLang.prepare("SELECT ATT FROM T_FAC WHERE NUMPAGE=? AND NUMLIGNE=? LIMIT 1");
    auto bareRun = [&] {
        std::size_t n = 0;
        n += Bare::run(qLib, {page.code});
        n += Bare::run(qLibFac, {page.code});
        n += Bare::run(qMaj, {page.code});
        n += Bare::run(qSnum, {smod, grp, sgrp, page.code, page.code});
        n += Bare::run(qSgrp, {grp, sgrp});
        n += Bare::run(qObs, {page.code});
        n += Bare::run(qPg, {page.code});
        for (std::size_t i = 0; i < page.lines.size(); ++i) {
            n += Bare::run(qMat, {page.mats[i]});
            n += Bare::run(qCoul, {page.colours[i]});
            n += Bare::run(qFac, {page.code, std::to_string(page.lines[i])});
        }
        for (const std::string &pr : page.parts) {
            std::string compact = pr;
            compact.erase(std::remove(compact.begin(), compact.end(), ' '), compact.end());
            n += Bare::run(qRepg, {pr});
            n += Bare::run(qFais, {pr, compact});
            n += Bare::run(qFour, {pr});
        }
        return n;
    };

    std::size_t sink = 0;
    std::vector<double> ours;
    std::vector<double> bare;
    Figure f;
    for (int r = 0; r < repetitions() + 1; ++r) {
        auto start = std::chrono::steady_clock::now();
        sink += sub_Page::Build_Page_Header().size();
        const std::string list = sub_Page::Build_Part_List();
        const double t = seconds(start);
        f.bytes = fs::file_size(list);
        start = std::chrono::steady_clock::now();
        sink += bareRun();
        const double b = seconds(start);
        if (r > 0) { // the first round warms the caches
            ours.push_back(t);
            bare.push_back(b);
        }
    }
    if (sink == 0)
        std::printf("(nothing read)\n");
    d.DbWork.reset();
    d.DbLang.reset();
    d.DbAll.reset();
    f.code = page.code;
    f.lines = page.lines.size();
    f.parts = page.parts.size();
    f.ours = bench::median(ours) * 1e3;
    f.bare = bench::median(bare) * 1e3;
    return f;
}

void print(const char *what, const Figure &f)
{
    std::printf("%s, page %s: %zu lines, %zu parts, part list %ju bytes\n", what, f.code.c_str(), f.lines, f.parts,
                f.bytes);
    std::printf("  header + part list: %8.2f ms   floor: %8.2f ms   ratio %.2f\n", f.ours, f.bare, f.ours / f.bare);
}

} // namespace

constexpr const char *kUsage = "usage: scripts/bench page_composition [DISC]\n"
                               "  Times a drawing page's header and part list on DISC (else ORVA_BENCH_DISC) against\n"
                               "  the floor of its reads.";

int main(int argc, char **argv)
{
    bench::takeArguments(argc, argv, kUsage, 1);
    bench::catalogue(argc > 1 ? argv[1] : nullptr, {"disc/DATA/ORVA_ALL.MDB", "program/ORVA_WORK.MDB"}, kUsage);
    platform::keepFreedMemory(); // as the viewer starts
    const char *discEnv = argc > 1 ? argv[1] : std::getenv("ORVA_BENCH_DISC");
    if (!discEnv) {
        std::fprintf(stderr, "usage: bench_page_composition DISC (or set ORVA_BENCH_DISC)\n");
        return 2;
    }
    // The first page of the first long-run sub-model, the same in catalogues
    // of every size.
    const std::string typical = "L000 1 1A0001";
    const Figure page = measure(discEnv, typical);
    print("large catalogue", page);
    const Figure longest = measure(discEnv, {});
    print("large catalogue, its longest page", longest);
    if (const char *small = std::getenv("ORVA_BENCH_SMALL_DISC"); small && fs::exists(small)) {
        const Figure same = measure(small, typical);
        print("catalogue a tenth of the size", same);
        std::printf("the same page, large against small catalogue: %.2f\n", page.ours / same.ours);
    }
    std::printf("ratio: %.2f\n", page.ours / page.bare);
    return 0;
}
