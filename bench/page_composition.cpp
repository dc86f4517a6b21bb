// A drawing page's header and part list (Build_Page_Header then
// Build_Part_List, as the page window builds them) against its floor: bare
// prepared SQLite statements doing the least reads (the page's rows and its
// attribute rows once, each label once, the rows each part's texts come
// from), the two pages written once and the work tables' end state written
// once, in the same run. On the first long-run page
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
#include "cp1252.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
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
        bench::useCatalogueSettings(m_db);
    }
    // A writable connection (the work database's), without the catalogue's
    // settings.
    Bare(const fs::path &path, int flags) : m_db(bench::openBare(path, flags)) {}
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
    void exec(const char *sql) { sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr); }

private:
    sqlite3 *m_db = nullptr;
    std::vector<sqlite3_stmt *> m_statements;
};

struct PageRows {
    std::string code;
    std::vector<std::string> parts;   // distinct NUMPR of the page, in line order
    std::vector<std::string> mats;    // distinct CODMAT of the page
    std::vector<std::string> colours; // distinct CODCOUL of the page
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
    std::set<std::string> seenMats;
    std::set<std::string> seenColours;
    auto text = [&](int c) {
        const unsigned char *t = sqlite3_column_text(l, c);
        return t ? std::string(reinterpret_cast<const char *>(t)) : std::string();
    };
    while (sqlite3_step(l) == SQLITE_ROW) {
        if (seen.insert(text(0)).second)
            page.parts.push_back(text(0));
        if (seenMats.insert(text(1)).second)
            page.mats.push_back(text(1));
        if (seenColours.insert(text(2)).second)
            page.colours.push_back(text(2));
        page.lines.push_back(sqlite3_column_int64(l, 3));
    }
    if (page.lines.empty()) {
        std::fprintf(stderr, "no page %s in T_PG\n", page.code.c_str());
        std::exit(1);
    }
    return page;
}

// The rows of the work tables, as text, in stored order.
struct WorkRows {
    std::vector<std::array<std::string, 4>> poste;
    std::vector<std::array<std::string, 4>> valid;
};

WorkRows workRows(platform::Database &work)
{
    WorkRows rows;
    const auto read = [&](const char *sql, std::vector<std::array<std::string, 4>> &into) {
        auto rs = work.openRecordset(sql);
        for (; !rs->eof(); rs->moveNext()) {
            std::array<std::string, 4> row;
            for (int c = 0; c < 4; ++c) {
                const platform::DbValue v = rs->field(c);
                row[static_cast<std::size_t>(c)] = v.isText()      ? platform::cp1252ToUtf8(v.text())
                                                   : v.isInteger() ? std::to_string(v.integer())
                                                                   : std::string();
            }
            into.push_back(row);
        }
    };
    read("SELECT NL, ATTR, NUMLIGNE, NUMPR FROM T_LIB_POSTE", rows.poste);
    read("SELECT NUMLIGNE, VALIDITE, TYPE, NUMPR FROM T_LIB_VALID", rows.valid);
    return rows;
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
    testsupport::setFrenchPageWords();
    sub_Routines::Parse_Page_Code(page.code);

    // The floor: label rows, page facts, observations, the page's lines read
    // once by the page's index (the line observations are among them), the
    // page's attribute rows in one range read, each material and colour label
    // once, for each part the rows its texts come from; then the two pages
    // written once each and the work tables' end state written once.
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
    sqlite3_stmt *qFac = bareLang.prepare("SELECT NUMLIGNE, ATT FROM T_FAC WHERE NUMPAGE=?");
    auto bareRun = [&] {
        std::size_t n = 0;
        n += Bare::run(qLib, {page.code});
        n += Bare::run(qLibFac, {page.code});
        n += Bare::run(qMaj, {page.code});
        n += Bare::run(qSnum, {smod, grp, sgrp, page.code, page.code});
        n += Bare::run(qSgrp, {grp, sgrp});
        n += Bare::run(qObs, {page.code});
        n += Bare::run(qPg, {page.code});
        n += Bare::run(qFac, {page.code});
        for (const std::string &mat : page.mats)
            n += Bare::run(qMat, {mat});
        for (const std::string &colour : page.colours)
            n += Bare::run(qCoul, {colour});
        for (const std::string &pr : page.parts) {
            std::string compact = pr;
            compact.erase(std::remove(compact.begin(), compact.end(), ' '), compact.end());
            n += Bare::run(qRepg, {pr});
            n += Bare::run(qFais, {pr, compact});
            n += Bare::run(qFour, {pr});
        }
        return n;
    };

    // What the program's first build leaves: its two pages and the work
    // tables' rows, which the floor writes as they are.
    const std::string headerPath = sub_Page::Build_Page_Header();
    const std::string listPath = sub_Page::Build_Part_List();
    const std::string headerBytes = bench::readBare(platform::pathFromText(headerPath));
    const std::string listBytes = bench::readBare(platform::pathFromText(listPath));
    const WorkRows endState = workRows(*d.DbWork);
    fs::copy_file(root / "program" / "ORVA_WORK.MDB", work / "floor_WORK.MDB", fs::copy_options::overwrite_existing);
    Bare bareWork(work / "floor_WORK.MDB", SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
    bareWork.exec("PRAGMA temp_store=MEMORY;"
                  "CREATE TEMP TABLE T_LIB_POSTE (NL INTEGER, ATTR TEXT COLLATE LATIN1_NOCASE, NUMLIGNE INTEGER,"
                  " NUMPR TEXT COLLATE LATIN1_NOCASE);"
                  "CREATE TEMP TABLE T_LIB_VALID (NUMLIGNE INTEGER, VALIDITE TEXT COLLATE LATIN1_NOCASE,"
                  " TYPE TEXT COLLATE LATIN1_NOCASE, NUMPR TEXT COLLATE LATIN1_NOCASE)");
    sqlite3_stmt *insPoste = bareWork.prepare("INSERT INTO temp.T_LIB_POSTE VALUES (?, ?, ?, ?)");
    sqlite3_stmt *insValid = bareWork.prepare("INSERT INTO temp.T_LIB_VALID VALUES (?, ?, ?, ?)");
    const fs::path floorHeader = work / "floor_header.HTM";
    const fs::path floorList = work / "floor_list.HTM";
    auto bareWrites = [&] {
        bench::writeBare(floorHeader, headerBytes);
        bench::writeBare(floorList, listBytes);
        bareWork.exec("BEGIN; DELETE FROM temp.T_LIB_POSTE; DELETE FROM temp.T_LIB_VALID");
        for (const auto &row : endState.poste)
            Bare::run(insPoste, {row[0], row[1], row[2], row[3]});
        for (const auto &row : endState.valid)
            Bare::run(insValid, {row[0], row[1], row[2], row[3]});
        bareWork.exec("COMMIT");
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
        bareWrites();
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
