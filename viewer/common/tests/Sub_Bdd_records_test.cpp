/*
 * Tests how Sub_Bdd turns a database row into a PageLine or LabelLine with texts of fixed width.
 * Each case builds a one-row table, reads it through a forward-only recordset and compares a
 * member chosen by pointer. The two readers differ on purpose in these checks: page lines keep
 * leading blanks and tolerate a missing column or row, while label lines are trimmed and fail with
 * a DbError. Coefficient formatting is tested both through the page reader and on its own.
 */
#include "Sub_Bdd_records.h"

#include "sqlite_fixture.h"
#include "test_paths.h"

#include <gtest/gtest.h>

namespace {

// The columns are created without types, so SQLite stores each test value as given, number or
// text.
const char *const kPageColumns[] = {
    "NumLigne", "NUMPAGE", "NUMIMG", "GRP", "SGRP", "REPERE", "RANG", "NUMPR", "Coef", "DESPR", "DESCOMP",
    "ATT1", "ATT2", "ATT3", "ATT4", "ATT5", "ATT6", "ATT7", "ATT8", "ATT9", "ATT10", "ATT11", "ATT12", "ATT13",
    "ATT14", "REFA", "NLF", "VALDEB", "VALFIN", "OBSLIG", "CODCOUL", "CODMAT", "DROITG", "LSTNFP", "ENLIDEB",
    "ENLICODDEB", "ENLIFIN", "ENLICODFIN", "REMPL1", "COEF1", "REMPL2", "COEF2", "REMPL3", "COEF3", "REMPL4",
    "COEF4"};

const char *const kLabelColumns[] = {"NumLigne", "NUMPAGE", "FOUR",   "REFA",   "REFD",    "VALDEB",  "VALFIN",
                                     "ATT1",     "ATT2",    "ATT3",   "ATT4",   "ATT5",    "ATT6",    "ATT7",
                                     "ATT8",     "LIBAFP",  "LIBAFV", "ENLIDEB", "ENLIFIN", "TOPLIBAF"};

// Builds the CREATE statement from a column list. A column named in skip is left out, which is how
// the tests produce a table that lacks one; the empty default leaves nothing out.
std::string createTable(const std::string &name, const char *const *columns, std::size_t count,
                        const std::string &skip = "")
{
    std::string sql = "CREATE TABLE " + name + " (";
    bool first = true;
    for (std::size_t i = 0; i < count; ++i) {
        if (columns[i] == skip)
            continue;
        sql += (first ? "" : ", ") + std::string(columns[i]);
        first = false;
    }
    return sql + ")";
}

// One table of the given columns holding one row, open on that row.
class RowFixture {
public:
    // column may name several columns separated by commas, with sqlValue giving as many SQL
    // expressions; text therefore needs its own quotes. An empty column leaves the table without
    // rows.
    RowFixture(const std::string &table, const std::string &create, const std::string &column,
               const std::string &sqlValue)
    {
        auto path = testsupport::freshDir("RecordsTest") / "rows.db";
        std::vector<std::string> statements{create};
        if (!column.empty())
            statements.push_back("INSERT INTO " + table + " (" + column + ") VALUES (" + sqlValue + ")");
        testsupport::makeDatabase(path, statements);
        db = platform::Database::open(path, platform::OpenMode::ExclusiveReadOnly);
        rows = db->openRecordset("SELECT * FROM " + table, {}, platform::RecordsetType::ForwardOnly);
    }
    // Declared before rows so that it is destroyed after them, and the recordset never outlives
    // its database.
    std::shared_ptr<platform::Database> db;
    std::unique_ptr<platform::Recordset> rows;
};

// The expected value for a row that sets nothing. Clear_Page_Line does not touch NumLigne, so that
// number is the one a new PageLine starts with.
PageLine blankPageLine()
{
    PageLine line;
    Sub_Bdd::Clear_Page_Line(line);
    return line;
}

} // namespace

