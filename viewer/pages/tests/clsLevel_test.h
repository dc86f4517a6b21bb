/*
 * Provides the fixture, row helpers and page comparison that the level page tests build on. SetUp
 * makes folders and databases and publishes them through sub_Declare, where the generators find
 * them; a test then adds rows and templates, runs a generator and reads the page back. The
 * comparison replaces the machine's folder names by marks first, so that a golden file fits any
 * checkout.
 */
#pragma once

#include "browser.h"

// A small catalogue built by each test of the level pages: a data folder with
// templates and pictures, a work folder, and the two databases with only the
// tables these pages read. Golden pages are compared byte for byte with the
// data folder written as @DATA@ and the work folder as @WORK@.

#include "database.h"
#include "files.h"
#include "sub_Commun_html.h"
#include "sub_Declare.h"
#include "test_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace leveltest {

namespace fs = std::filesystem;

// GRP1 and GRP2 have no declared type, which lets a test store a number, null or a text such as
// "two" in them.
inline const char *kLangSchema[] = {
    "CREATE TABLE T_SMOD (CODMOD TEXT COLLATE LATIN1_NOCASE, SMOD TEXT COLLATE LATIN1_NOCASE,"
    " LIB TEXT COLLATE LATIN1_NOCASE, GRP1, GRP2, AT TEXT COLLATE LATIN1_NOCASE,"
    " DECOUP TEXT COLLATE LATIN1_NOCASE)",
    "CREATE TABLE T_GRP (GRP INTEGER, LIB TEXT COLLATE LATIN1_NOCASE)",
    "CREATE TABLE T_SGRP (GRP INTEGER, SGRP TEXT COLLATE LATIN1_NOCASE, SNUM INTEGER,"
    " LIB TEXT COLLATE LATIN1_NOCASE)",
    "CREATE TABLE T_PG_SGRP (SMOD TEXT COLLATE LATIN1_NOCASE, GRP INTEGER, SGRP TEXT COLLATE LATIN1_NOCASE,"
    " SNUM INTEGER, NUMPAGE1 TEXT COLLATE LATIN1_NOCASE, NUMPAGE2 TEXT COLLATE LATIN1_NOCASE)",
    "CREATE TABLE T_PG (NUMLIGNE INTEGER, NUMPAGE TEXT COLLATE LATIN1_NOCASE)",
    "CREATE INDEX IX_PG_NUMPAGE ON T_PG (NUMPAGE)",
    "CREATE TABLE T_CONV (AT TEXT COLLATE LATIN1_NOCASE, ATTR TEXT COLLATE LATIN1_NOCASE,"
    " LIB TEXT COLLATE LATIN1_NOCASE)",
};

inline const char *kAllSchema[] = {
    "CREATE TABLE T_LIB (NUMLIGNE INTEGER, NUMPAGE TEXT COLLATE LATIN1_NOCASE, FOUR TEXT, REFA TEXT,"
    " REFD TEXT, VALDEB TEXT, VALFIN TEXT, ATT1 TEXT, ATT2 TEXT, ATT3 TEXT, ATT4 TEXT, ATT5 TEXT,"
    " ATT6 TEXT, ATT7 TEXT, ATT8 TEXT, LIBAFP TEXT, LIBAFV TEXT, ENLIDEB TEXT, ENLIFIN TEXT,"
    " TOPLIBAF TEXT)",
    "CREATE INDEX IX_LIB_NUMPAGE ON T_LIB (NUMPAGE)",
};

// A T_LIB row with its text columns; absent ones are empty texts.
struct LabelRow {
    // The attributes stand between the two pairs of dates, so a row with ENLIDEB but no attributes
    // passes {} in their place.
    LabelRow(std::string numPage, std::string four = {}, std::string refA = {}, std::string refD = {},
             std::string valDeb = {}, std::string valFin = {}, std::vector<std::string> att = {},
             std::string enliDeb = {}, std::string enliFin = {})
        : NUMPAGE(std::move(numPage)), FOUR(std::move(four)), REFA(std::move(refA)), REFD(std::move(refD)),
          VALDEB(std::move(valDeb)), VALFIN(std::move(valFin)), ATT(std::move(att)), ENLIDEB(std::move(enliDeb)),
          ENLIFIN(std::move(enliFin))
    {
    }

