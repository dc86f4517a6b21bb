/*
 * Builds a fresh catalogue for each drawing page test and offers the helpers to fill and compare
 * it. SetUp() resets the global state, creates the three databases from the marked parts of the
 * sample schema and hands them to sub_Declare together with the folders, words and position. The
 * tests then add rows with pageLine() and labelRow(), which number them, and read results back
 * with workRows() or expectGolden().
 */
#include "sub_Page_fixture.h"
#include "files.h"

#include "frmPage_lines.h"
#include "sub_Declare.h"
#include "sub_Page_validity.h"
#include "sub_Page_worktables.h"
#include "sub_Commun_text.h"
#include "test_paths.h"

#include <cstdlib>
#include <sstream>

namespace pagetest {

namespace {

// The source tree, known at build time, so the tests find their schema and
// goldens from any working folder.
fs::path sourceRoot()
{
    if (std::getenv("ORVA_SOURCE_DIR"))
        return testsupport::sourceDir();
    return fs::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
}

// The statements of one part ("-- @ALL", "-- @LANG", "-- @WORK") of the
// sample disc's schema.
std::vector<std::string> schemaPart(const std::string &part)
{
    const std::string text = testsupport::readFile(sourceRoot() / "sample" / "gen" / "schema.sql");
    std::vector<std::string> statements;
    std::istringstream in(text);
    std::string line;
    std::string current;
    bool inside = false;
    while (std::getline(in, line)) {
        // A marker opens the wanted part and closes any other. The whole line has to match, so
        // trailing blanks after the marker would leave the part out.
        if (line.rfind("-- @", 0) == 0) {
            inside = line == "-- @" + part;
            continue;
        }
        if (!inside || line.rfind("--", 0) == 0)
            continue;
        current += line + "\n";
        // A statement may span lines and ends at the first ';'. Whatever follows on that line is
        // dropped, so the schema must not put two statements on one line, and a last statement
        // without ';' is not returned.
        if (line.find(';') != std::string::npos) {
            statements.push_back(current.substr(0, current.find(';')));
            current.clear();
        }
    }
    return statements;
}

std::shared_ptr<platform::Database> createDatabase(const fs::path &path, const std::string &part)
{
    testsupport::writeFile(path, "");
    auto db = platform::Database::open(path, platform::OpenMode::SharedWritable);
    const auto statements = schemaPart(part);
    // Catches a misspelt part name or a changed marker here, before the tests fail on missing
    // tables.
    EXPECT_FALSE(statements.empty()) << "no schema for " << part;
    for (const std::string &s : statements)
        db->execute(s);
    return db;
}

} // namespace

fs::path goldenPath(const std::string &name)
{
    return sourceRoot() / "viewer" / "pages" / "tests" / "golden" / "page" / name;
}

std::string val(const std::string &date, const std::string &letter, const std::string &number,
                const std::string &mod)
{
    // 8 + 1 + 8 + 4 gives the fixed 21 characters. An empty part still takes its width, so
    // val("20020131", "A") is the date, the letter and twelve blanks.
    return sub_Commun::Pad_Right(date, 8) + sub_Commun::Pad_Right(letter, 1) + sub_Commun::Pad_Right(number, 8) +
           sub_Commun::Pad_Right(mod, 4);
}

void PageFixture::SetUp()
{
    // These values are global and outlive a test, so they are set back before anything is built on
    // them.
    orva::resetDeclare();
    resetFrmPageLines();
    sub_Page::LineNo = 1;
    sub_Page::ListBase = 0;
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // Names of parameterised tests contain '/', which would turn the folder name into nested
    // folders.
    for (char &c : name)
        if (c == '/')
            c = '_';
    root = testsupport::freshDir(name);
    data = root / "data";
    work = root / "work";
    fs::create_directories(data);
    fs::create_directories(work);
    all = createDatabase(data / "ORVA_ALL.MDB", "ALL");
    lang = createDatabase(data / "ORVA_FR.MDB", "LANG");
    workDb = createDatabase(work / "ORVA_WORK.MDB", "WORK");

    auto &d = sub_Declare;
    d.DbAll = all;
    d.DbLang = lang;
    d.DbWork = workDb;
    d.HtmlDir = platform::textFromPath(data);
    d.TempDir = platform::textFromPath(work);
    d.TailleX = "472";
    d.TailleY = "558";
    d.DEBUT = "DEBUT";
    d.FIN = "FIN";
    d.GAUCHE = "GAUCHE";
    d.DROITE = "DROITE";
    d.OU = "OU";
    d.SAUF = "SAUF";
    d.SANS_TITRE = "SANS TITRE";
    d.REPERE = "REP";
    d.FAISCEAU = "FAIS";
    d.PicageLast = -1;
    d.Position.Language = "fr";
    // The four parts together name kPage, "A1   2 35 001"; changing one without the other would
    // point the tests at a page without rows.
    d.Position.SMOD = "A1";
    d.Position.GRP = "2";
    d.Position.SGRP = "35";
    d.Position.RUB = "001";

    insert(*lang, "T_SMOD", {{"CODMOD", "M1"}, {"SMOD", "A1"}, {"AT", "AT1"}});
}

void PageFixture::TearDown()
{
    orva::resetDeclare();
    resetFrmPageLines();
}

void PageFixture::insert(platform::Database &db, const std::string &table, const Columns &columns)
{
    std::string names;
    std::string marks;
    platform::DbValues values;
    // Names go into the statement as they stand, while values are bound to the marks, so quotes
    // and nulls in a value need no care. Two columns A and B give "(A, B) VALUES (?, ?)".
    for (const auto &[column, value] : columns) {
        names += (names.empty() ? "" : ", ") + column;
        marks += marks.empty() ? "?" : ", ?";
        values.push_back(value);
    }
    db.execute("INSERT INTO " + table + " (" + names + ") VALUES (" + marks + ")", values);
}

void PageFixture::pageLine(Columns columns)
{
    // Number and page come first, and the caller adds the rest, so passing either column again
    // would name it twice. The framework makes a new fixture object for each test, so numbering
    // starts at 1 each time.
    columns.insert(columns.begin(), {{"NUMLIGNE", ++lines}, {"NUMPAGE", kPage}});
    insert(*lang, "T_PG", columns);
}

void PageFixture::labelRow(Columns columns)
{
    // Labels are counted apart from page lines and go into the shared database, not the one of the
    // language.
    columns.insert(columns.begin(), {{"NUMLIGNE", ++labels}, {"NUMPAGE", kPage}});
    insert(*all, "T_LIB", columns);
}

std::vector<std::string> PageFixture::workRows(const std::string &sql)
{
    std::vector<std::string> rows;
    auto rs = workDb->openRecordset(sql);
    for (; !rs->eof(); rs->moveNext()) {
        std::string row;
        // A null field is shown as empty text, so the result cannot tell a null from an empty
        // string.
        for (int i = 0; i < rs->fieldCount(); ++i)
            row += (i ? "|" : "") + sub_Commun::Empty_If_Null(rs->field(i));
        rows.push_back(row);
    }
    return rows;
}

void expectGolden(const std::string &name, const std::string &text)
{
    const fs::path path = goldenPath(name);
    // In this mode the text becomes the new golden file and nothing is compared, so the test
    // passes whatever the page holds.
    if (std::getenv("ORVA_UPDATE_GOLDEN")) {
        testsupport::writeFile(path, text);
        return;
    }
    // Leaves this function but not the calling test, which goes on with its next check.
    ASSERT_TRUE(fs::exists(path)) << "missing golden " << path;
    EXPECT_EQ(testsupport::readFile(path), text) << "golden " << name;
}

} // namespace pagetest