TEST(ReadPageLine, FieldsAreFittedUntrimmedAndNormalised)
{
    struct Case {
        const char *name;
        const char *column;
        const char *sqlValue;
        std::string PageLine::*member;
        std::string expected;
    };
    // "(12)" shows that the coefficient is worked out from the whole text before it is cut:
    // cutting to two characters first would leave "(1" and give "01". Coef is two characters wide
    // and keeps "10" of 100, while the replacement coefficients are three wide, so 2 becomes "02 "
    // and 100 fits.
    const Case cases[] = {
        {"LongTextIsCut", "DESPR", "'ABCDEFGHIJKLMNOPQR'", &PageLine::DESPR, "ABCDEFGHIJKLMNO"},
        {"NullIsBlanks", "VALDEB", "NULL", &PageLine::VALDEB, std::string(21, ' ')},
        {"LeadingBlanksStay", "DESPR", "'  AB'", &PageLine::DESPR, "  AB           "},
        {"SpecialBlankBecomesBlank", "DESPR", "'A' || char(157) || 'B'", &PageLine::DESPR, "A B            "},
        {"NumberInTextField", "NUMPR", "1234567", &PageLine::numPR, "1234567"},
        {"NameMatchIgnoresCase", "NUMPAGE", "'A1   2 35 234'", &PageLine::numPage, "A1   2 35 234"},
        {"CoefInParentheses", "Coef", "'(3)'", &PageLine::Coef, "03"},
        {"CoefZero", "Coef", "'0'", &PageLine::Coef, "  "},
        {"CoefBlank", "Coef", "'  '", &PageLine::Coef, "  "},
        {"CoefTwoDigits", "Coef", "'12'", &PageLine::Coef, "12"},
        {"CoefOpenParenthesis", "Coef", "'(2'", &PageLine::Coef, "02"},
        {"CoefWholeTextBeforeWidth", "Coef", "'(12)'", &PageLine::Coef, "12"},
        {"CoefOfHundredKeepsTwo", "Coef", "'100'", &PageLine::Coef, "10"},
        {"CoefNumber", "Coef", "4", &PageLine::Coef, "04"},
        {"ReplacementCoef", "COEF1", "'2'", &PageLine::COEF1, "02 "},
        {"ReplacementCoefOfHundred", "COEF4", "'(100)'", &PageLine::COEF4, "100"},
        {"CoefSpecialBlank", "COEF2", "char(157) || '5'", &PageLine::COEF2, "05 "},
    };
    const std::string create = createTable("T_PG", kPageColumns, std::size(kPageColumns));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RowFixture f("T_PG", create, c.column, c.sqlValue);
        const PageLine line = Sub_Bdd::Read_Page_Line(*f.rows);
        EXPECT_EQ(line.*c.member, c.expected);
        // Every other field stays blank.
        PageLine expected = blankPageLine();
        // Compares the whole record as well, so a value that also landed in a neighbouring field
        // would be caught.
        expected.*c.member = c.expected;
        EXPECT_EQ(line, expected);
    }
}

// A half goes to the even neighbour: 12.5 gives 12 and 13.5 gives 14. Text is read up to its first
// non-numeric character, so " 7abc" gives 7, and 1e12, too large for 32 bits, gives 0.
TEST(ReadPageLine, NumbersAreRoundedHalfToEven)
{
    struct Case {
        const char *sqlValue;
        std::int32_t numLigne;
    };
    const Case cases[] = {{"'12.5'", 12}, {"'13.5'", 14}, {"' 7abc'", 7}, {"'abc'", 0}, {"NULL", 0},
                          {"42", 42},     {"2.5", 2},      {"'1e12'", 0}};
    const std::string create = createTable("T_PG", kPageColumns, std::size(kPageColumns));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sqlValue);
        // The same value goes into both number columns, since GRP is narrower than NumLigne but
        // must round alike.
        RowFixture f("T_PG", create, "NumLigne, GRP", std::string(c.sqlValue) + ", " + c.sqlValue);
        const PageLine line = Sub_Bdd::Read_Page_Line(*f.rows);
        EXPECT_EQ(line.NumLigne, c.numLigne);
        EXPECT_EQ(line.GRP, c.numLigne);
    }
    // A GRP beyond 16 bits cannot be held: 0, as an unreadable column.
    RowFixture big("T_PG", create, "GRP", "70000");
    EXPECT_EQ(Sub_Bdd::Read_Page_Line(*big.rows).GRP, 0);
}

// A page table without one of the columns is still readable: that field is blank and those around
// it are filled as usual.
TEST(ReadPageLine, MissingColumnOrRowLeavesBlanks)
{
    RowFixture f("T_PG", createTable("T_PG", kPageColumns, std::size(kPageColumns), "ATT14"), "ATT13, DESPR",
                 "'X', 'Y'");
    PageLine line = Sub_Bdd::Read_Page_Line(*f.rows);
    EXPECT_EQ(line.ATT14, std::string(8, ' '));
    EXPECT_EQ(line.ATT13, "X       ");
    EXPECT_EQ(line.DESPR, "Y              ");

    f.rows->moveNext(); // past the only row: nothing is read, nothing left from it
    EXPECT_EQ(Sub_Bdd::Read_Page_Line(*f.rows), blankPageLine());
}