    std::string NUMPAGE;
    std::string FOUR;
    std::string REFA;
    std::string REFD;
    std::string VALDEB;
    std::string VALFIN;
    // ATT1 onwards in order; addLabel uses at most eight and ignores the rest.
    std::vector<std::string> ATT;
    std::string ENLIDEB;
    std::string ENLIFIN;
};

class LevelFixture : public ::testing::Test {
public:
    void SetUp() override
    {
        // Clears what an earlier test left in the globals before anything new is put there.
        orva::resetDeclare();
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        // Parameterised tests have slashes in their names, which would make nested folders:
        // "Set/Suite.Case/0" becomes "Set_Suite.Case_0".
        for (char &c : name) {
            if (c == '/')
                c = '_';
        }
        root = testsupport::freshDir(name);
        data = root / "data";
        work = root / "work";
        // Creates the data folder on the way to its language folder.
        fs::create_directories(data / "FR");
        fs::create_directories(work);
        lang = createDatabase(data / "FR" / "ORVA_FR.MDB", kLangSchema);
        all = createDatabase(data / "ORVA_ALL.MDB", kAllSchema);
        auto &d = sub_Declare;
        d.HtmlDir = platform::textFromPath(data);
        d.TempDir = platform::textFromPath(work);
        // The globals and the fixture share ownership of both databases, so rows added through the
        // fixture are seen by the code under test.
        d.DbLang = lang;
        d.DbAll = all;
        d.Position.Language = "FR";
        d.SANS_TITRE = "Sans titre";
        d.OU = "OU";
        d.SAUF = "Sauf";
        d.DEBUT = "De";
        d.FIN = "A";
        // The literal is split because a hexadecimal escape takes in all hexadecimal digits that
        // follow; unsplit, the "c" would become part of it.
        d.DECLINAISON = "D\xE9" "clinaison";
        d.DataVersion = "3.0.3";
    }

    void TearDown() override
    {
        // Resetting an empty pointer does nothing, so a test may call TearDown itself before the
        // framework does.
        lang.reset();
        all.reset();
        orva::resetDeclare();
    }

    // N is deduced from the array, so a schema can gain statements without a count being kept
    // anywhere.
    template <std::size_t N>
    static std::shared_ptr<platform::Database> createDatabase(const fs::path &path, const char *(&schema)[N])
    {
        // The database starts as a file of zero bytes, so it holds only what the schema creates.
        testsupport::writeFile(path, "");
        auto db = platform::Database::open(path, platform::OpenMode::SharedWritable);
        for (const char *statement : schema)
            db->execute(statement);
        return db;
    }

    void sql(platform::Database &db, const std::string &statement, const platform::DbValues &params = {})
    {
        db.execute(statement, params);
    }

