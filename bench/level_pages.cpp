// The level page generators on the largest level of each kind in the large
// sample catalogue, against their floor: the bare SQLite queries that read the
// same rows (with the settings the database layer gives the catalogue and
// statements prepared once), one read of each page's template and one write
// of each page.
// ORVA_BENCH_DISC names the folder that sample/make-disc wrote.

#include "bench_support.h"
#include "clsGRP.h"
#include "clsRub.h"
#include "clsSGRP.h"
#include "clsSMOD.h"
#include "sub_Quarvel.h"

#include "cp1252.h"
#include "files.h"
#include "database.h"
#include "heap.h"
#include "sub_Declare.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// ORVA_BENCH_REPS overrides the number of timed runs (for profiling).
int repetitions()
{
    const char *text = std::getenv("ORVA_BENCH_REPS");
    // atoi gives 0 for text that is not a number, so such a value, like 0 or a negative one, falls
    // back to 15 runs.
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 15;
}

// Median times in milliseconds.
struct Times {
    double generator;
    double baseline;
};

// The medians of generator and baseline, run alternately so that the
// machine's drift weighs on both alike.
Times medianMs(const std::function<void()> &generator, const std::function<void()> &baseline)
{
    // One untimed run of both sides, so the first timed pair does not pay for cold caches or for
    // preparing the floor's statements.
    generator(); // warm the caches
    baseline();
    std::vector<double> ours;
    std::vector<double> bare;
    const auto timed = [](const std::function<void()> &body) {
        const auto start = std::chrono::steady_clock::now();
        body();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    // A generator run is followed by its floor run, outside any shared timing, so the two lists
    // grow in step.
    for (int i = 0; i < repetitions(); ++i) {
        ours.push_back(timed(generator));
        bare.push_back(timed(baseline));
    }
    // Sorts the list in place and takes the middle entry; with an even count it is the upper of
    // the two, index 2 of 4 runs, and not their mean.
    const auto median = [](std::vector<double> &times) {
        std::sort(times.begin(), times.end());
        return times[times.size() / 2];
    };
    return {median(ours), median(bare)};
}

// A read-only connection of the baseline's own, with the settings the
// database layer gives the catalogue and each statement prepared once.
class Bare {
public:
    // openBare ends the program when the file cannot be opened, so m_db is usable for the whole
    // life of the object.
    explicit Bare(const fs::path &path) : m_db(bench::openBare(path)) { bench::useCatalogueSettings(m_db); }
    ~Bare()
    {
        // The statements belong to the map and are finalized here, before the connection they were
        // prepared on is closed.
        for (auto &[sql, st] : m_statements)
            sqlite3_finalize(st);
        sqlite3_close_v2(m_db);
    }
    // Copying is ruled out because two objects would finalize the same statements and close the
    // same connection.
    Bare(const Bare &) = delete;
    Bare &operator=(const Bare &) = delete;

    // Runs the query and reads every column of every row as text; returns the
    // number of rows.
    int rows(const std::string &sql, const std::vector<std::string> &params = {})
    {
        // The statement comes back reset and bound, so the loop starts at the first row even when
        // the same query has run before.
        sqlite3_stmt *st = bound(sql, params);
        int count = 0;
        std::size_t bytes = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                // The call makes SQLite produce the text, which is the work to be timed, and comes
                // before the length so that the length is that of the text.
                sqlite3_column_text(st, c);
                bytes += static_cast<std::size_t>(sqlite3_column_bytes(st, c));
            }
            ++count;
        }
        // Keeping the byte count in the object gives the column reads a use beyond this call.
        m_sink += bytes;
        return count;
    }

    // The first column of the first row, or an empty string when there is no row or the value is
    // NULL.
    std::string text(const std::string &sql, const std::vector<std::string> &params = {})
    {
        sqlite3_stmt *st = bound(sql, params);
        std::string out;
        if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
            out = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
        // Rows may be left unread, so the reset ends the query instead of leaving it open. The
        // text has been copied by then, as the reset invalidates SQLite's pointer.
        sqlite3_reset(st);
        return out;
    }

private:
    sqlite3_stmt *bound(const std::string &sql, const std::vector<std::string> &params)
    {
        // A reference into the map: a new query text gets a null entry, and the prepare below
        // writes the statement straight into it. Later calls with the same text find it and skip
        // the prepare.
        sqlite3_stmt *&st = m_statements[sql];
        // The persistent flag tells SQLite that the statement will be kept for long and used many
        // times.
        if (!st && sqlite3_prepare_v3(m_db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "bad query %s: %s\n", sql.c_str(), sqlite3_errmsg(m_db));
            std::exit(1);
        }
        // Needed before binding, since rows() leaves its statement where the last step ended. Old
        // bindings survive a reset, so calls with the same text must pass the same number of
        // values.
        sqlite3_reset(st);
        for (std::size_t i = 0; i < params.size(); ++i)
            sqlite3_bind_text(st, static_cast<int>(i + 1), params[i].c_str(), -1, SQLITE_TRANSIENT);
        return st;
    }

    sqlite3 *m_db = nullptr;
    // Keyed by the exact query text, and owner of the statements until the destructor runs.
    std::map<std::string, sqlite3_stmt *> m_statements;
    std::size_t m_sink = 0;
};