// The line starts with values in both numbers and one text, so the test shows which of them are
// cleared: GRP goes to 0, OBSLIG to blanks at full width, and NumLigne stays.
TEST(ClearPageLine, BlanksEveryTextAtItsWidthAndKeepsTheLineNumber)
{
    PageLine line;
    line.NumLigne = 7;
    line.GRP = 3;
    line.OBSLIG = "x";
    Sub_Bdd::Clear_Page_Line(line);
    EXPECT_EQ(line.NumLigne, 7);
    EXPECT_EQ(line.GRP, 0);
    EXPECT_EQ(line.OBSLIG, std::string(59, ' '));
    EXPECT_EQ(line.numPage.size(), 13u);
    EXPECT_EQ(line.ENLIDEB.size(), 17u);
    EXPECT_EQ(line.COEF3.size(), 3u);
}

// The number is taken from after the first "(" when there is one, rounded half to even and written
// with at least two digits. Zero, no number and an overflow such as "1e400" give the empty text.
TEST(FormatCoef, NormalisesTheWholeText)
{
    struct Case {
        const char *text;
        const char *expected;
    };
    // "x(5)y)" gives "05" and "a(7" gives "07", so text before the parenthesis is dropped and the
    // closing one may be missing. "123" keeps its three digits, as the width is applied by the
    // reader.
    const Case cases[] = {{"(3)", "03"}, {"0", ""},       {"", ""},        {"  ", ""},      {"12", "12"},
                          {"(2", "02"},  {"(12)", "12"},  {"x(5)y)", "05"}, {"a(7", "07"},   {"abc", ""},
                          {"2.5", "02"}, {"3.5", "04"},   {"(1(2))", "01"}, {"123", "123"}, {"1e400", ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Sub_Bdd::Format_Coef(c.text), c.expected);
    }
}

// Label texts lose their leading blanks before they are fitted, where a page line would keep them.
TEST(ReadLabelLine, TextsAreTrimmedAndNormalised)
{
    struct Case {
        const char *name;
        const char *columns;
        const char *values;
        std::string LabelLine::*member;
        std::string expected;
    };
    // A null LIBAFV takes the value of LIBAFP, but its own value wins when present. TOPLIBAF
    // accepts only a capital F. The expected ENLIDEB text is split after "\x9D" because a
    // following "1" would be read as part of the hexadecimal escape.
    const Case cases[] = {
        {"LeadingBlanksGo", "FOUR", "'  ACME'", &LabelLine::FOUR, "ACME           "},
        {"SpecialBlankInSupplier", "FOUR", "'A' || char(157) || 'B'", &LabelLine::FOUR, "A B" + std::string(12, ' ')},
        {"SpecialBlankKeptInEnli", "ENLIDEB", "'D' || char(157) || '1'", &LabelLine::ENLIDEB,
         "D\x9D" "1" + std::string(14, ' ')},
        {"ValidityFromPosition", "LIBAFP, LIBAFV", "'A', NULL", &LabelLine::LIBAFV, "A"},
        {"ValidityOwnPosition", "LIBAFP, LIBAFV", "'A', '3'", &LabelLine::LIBAFV, "3"},
        {"TopLowerCaseIsBlank", "TOPLIBAF", "'f'", &LabelLine::TOPLIBAF, " "},
        {"TopF", "TOPLIBAF", "' F '", &LabelLine::TOPLIBAF, "F"},
        {"NullIsBlanks", "REFD", "NULL", &LabelLine::REFD, std::string(19, ' ')},
    };
    const std::string create = createTable("T_LIB", kLabelColumns, std::size(kLabelColumns));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RowFixture f("T_LIB", create, c.columns, c.values);
        EXPECT_EQ(Sub_Bdd::Read_Label_Line(*f.rows).*c.member, c.expected);
    }
}

// Label lines round as page lines do: 4.5 goes to the even 4.
TEST(ReadLabelLine, LineNumberIsRoundedHalfToEven)
{
    RowFixture f("T_LIB", createTable("T_LIB", kLabelColumns, std::size(kLabelColumns)), "NumLigne", "'4.5'");
    EXPECT_EQ(Sub_Bdd::Read_Label_Line(*f.rows).NumLigne, 4);
}

// A missing column and a table without rows both raise DbError here, so callers must have a
// current row before they read a label line.
TEST(ReadLabelLine, MissingColumnOrRowFails)
{
    RowFixture missing("T_LIB", createTable("T_LIB", kLabelColumns, std::size(kLabelColumns), "REFD"), "FOUR",
                       "'X'");
    EXPECT_THROW(Sub_Bdd::Read_Label_Line(*missing.rows), platform::DbError);
    RowFixture empty("T_LIB", createTable("T_LIB", kLabelColumns, std::size(kLabelColumns)), "", "");
    EXPECT_THROW(Sub_Bdd::Read_Label_Line(*empty.rows), platform::DbError);
}