    void addLabel(const LabelRow &row)
    {
        // The values must follow the column list of the statement: six texts, eight attributes and
        // two dates make sixteen. NUMLIGNE, LIBAFP, LIBAFV and TOPLIBAF are not listed and stay
        // null.
        platform::DbValues values{row.NUMPAGE, row.FOUR, row.REFA, row.REFD, row.VALDEB, row.VALFIN};
        // Absent attributes are stored as empty texts, not as null, so all eight places are
        // filled.
        for (std::size_t i = 0; i < 8; ++i)
            values.emplace_back(i < row.ATT.size() ? row.ATT[i] : std::string());
        values.emplace_back(row.ENLIDEB);
        values.emplace_back(row.ENLIFIN);
        all->execute("INSERT INTO T_LIB (NUMPAGE, FOUR, REFA, REFD, VALDEB, VALFIN, ATT1, ATT2, ATT3, ATT4,"
                     " ATT5, ATT6, ATT7, ATT8, ENLIDEB, ENLIFIN) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                     values);
    }

    void addPageRows(const std::string &numPage, int rows = 1)
    {
        // Lines are numbered from 1, so three rows get NUMLIGNE 1, 2 and 3.
        for (int i = 0; i < rows; ++i)
            lang->execute("INSERT INTO T_PG (NUMLIGNE, NUMPAGE) VALUES (?, ?)", {i + 1, numPage});
    }

    void put(const fs::path &relative, const std::string &bytes) { testsupport::writeFile(data / relative, bytes); }

    std::string page(const std::string &name) const { return testsupport::readFile(work / name); }
    bool pageExists(const std::string &name) const { return fs::exists(work / name); }

    // The page with the two folders written as @DATA@ and @WORK@, also where
    // a template line put them through Encode_Html.
    std::string portable(std::string text) const
    {
        // A folder as the pages name it (its "%", "?", "#" escaped) or as it is.
        for (const auto &[folder, mark] : {std::pair{data, "@DATA@"}, std::pair{work, "@WORK@"}}) {
            // Each folder can occur in four forms: escaped for a page or plain, and either of
            // these after Encode_Html. The loop variable is a copy because Encode_Html changes it
            // in place.
            for (std::string encoded : {platform::pagePath(platform::textFromPath(folder)), platform::textFromPath(folder)}) {
                replaceAll(text, encoded, mark);
                sub_Commun::Encode_Html(encoded);
                replaceAll(text, encoded, mark);
            }
        }
        return text;
    }

    static void replaceAll(std::string &text, const std::string &find, const std::string &by)
    {
        // The search goes on behind the inserted text, so a replacement that contains the searched
        // text is not replaced again: "a" by "aa" turns "aba" into "aabaa". The text searched for
        // must not be empty, or the loop would not end.
        for (std::size_t at = text.find(find); at != std::string::npos; at = text.find(find, at + by.size()))
            text.replace(at, find.size(), by);
    }

    // Compares a page with tests/golden/<golden>; with ORVA_UPDATE_GOLDEN=1
    // set, writes the page there instead.
    void expectGolden(const std::string &pageName, const std::string &golden) const
    {
        const fs::path file = testsupport::sourceDir() / "viewer/pages/tests/golden" / golden;
        const std::string actual = portable(page(pageName));
        const char *update = std::getenv("ORVA_UPDATE_GOLDEN");
        // In this mode the file is written and nothing is compared, so the call reports no
        // difference. Any value other than "1" compares as usual.
        if (update && std::string(update) == "1") {
            testsupport::writeFile(file, actual);
            return;
        }
        // A failed ASSERT leaves only this function; the calling test goes on after it.
        ASSERT_TRUE(fs::exists(file)) << "no golden file " << file << " (set ORVA_UPDATE_GOLDEN=1 to write it)";
        const std::string expected = testsupport::readFile(file);
        if (expected == actual)
            return;
        ADD_FAILURE() << "page " << pageName << " differs from " << file << "\n" << firstDifference(expected, actual);
    }

    static std::string firstDifference(const std::string &expected, const std::string &actual)
    {
        std::size_t line = 1;
        std::size_t start = 0;
        std::size_t i = 0;
        while (i < expected.size() && i < actual.size() && expected[i] == actual[i]) {
            if (expected[i] == '\n') {
                ++line;
                start = i + 1;
            }
            ++i;
        }
        // All bytes before the difference are equal, so start lies within both texts and substr
        // cannot throw.
        auto lineAt = [start](const std::string &text) {
            const auto end = text.find('\n', start);
            std::string shown = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
            // Makes a carriage return visible, since two lines differing only in it would
            // otherwise look alike.
            replaceAll(shown, "\r", "\\r");
            return shown;
        };
        std::ostringstream out;
        out << "first difference at line " << line << ", byte " << i << " (expected " << expected.size()
            << " bytes, got " << actual.size() << ")\n"
            << "- " << lineAt(expected) << "\n"
            << "+ " << lineAt(actual);
        return out.str();
    }

    // These members are public so that code outside the class, such as the arrange functions of a
    // case table, can reach them.
    fs::path root;
    fs::path data;
    fs::path work;
    std::shared_ptr<platform::Database> lang;
    std::shared_ptr<platform::Database> all;
};

// Text of a template or expectation written with "\n" line ends, as the
// system writes it: CR LF.
inline std::string crlf(const std::string &text)
{
    // Expects bare "\n" line ends: "a\nb" grows from three bytes to four, while a text that
    // already has CR LF would get a second CR.
    std::string out;
    for (const char c : text) {
        if (c == '\n')
            out += "\r\n";
        else
            out += c;
    }
    return out;
}

} // namespace leveltest