// What a generator does with files, done bare: its template read whole and
// the page it wrote (taken once from its own run) written over the floor's
// copy in the work folder.
class BareFiles {
public:
    // The generated page is read here, once, and a page that cannot be read ends the program, so
    // the generator must have written it before the object is made.
    BareFiles(fs::path templatePath, const fs::path &generated, fs::path floorPage)
        : m_template(std::move(templatePath)), m_page(bench::readBare(generated)), m_floorPage(std::move(floorPage))
    {
    }
    // One template read and one page write. The page comes from memory, so reading the generator's
    // output is not part of the floor's time.
    void run()
    {
        m_sink += bench::readBare(m_template).size();
        bench::writeBare(m_floorPage, m_page);
    }

private:
    fs::path m_template;
    std::string m_page;
    fs::path m_floorPage;
    std::size_t m_sink = 0;
};

// One line of the printed table: the kind of page, the level it was made for and its two medians.
struct Figure {
    const char *name;
    std::string level;
    Times ms;
};

} // namespace

constexpr const char *kUsage = "usage: scripts/bench level_pages\n"
                               "  Times the largest catalogue level pages of ORVA_BENCH_DISC against their rows read bare.";

int main(int argc, char **argv)
{
    bench::takeArguments(argc, argv, kUsage);
    // Called for its check alone: it ends the program when either database is absent, before
    // anything is opened.
    bench::catalogue(nullptr, {"disc/DATA/ORVA_ALL.MDB", "disc/DATA/FR/ORVA_FR.MDB"}, kUsage);
    platform::keepFreedMemory(); // as the viewer starts
    const char *disc = std::getenv("ORVA_BENCH_DISC");
    if (!disc || !*disc) {
        std::fprintf(stderr, "ORVA_BENCH_DISC is not set (run it through scripts/bench level_pages)\n");
        return 1;
    }
    const fs::path data = fs::path(disc) / "disc" / "DATA";
    const fs::path work = fs::temp_directory_path() / "orva-bench-level-pages";
    fs::create_directories(work);

    // The generators take no databases, folders or captions as arguments; they work from this
    // shared state, so it must be filled before the first of them runs.
    auto &d = sub_Declare;
    d.HtmlDir = platform::textFromPath(data);
    d.TempDir = platform::textFromPath(work);
    // Matches the FR database opened below and the FR folder of the rubrique template.
    d.Position.Language = "FR";
    d.DbAll = platform::Database::open(data / "ORVA_ALL.MDB", platform::OpenMode::ExclusiveReadOnly);
    d.DbLang = platform::Database::open(data / "FR" / "ORVA_FR.MDB", platform::OpenMode::ExclusiveReadOnly);
    d.SANS_TITRE = "Sans titre";
    d.OU = "OU";
    d.SAUF = "Sauf";
    d.DEBUT = "De";
    d.FIN = "A";
    d.DECLINAISON = "Version";
    d.DataVersion = "3.0.3";

    // Connections separate from those in sub_Declare, so the floor has its own page cache and
    // statements and does not profit from the generators' reads.
    Bare lang(data / "FR" / "ORVA_FR.MDB");
    Bare all(data / "ORVA_ALL.MDB");

    // The largest level of each kind.
    const std::string model = lang.text("SELECT CODMOD FROM T_SMOD GROUP BY CODMOD ORDER BY COUNT(*) DESC LIMIT 1");
    // The sub-model with the most rows in T_PG_SGRP; the group, sub-group and rubrique figures are
    // built on it.
    const std::string subModel =
        lang.text("SELECT SMOD FROM T_PG_SGRP GROUP BY SMOD ORDER BY COUNT(*) DESC LIMIT 1");
    // The model of that sub-model is looked up on its own, because it need not be the model with
    // the most sub-models chosen above.
    const std::string subModelModel = lang.text("SELECT CODMOD FROM T_SMOD WHERE SMOD = ?", {subModel});
    const std::string group = lang.text(
        "SELECT GRP FROM T_PG_SGRP WHERE SMOD = ? GROUP BY GRP ORDER BY COUNT(*) DESC LIMIT 1", {subModel});
    std::string subGroup;
    std::string subNumber;
    std::string first;
    std::string last;
    {
        // Starts below 0 so that a sub-group whose range holds no page lines can still be chosen
        // when there is nothing larger.
        int most = -1;
        sqlite3 *db = bench::openBare(data / "FR" / "ORVA_FR.MDB");
        sqlite3_stmt *st = nullptr;
        // The inner query counts the T_PG lines between the first and last page of a sub-group,
        // both included; that count is its size.
        sqlite3_prepare_v2(db,
                           "SELECT S.SGRP, S.SNUM, S.NUMPAGE1, S.NUMPAGE2,"
                           " (SELECT COUNT(*) FROM T_PG P WHERE P.NUMPAGE >= S.NUMPAGE1 AND P.NUMPAGE <= S.NUMPAGE2)"
                           " FROM T_PG_SGRP S WHERE S.SMOD = ?",
                           -1, &st, nullptr);
        sqlite3_bind_text(st, 1, subModel.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(st) == SQLITE_ROW) {
            const int count = sqlite3_column_int(st, 4);
            // Rows with a missing page bound are passed over, and among equal counts the first one
            // read stays.
            if (count > most && sqlite3_column_text(st, 2) && sqlite3_column_text(st, 3)) {
                most = count;
                // Copied into strings at once, because SQLite's pointers are valid just until the
                // next step.
                subGroup = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
                subNumber = reinterpret_cast<const char *>(sqlite3_column_text(st, 1));
                first = reinterpret_cast<const char *>(sqlite3_column_text(st, 2));
                last = reinterpret_cast<const char *>(sqlite3_column_text(st, 3));
            }
        }
        sqlite3_finalize(st);
        sqlite3_close_v2(db);
    }
    // The key of the T_CONV query in the rubrique floor.
    const std::string at = lang.text("SELECT AT FROM T_SMOD WHERE SMOD = ?", {subModel});

    std::vector<Figure> figures;

    // The sub-models whose code begins with the model's, by the index on
    // CODMOD (the highest character of the case-blind order is U+2122).
    std::string upper = model;
    // For a model AB this gives AB followed by 64 such characters, an upper bound above codes like
    // AB1 or ABZZ.
    for (int i = 0; i < 64; ++i)
        upper += "\xE2\x84\xA2";
    // The range lets SQLite use the index, and the substr test then drops any code in the range
    // with another beginning. For a model of two characters it compares the first two of CODMOD,
    // without regard to case.
    const std::string subModels = "SELECT * FROM T_SMOD WHERE CODMOD >= ?1 AND CODMOD <= ?2 AND substr(CODMOD, 1, " +
                                  std::to_string(model.size()) + ") = ?1 COLLATE LATIN1_NOCASE";
    // A floor that reads no rows would be too cheap and the ratio meaningless, so the benchmark
    // stops here.
    if (lang.rows(subModels, {model, upper}) == 0) {
        std::fprintf(stderr, "the baseline reads no sub-model of model %s\n", model.c_str());
        return 1;
    }
    // Each generator runs once before its floor takes the page it wrote.
    const auto floorFiles = [&](const fs::path &templatePath, const char *page) {
        // The floor- prefix keeps the floor's page apart from the generator's, although both lie
        // in the work folder.
        return BareFiles(templatePath, work / page, work / (std::string("floor-") + page));
    };
    // The position tells the generator which level to write; it stays as it is until this figure
    // is measured.
    d.Position.CODMOD = model;
    sub_Quarvel::SmodGenerator().GenererPage("");
    BareFiles smodFiles = floorFiles(data / "SMOD" / (model + ".HTM"), "tmpSModels.HTM");
    // medianMs runs to its end within this statement, so the position can be changed for the next
    // figure right after it.
    figures.push_back({"sub-model page", "model " + model,
                       medianMs([] { sub_Quarvel::SmodGenerator().GenererPage(""); }, [&] {
                           lang.rows(subModels, {model, upper});
                           smodFiles.run();
                       })});

    // Moves from the largest model to the model of the chosen sub-model, which the floor's queries
    // below use as their key too.
    d.Position.CODMOD = subModelModel;
    d.Position.SMOD = subModel;
    sub_Quarvel::GrpGenerator().GenererPage("");
    BareFiles grpFiles = floorFiles(data / "Groups.HTM", "tmpGROUPS.HTM");
    figures.push_back({"group page", "sub-model " + subModel,
                       medianMs([] { sub_Quarvel::GrpGenerator().GenererPage(""); }, [&] {
                           // The same two values, in this order, fill the placeholders of the
                           // three T_SMOD queries below.
                           const std::vector<std::string> key{subModelModel, subModel};
                           lang.rows("SELECT GRP1 FROM T_SMOD WHERE CODMOD = ? AND SMOD = ?", key);
                           lang.rows("SELECT GRP2 FROM T_SMOD WHERE CODMOD = ? AND SMOD = ?", key);
                           lang.rows("SELECT * FROM T_GRP WHERE GRP >= 0 AND GRP <= 9 ORDER BY GRP");
                           lang.rows("SELECT LIB FROM T_SMOD WHERE CODMOD = ? AND SMOD = ?", key);
                           grpFiles.run();
                       })});

    // Model and sub-model stay as set for the group page; just the group is added.
    d.Position.GRP = group;
    sub_Quarvel::SgrpGenerator().Lister_sGroups();
    BareFiles sgrpFiles = floorFiles(data / "sGroups.HTM", "tmpSgroups.HTM");
    figures.push_back({"sub-group page", "group " + subModel + " " + group,
                       medianMs([] { sub_Quarvel::SgrpGenerator().Lister_sGroups(); }, [&] {
                           lang.rows("SELECT LIB FROM T_GRP WHERE GRP = ?", {group});
                           lang.rows("SELECT DECOUP FROM T_SMOD WHERE SMOD = ?", {subModel});
                           lang.rows("SELECT DISTINCT T_PG_SGRP.SGRP, T_PG_SGRP.SNUM, T_SGRP.LIB, T_PG_SGRP.NUMPAGE1"
                                     " FROM T_PG_SGRP INNER JOIN T_SGRP ON T_PG_SGRP.SNUM = T_SGRP.SNUM"
                                     " AND T_PG_SGRP.SGRP = T_SGRP.SGRP WHERE T_PG_SGRP.SMOD = ? AND T_PG_SGRP.GRP = ?"
                                     " ORDER BY T_PG_SGRP.SGRP, T_PG_SGRP.SNUM, T_SGRP.LIB, T_PG_SGRP.NUMPAGE1",
                                     {subModel, group});
                           sgrpFiles.run();
                       })});

    // Sub-group and number joined by a point: 3 and 10 give 3.10.
    const std::string argument = subGroup + "." + subNumber;
    const auto rubriques = [&] {
        // Set again before each run, so that a run does not depend on what the one before left in
        // the position.
        d.Position.SGRP = argument;
        sub_Quarvel::RubGenerator().Lister_Rubriques();
    };
    rubriques();
    // This generator has two templates and two pages, so its floor reads and writes two pairs of
    // files.
    BareFiles listFiles = floorFiles(data / "FR" / "Rubriques.HTM", "tmpRubriques.HTM");
    BareFiles shortcutFiles = floorFiles(data / "Raccourci.htm", "tmpRaccourci.HTM");
    figures.push_back({"rubrique page", "sub-group " + subModel + " " + group + " " + argument,
                       medianMs(rubriques, [&] {
                           const std::vector<std::string> key{subModel, group, subGroup, subNumber};
                           lang.rows("SELECT NUMPAGE1 FROM T_PG_SGRP WHERE SMOD = ? AND GRP = ? AND SGRP = ? AND SNUM = ?",
                                     key);
                           lang.rows("SELECT NUMPAGE2 FROM T_PG_SGRP WHERE SMOD = ? AND GRP = ? AND SGRP = ? AND SNUM = ?",
                                     key);
                           // In stored order, as the page gathers them.
                           lang.rows("SELECT NUMPAGE FROM T_PG WHERE NUMPAGE >= ? AND NUMPAGE <= ? ORDER BY rowid",
                                     {first, last});
                           // The one floor query that goes to ORVA_ALL.MDB; the others read the
                           // language database.
                           all.rows("SELECT * FROM T_LIB WHERE NUMPAGE >= ? AND NUMPAGE <= ? ORDER BY rowid",
                                    {first, last});
                           lang.rows("SELECT LIB FROM T_SGRP WHERE GRP = ? AND SGRP = ? AND SNUM = ?",
                                     {group, subGroup, subNumber});
                           lang.rows("SELECT LIB FROM T_CONV WHERE AT = ?", {at});
                           listFiles.run();
                           shortcutFiles.run();
                       })});

    // The times are summed before dividing, so slow pages weigh more than in a mean of ratios: 10
    // over 5 ms and 1 over 1 ms give 11/6, or 1.83, and not 1.50.
    double generators = 0;
    double baselines = 0;
    for (const Figure &f : figures) {
        std::printf("%-15s %-30s generator %8.3f ms  floor %8.3f ms  ratio %.2f\n", f.name, f.level.c_str(),
                    f.ms.generator, f.ms.baseline, f.ms.generator / f.ms.baseline);
        generators += f.ms.generator;
        baselines += f.ms.baseline;
    }
    std::printf("all four        generators %.3f ms, floors %.3f ms (medians of %d runs)\n", generators,
                baselines, repetitions());
    std::printf("ratio: %.2f\n", generators / baselines);
    return 0;
}
