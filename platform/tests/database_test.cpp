/*
 * Runs the database layer on real files: opening and locking, moving and searching in recordsets,
 * editing through dynasets, copying, error numbers, and the text rules that SQL, the recordset
 * searches and the free comparison functions share. Tests usually build a file with makeDb, which
 * closes it again, then reopen it in the mode under test. Text goes in and comes out as cp1252
 * bytes. A query on one table without an order of its own is expected to give its rows in stored
 * order, so the expected lists depend on the order of the INSERT statements.
 */
#include "database.h"
#include "database_p.h"

#include "test_paths.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using platform::Criterion;
using platform::Database;
using platform::DbError;
using platform::DbValue;
using platform::OpenMode;
using platform::RecordsetType;

namespace {

// A database file made from the given statements.
std::filesystem::path makeDb(const std::string &test, std::initializer_list<const char *> statements)
{
    auto path = testsupport::freshDir(test) / "test.db";
    // An empty file is a valid SQLite database without tables, so there is something to open
    // before the first CREATE TABLE. With an empty statement list the caller gets just that.
    testsupport::writeFile(path, "");
    auto db = Database::open(path, OpenMode::SharedWritable);
    for (const char *sql : statements)
        db->execute(sql);
    // Closed before the path is handed out, since several callers reopen the file exclusively.
    db->close();
    return path;
}

// Turns a thrown DbError into its number so that it can be compared in one line; 0 means that the
// call returned normally. Exceptions of other types pass through and fail the test.
int errorNumber(const std::function<void()> &call)
{
    try {
        call();
    } catch (const DbError &e) {
        return e.number();
    }
    return 0;
}

// Collects one field from the current record onwards, not from the first, and leaves the recordset
// at its end: a second call on the same recordset gives an empty list. It moves only forward, so
// it serves forward-only recordsets too.
std::vector<std::string> texts(platform::Recordset &rs, const char *field)
{
    std::vector<std::string> out;
    for (; !rs.eof(); rs.moveNext())
        out.push_back(rs.field(field).text());
    return out;
}

// Gives each test a fresh file opened read-only. The rows of T are inserted so that stored order
// (b, \xE9t\xE9, A, ...), text order (100%_[x], A, b, ...) and the order of N (A, b, \xE9t\xE9,
// ...) all differ, which shows which order a query really used. P.K has no collation, unlike T.K.
class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = makeDb("DatabaseTest",
                      {"CREATE TABLE T (K TEXT COLLATE LATIN1_NOCASE, N INTEGER, R REAL, E TEXT)",
                       "INSERT INTO T VALUES ('b', 2, 2.5, '')", "INSERT INTO T VALUES ('\xE9t\xE9', 3, NULL, NULL)",
                       "INSERT INTO T VALUES ('A', 1, 1.0, 'x')", "INSERT INTO T VALUES ('100%_[x]', 4, 0, 'y')",
                       "INSERT INTO T VALUES ('it''s', 5, 0, 'z')", "CREATE TABLE P (K TEXT, V TEXT)",
                       "INSERT INTO P VALUES ('a', 'lower')", "INSERT INTO P VALUES ('B', 'upper')"});
        db = Database::open(path, OpenMode::ExclusiveReadOnly);
    }
    std::filesystem::path path;
    std::shared_ptr<Database> db;
};

} // namespace

TEST_F(DatabaseTest, ComparisonsFollowTheLatin1CaseBlindRules)
{
    struct Case {
        const char *name;
        Criterion::Op op;
        const char *value; // cp1252
        // In stored order: the first entry is where findFirst must land, the last one where
        // findLast must.
        std::vector<std::string> expected;
    };
    // Like knows just two wildcards, * for any run and ? for one character. Percent, underscore
    // and brackets stand for themselves: a bare % finds nothing, although 100%_[x] contains one,
    // since the pattern must cover the whole value.
    const Case cases[] = {
        {"EqualIgnoresAsciiCase", Criterion::Op::Equal, "a", {"A"}},
        {"EqualIgnoresAccentedCase", Criterion::Op::Equal, "\xC9T\xC9", {"\xE9t\xE9"}},
        {"EqualKeepsAccents", Criterion::Op::Equal, "ete", {}},
        {"StarIsAnyRun", Criterion::Op::Like, "*T*", {"\xE9t\xE9", "it's"}},
        {"QuestionIsOneCharacter", Criterion::Op::Like, "?", {"b", "A"}},
        {"PercentAndUnderscoreAreLiteral", Criterion::Op::Like, "100%_*", {"100%_[x]"}},
        {"PercentMatchesNoRun", Criterion::Op::Like, "%", {}},
        {"UnderscoreMatchesNoCharacter", Criterion::Op::Like, "_", {}},
        {"BracketIsLiteral", Criterion::Op::Like, "*[x]", {"100%_[x]"}},
        {"QuoteInValue", Criterion::Op::Equal, "IT'S", {"it's"}},
        {"LikeIgnoresAccentedCase", Criterion::Op::Like, "\xC9*", {"\xE9t\xE9"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Criterion crit{c.op, DbValue(c.value)};
        // The value travels as a parameter beside the SQL text, so the quote in IT'S needs no
        // doubling.
        auto rs = db->openRecordset("SELECT K FROM T WHERE K " + crit.sql(), {crit.value});
        EXPECT_EQ(texts(*rs, "K"), c.expected);
        // The recordset's own search follows the same rule.
        auto all = db->openRecordset("SELECT K FROM T");
        // The field is named in lower case here and in upper case below: field names are found
        // whatever their case.
        EXPECT_EQ(all->findFirst("k", crit), !c.expected.empty());
        // front() and back() need a list that is not empty.
        if (!c.expected.empty()) {
            EXPECT_EQ(all->field("K").text(), c.expected.front());
        }
        // Searches the same recordset wherever findFirst left it. For *T* the two must part:
        // \xE9t\xE9 first, it's last.
        EXPECT_EQ(all->findLast("K", crit), !c.expected.empty());
        if (!c.expected.empty()) {
            EXPECT_EQ(all->field("K").text(), c.expected.back());
        }
    }
}

TEST_F(DatabaseTest, OrderByUsesTheCollationAndRowsComeInStoredOrder)
{
    auto sorted = db->openRecordset("SELECT K FROM T ORDER BY K");
    // Accented letters sort after all the plain ones, not beside their base letter, so \xE9t\xE9
    // comes last and not between b and it's.
    EXPECT_EQ(texts(*sorted, "K"), (std::vector<std::string>{"100%_[x]", "A", "b", "it's", "\xE9t\xE9"}));
    auto stored = db->openRecordset("SELECT K FROM T", {}, RecordsetType::ForwardOnly);
    EXPECT_EQ(texts(*stored, "K"), (std::vector<std::string>{"b", "\xE9t\xE9", "A", "100%_[x]", "it's"}));
    // A column declared without the collation compares by code unless asked.
    auto plain = db->openRecordset("SELECT V FROM P WHERE K = ?", {"A"});
    EXPECT_TRUE(plain->eof());
    // The COLLATE clause applies to this one comparison, so the stored 'a' now equals the 'A'
    // asked for.
    auto asked = db->openRecordset("SELECT V FROM P WHERE K = ? COLLATE LATIN1_NOCASE", {"A"});
    EXPECT_EQ(texts(*asked, "V"), std::vector<std::string>{"lower"});
}

TEST(DatabaseFile, SchemaWithoutTheCollationOpensAnywhere)
{
    // A file written by a connection that never registered the collation.
    auto path = makeDb("SchemaWithoutCollation", {"CREATE TABLE T (K TEXT)", "INSERT INTO T VALUES ('x')"});
    auto db = Database::open(path, OpenMode::ExclusiveReadOnly);
    // Like ignores case even on a column declared without the collation: X finds x. The record can
    // be read at once, as a recordset that has rows opens on its first one.
    EXPECT_EQ(db->openRecordset("SELECT K FROM T WHERE K Like ?", {"X"})->field(0), DbValue("x"));
}

TEST_F(DatabaseTest, ValuesTellNullFromEmptyTextFromNumber)
{
    // Gives A, b and \xE9t\xE9 in that order. Their E fields hold 'x', an empty text and NULL,
    // their R fields 1.0, 2.5 and NULL, so the second and third rows set an empty text against a
    // missing one.
    auto rs = db->openRecordset("SELECT * FROM T WHERE N <= ? ORDER BY N", {DbValue(3)});
    EXPECT_EQ(rs->field("n"), DbValue(1));
    EXPECT_EQ(rs->field(2), DbValue(1.0));
    rs->moveNext();
    EXPECT_TRUE(rs->field("E").isText());
    EXPECT_EQ(rs->field("E").text(), "");
    EXPECT_TRUE(rs->field("R").isReal());
    rs->moveNext();
    EXPECT_TRUE(rs->field("E").isNull());
    EXPECT_TRUE(rs->field("R").isNull());
    EXPECT_EQ(rs->fieldName(0), "K");
    // Asking for the index of an unknown name reports -1, while reading such a field throws. An
    // index past the last column throws the same error as an unknown name.
    EXPECT_EQ(rs->fieldIndex("nope"), -1);
    EXPECT_EQ(errorNumber([&] { rs->field("nope"); }), platform::dberr::kFieldNotFound);
    EXPECT_EQ(errorNumber([&] { rs->field(9); }), platform::dberr::kFieldNotFound);
}

TEST_F(DatabaseTest, SnapshotMovesBothWaysAndReportsEnds)
{
    // Two rows, N = 1 and N = 2.
    auto rs = db->openRecordset("SELECT N FROM T WHERE N < 3 ORDER BY N");
    EXPECT_FALSE(rs->bof());
    rs->moveNext();
    // Stepping off the last row is allowed and leads to the end; only a further moveNext from
    // there is an error, as is reading a field.
    rs->moveNext();
    EXPECT_TRUE(rs->eof());
    EXPECT_EQ(errorNumber([&] { rs->field(0); }), platform::dberr::kNoCurrentRecord);
    EXPECT_EQ(errorNumber([&] { rs->moveNext(); }), platform::dberr::kNoCurrentRecord);
    // From the end, one step back lands on the last row, not on the one before it.
    rs->movePrevious();
    EXPECT_EQ(rs->field(0), DbValue(2));
    rs->movePrevious();
    // Stepping off the first row likewise leads to the beginning without an error.
    rs->movePrevious();
    EXPECT_TRUE(rs->bof());
    rs->moveLast();
    EXPECT_EQ(rs->field(0), DbValue(2));
    rs->moveFirst();
    EXPECT_EQ(rs->field(0), DbValue(1));
    // A search that finds nothing sets noMatch and leaves the current record where it was, here on
    // N = 1.
    EXPECT_FALSE(rs->findFirst("N", {Criterion::Op::Equal, DbValue(9)}));
    EXPECT_TRUE(rs->noMatch());
    EXPECT_EQ(rs->field(0), DbValue(1));

    // Without rows a recordset is at its beginning and at its end at the same time.
    auto empty = db->openRecordset("SELECT N FROM T WHERE N > 99");
    EXPECT_TRUE(empty->eof());
    EXPECT_TRUE(empty->bof());
}

TEST_F(DatabaseTest, ForwardOnlyRefusesToMoveBack)
{
    auto rs = db->openRecordset("SELECT N FROM T", {}, RecordsetType::ForwardOnly);
    // The first stored row is 'b', whose N is 2.
    EXPECT_EQ(rs->field("N"), DbValue(2));
    rs->moveNext();
    EXPECT_EQ(errorNumber([&] { rs->movePrevious(); }), platform::dberr::kInvalidOperation);
    // A search from the start would have to go back, so it is refused before the empty criterion
    // matters.
    EXPECT_EQ(errorNumber([&] { rs->findFirst("N", {}); }), platform::dberr::kInvalidOperation);
    rs->close();
    // After close() even a plain state query such as eof() throws.
    EXPECT_EQ(errorNumber([&] { rs->eof(); }), platform::dberr::kObjectClosed);
    // Its statement went back for reuse: the same query runs again from the start.
    auto again = db->openRecordset("SELECT N FROM T", {}, RecordsetType::ForwardOnly);
    EXPECT_EQ(again->field(0), DbValue(2));
}

TEST_F(DatabaseTest, ErrorsCarryTheirNumbers)
{
    using namespace platform::dberr;
    struct Case {
        const char *name;
        std::function<void()> call;
        int number;
    };
    // A missing parameter gives the same number as an unknown column. A second statement in one
    // text counts as bad syntax and is not quietly ignored. Edits are refused as read-only both
    // for a snapshot, whatever its database, and for a dynaset of a database opened read-only.
    const Case cases[] = {
        {"MissingTable", [&] { db->openRecordset("SELECT * FROM T_SYS"); }, kTableNotFound},
        {"MissingColumn", [&] { db->openRecordset("SELECT NOPE FROM T"); }, kColumnNotFound},
        {"BadSyntax", [&] { db->openRecordset("SELEKT 1"); }, kSyntax},
        {"TwoStatements", [&] { db->openRecordset("SELECT 1; SELECT 2"); }, kSyntax},
        {"TooFewParameters", [&] { db->openRecordset("SELECT * FROM T WHERE K = ?"); }, kColumnNotFound},
        {"WriteToReadOnly", [&] { db->execute("DELETE FROM T"); }, kReadOnly},
        {"EditOfSnapshot", [&] { db->openRecordset("SELECT * FROM T")->edit(); }, kReadOnly},
        {"DynasetOfReadOnly", [&] { db->openRecordset("SELECT * FROM T", {}, RecordsetType::Dynaset)->addNew(); },
         kReadOnly},
        {"MissingFile", [&] { Database::open(path.parent_path() / "none.db", OpenMode::ExclusiveReadOnly); },
         kFileNotFound},
        {"ClosedDatabase",
         [&] {
             // Closes the connection that the other cases use, so this case has to stay the last
             // one.
             db->close();
             db->openRecordset("SELECT * FROM T");
         },
         kObjectClosed},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorNumber(c.call), c.number);
    }
}

TEST(DatabaseFile, NotADatabaseIsRefusedAtOpening)
{
    auto path = testsupport::freshDir("NotADatabase") / "junk.mdb";
    // SQLite by itself opens such a file without complaint and notices the wrong header only at
    // the first read. The error is expected from open() already, so that must read from the file.
    testsupport::writeFile(path, std::string(4096, 'J'));
    // Caught by hand instead of through errorNumber because the message counts too: it has to name
    // the file.
    try {
        Database::open(path, OpenMode::ExclusiveReadOnly);
        FAIL() << "opened";
    } catch (const DbError &e) {
        EXPECT_EQ(e.number(), platform::dberr::kNotADatabase);
        EXPECT_NE(e.text().find("junk.mdb"), std::string::npos);
    }
}

TEST(DatabaseFile, DynasetEditsAndAddsRows)
{
    auto path = makeDb("Dynaset", {"CREATE TABLE W (NUMLIGNE INTEGER, VALIDITE TEXT, NUMPR TEXT)",
                                   "INSERT INTO W VALUES (1, 'v1', 'P1')", "INSERT INTO W VALUES (2, 'v2', 'P2')"});
    auto db = Database::open(path, OpenMode::SharedWritable);
    auto rs = db->openRecordset("SELECT * FROM W WHERE NUMLIGNE = ?", {DbValue(2)}, RecordsetType::Dynaset);
    ASSERT_FALSE(rs->eof());
    // A change takes three steps: edit() or addNew(), setField() for the fields concerned, then
    // update(), which writes them.
    rs->edit();
    rs->setField("validite", "v2 \xE9");
    rs->update();
    // The row stays current after update() and shows its new value without a new query.
    EXPECT_EQ(rs->field("VALIDITE"), DbValue("v2 \xE9"));
    // VALIDITE is left unset for this row and the table gives no default, so it is stored as NULL.
    rs->addNew();
    rs->setField("NUMLIGNE", DbValue(3));
    rs->setField("NUMPR", "P3");
    rs->update();
    // The update() before has ended the pending change, so another one without edit() or addNew()
    // is refused.
    EXPECT_EQ(platform::dberr::kUpdateWithoutEdit, errorNumber([&] { rs->update(); }));
    rs->close();

    // execute() returns the number of rows the statement changed.
    EXPECT_EQ(db->execute("DELETE FROM W WHERE NUMLIGNE = ?", {DbValue(1)}), 1);
    // With row 1 deleted, the edited row 2 comes first and the added row 3 second.
    auto check = db->openRecordset("SELECT NUMLIGNE, VALIDITE, NUMPR FROM W");
    EXPECT_EQ(check->field(1), DbValue("v2 \xE9"));
    check->moveNext();
    EXPECT_EQ(check->field(0), DbValue(3));
    EXPECT_TRUE(check->field(1).isNull());
    EXPECT_EQ(check->field(2), DbValue("P3"));
}

// Added rows join the recordset as the table stores them: with its defaults
// and its column types, after the rows it had, in the order added.
TEST(DatabaseFile, DynasetShowsAddedRowsAsStored)
{
    auto path = makeDb("DynasetAdded", {"CREATE TABLE W (N INTEGER, T TEXT DEFAULT 'd')", "INSERT INTO W VALUES (1, 'a')"});
    auto db = Database::open(path, OpenMode::SharedWritable);
    auto rs = db->openRecordset("SELECT * FROM W", {}, RecordsetType::Dynaset);
    // N is given as text, yet the INTEGER column stores a number, so it must read back as 7 and
    // not as "7". T is left unset and takes its default 'd'.
    for (const char *n : {"7", "8"}) {
        rs->addNew();
        rs->setField("N", n);
        rs->update();
    }
    // Adding rows does not move the current record: it is still the row with N = 1, so one step
    // leads to the first added row.
    rs->moveNext();
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->field("N"), DbValue(7));
    EXPECT_EQ(rs->field("T"), DbValue("d"));
    // A row added through this recordset can be edited like one it was opened with.
    rs->edit();
    rs->setField("T", "e");
    rs->update();
    rs->moveNext();
    EXPECT_EQ(rs->field("N"), DbValue(8));
    rs->moveNext();
    EXPECT_TRUE(rs->eof());
    rs->moveFirst();
    EXPECT_EQ(rs->field("T"), DbValue("a"));
    // An added row that is gone before it is read is not shown.
    rs->addNew();
    rs->setField("N", DbValue(9));
    rs->update();
    // Deleted through the connection, without the recordset being told. Row 9 has not been read
    // yet, so moveLast() must stop at row 8.
    db->execute("DELETE FROM W WHERE N = 9");
    rs->moveLast();
    EXPECT_EQ(rs->field("N"), DbValue(8));
    rs->close();
    // Asks the table itself, to show that the edit of the added row was stored and not merely kept
    // in the recordset.
    EXPECT_EQ(db->openRecordset("SELECT T FROM W WHERE N = 7")->field(0), DbValue("e"));
}

// Names holding a double quote, as a catalogue author may give them.
TEST(DatabaseFile, DynasetOfATableWhoseNamesHoldQuotes)
{
    // The table is called W"1 and its column T"x. SQL text doubles the quote inside quoted names,
    // while setField() and field() take the name as it is.
    auto path = makeDb("DynasetQuotes", {"CREATE TABLE \"W\"\"1\" (N INTEGER, \"T\"\"x\" TEXT)",
                                         "INSERT INTO \"W\"\"1\" VALUES (1, 'a')"});
    auto db = Database::open(path, OpenMode::SharedWritable);
    auto rs = db->openRecordset("SELECT * FROM \"W\"\"1\"", {}, RecordsetType::Dynaset);
    rs->edit();
    rs->setField("T\"x", "b");
    rs->update();
    rs->addNew();
    rs->setField("N", DbValue(2));
    rs->setField("T\"x", "c");
    rs->update();
    rs->moveLast();
    EXPECT_EQ(rs->field("T\"x"), DbValue("c"));
    rs->close();
    // In square brackets, which SQLite also accepts around names, the double quote is not doubled.
    EXPECT_EQ(texts(*db->openRecordset("SELECT * FROM [W\"1]"), "T\"x"), (std::vector<std::string>{"b", "c"}));
}

TEST(DatabaseFile, CopyTakesTheWholeDatabaseAndReplacesTheTarget)
{
    auto from = makeDb("CopyFrom", {"CREATE TABLE T_PRPX (NUMPR TEXT, PX_HT REAL)", "INSERT INTO T_PRPX VALUES ('P', 1.5)"});
    auto to = testsupport::freshDir("CopyTo") / "sub" / "ORVA_WORK.MDB";
    // Something that is no database already stands at the target, so the copy has to replace the
    // file and cannot merely write into it.
    testsupport::writeFile(to, "not a database");
    platform::copyDatabase(from, to);
    auto db = Database::open(to, OpenMode::SharedWritable);
    EXPECT_EQ(db->openRecordset("SELECT PX_HT FROM T_PRPX")->field(0), DbValue(1.5));
    // Closed so that the target is free for the copy attempt and the exclusive opening below.
    db->close();

    EXPECT_EQ(errorNumber([&] { platform::copyDatabase(from.parent_path() / "none.mdb", to); }),
              platform::dberr::kFileNotFound);
    // A failed copy leaves the target as it was.
    EXPECT_TRUE(Database::open(to, OpenMode::ExclusiveReadOnly)->isOpen());
}

TEST(TextRules, CompareAndLikeOnCp1252Text)
{
    // Case pairs of cp1252 do not share one distance: 0x9A and 0x8A are 16 apart, 0xFF and 0x9F
    // are 96 apart, against 32 for ASCII letters. Folding by a fixed offset would miss them.
    EXPECT_EQ(platform::compareNoCase("\x9A\xFF", "\x8A\x9F"), 0); // š ÿ against Š Ÿ
    EXPECT_LT(platform::compareNoCase("a", "B"), 0);
    EXPECT_LT(platform::compareNoCase("ab", "ABC"), 0);
    // The first star takes xx and the second xxb or xx, whichever lets the rest match; letters
    // compare without regard to case.
    EXPECT_TRUE(platform::likeMatch("a*b*c", "AxxBxxbC"));
    // After b the pattern still needs two characters, one for ? and one for c, but only c is left.
    EXPECT_FALSE(platform::likeMatch("a*b?c", "abc"));
    EXPECT_TRUE(platform::likeMatch("*", ""));
    EXPECT_FALSE(platform::likeMatch("?", ""));
}

// Texts that share their first bytes, up to or into a character.
TEST(TextRules, SharedBytesLeaveTheOrderAsItWas)
{
    // A comparison promises only the sign of its result, so results are reduced to -1, 0 or 1.
    const auto sign = [](int n) { return (n > 0) - (n < 0); };
    // The two forms of the first case are C3 A9 and C3 89: they share the byte C3 and part inside
    // the character. Skipping the common bytes must therefore step back to where the character
    // starts, or two stray bytes would be compared instead of two forms of one letter.
    const struct {
        const char *name;
        std::string a;
        std::string b;
        int order;
    } utf8[] = {
        {"same letter in two cases", "x\xC3\xA9", "x\xC3\x89", 0},   // é against É
        {"letters differing in their last byte", "\xC3\xA9", "\xC3\xA8", 1}, // é after è
        {"cut character before a whole one", "\xC3", "\xC3\xA9", -1},
        {"whole character against a broken one", "\xE2\x82\xAC", "\xE2\x82\x41", 1},
        {"trailing blanks", "ab\xC3\xA9", "AB\xC3\x89  ", 0},
        {"same bytes", "770199", "770199", 0},
    };
    for (const auto &c : utf8) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sign(platform::dbtext::compareUtf8NoCase(c.a, c.b)), c.order);
        // With the arguments swapped the sign must turn round, as sorting and index lookups depend
        // on it.
        EXPECT_EQ(sign(platform::dbtext::compareUtf8NoCase(c.b, c.a)), -c.order);
    }
    EXPECT_EQ(platform::compareNoCase("REF\xE9", "ref\xC9"), 0);
    EXPECT_GT(platform::compareNoCase("REF\xE9", "REF\xE8"), 0);
}

TEST(DatabaseOrder, RowsWithoutOrderComeInStoredOrderWhateverIndexServes)
{
    // Stored order c, a, b, a; the index on K holds a, a, b, c.
    auto path = makeDb("StoredOrder", {"CREATE TABLE S (K TEXT COLLATE LATIN1_NOCASE, V INTEGER)",
                                       "CREATE INDEX S_K ON S (K)", "INSERT INTO S VALUES ('c', 1)",
                                       "INSERT INTO S VALUES ('a', 2)", "INSERT INTO S VALUES ('b', 3)",
                                       "INSERT INTO S VALUES ('a', 4)"});
    auto db = Database::open(path, OpenMode::ExclusiveReadOnly);
    struct Case {
        const char *name;
        const char *sql;
        std::vector<std::string> expected;
    };
    // The order is left alone only if the query itself ends in an ORDER BY: the word inside a
    // string or a subquery does not count. DISTINCT keeps the first of equal rows, so the second a
    // drops out and c, a, b remains.
    const Case cases[] = {
        {"RangeOverTheIndex", "SELECT K FROM S WHERE K >= 'a'", {"c", "a", "b", "a"}},
        {"Distinct", "SELECT DISTINCT K FROM S WHERE K > ''", {"c", "a", "b"}},
        {"Equality", "SELECT K FROM S WHERE K = 'A'", {"a", "a"}},
        {"OwnOrderKept", "SELECT K FROM S WHERE K >= 'a' ORDER BY K DESC", {"c", "b", "a", "a"}},
        {"QuotedOrderIsNoOrder", "SELECT K FROM S WHERE K <> 'ORDER' AND K >= 'a'", {"c", "a", "b", "a"}},
        {"SubqueryOrderIsNoOrder", "SELECT K FROM S WHERE V IN (SELECT V FROM S ORDER BY V) AND K > ''",
         {"c", "a", "b", "a"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The order must not depend on the way the rows are fetched.
        for (auto type : {RecordsetType::Snapshot, RecordsetType::ForwardOnly, RecordsetType::Dynaset}) {
            // A DISTINCT row can stand for several stored ones, as 'a' does here, so there is no
            // single row for a dynaset to edit.
            if (type == RecordsetType::Dynaset && std::string_view(c.sql).find("DISTINCT") != std::string_view::npos)
                continue;
            auto rs = db->openRecordset(c.sql, {}, type);
            EXPECT_EQ(texts(*rs, "K"), c.expected);
        }
    }
    // The first row of a range lookup is the first stored one.
    EXPECT_EQ(db->openRecordset("SELECT V FROM S WHERE K >= ?", {"a"})->field(0), DbValue(1));
    // Queries of several tables or groups are left to the engine.
    EXPECT_EQ(db->openRecordset("SELECT COUNT(*) FROM S, S AS T")->field(0), DbValue(16));
    // Groups come in the order of their key, not in the stored order c, a, b.
    EXPECT_EQ(texts(*db->openRecordset("SELECT K FROM S GROUP BY K"), "K"), (std::vector<std::string>{"a", "b", "c"}));
}

// A table without rowid is stored in its key's order: rows asked for in no
// order come in that order, whatever index serves the query.
TEST(DatabaseOrder, TableWithoutRowidGivesItsKeyOrder)
{
    // The key ignores case in G and runs downwards in N. 'A' and 'a' tie on G, so N decides: ('a',
    // 2) before ('A', 1), then ('B', 3) before ('b', 1). V thus reads z, x, y, w, which differs
    // both from the order of insertion w, x, z, y and from the index on V.
    auto path = makeDb("KeyOrder", {"CREATE TABLE \"K\"\"T\" (G TEXT COLLATE LATIN1_NOCASE, N INTEGER, V TEXT,"
                                    " PRIMARY KEY (G, N DESC)) WITHOUT ROWID",
                                    "CREATE INDEX KT_V ON \"K\"\"T\" (V)", "INSERT INTO \"K\"\"T\" VALUES ('b', 1, 'w')",
                                    "INSERT INTO \"K\"\"T\" VALUES ('A', 1, 'x')", "INSERT INTO \"K\"\"T\" VALUES ('a', 2, 'z')",
                                    "INSERT INTO \"K\"\"T\" VALUES ('B', 3, 'y')"});
    auto db = Database::open(path, OpenMode::ExclusiveReadOnly);
    struct Case {
        const char *name;
        const char *sql;
        std::vector<std::string> expected;
    };
    // The table is reached in several spellings: quoted, in brackets with a closing semicolon,
    // with and without AS before the alias, and behind main. In OutputNamedLikeTheKey the output
    // name G hides the key column: a bare ORDER BY G would sort by V and give w, x, y, z.
    const Case cases[] = {
        {"WholeTable", "SELECT V FROM \"K\"\"T\"", {"z", "x", "y", "w"}},
        {"OverAnotherIndex", "SELECT V FROM [K\"T] WHERE V >= 'w';", {"z", "x", "y", "w"}},
        {"Alias", "SELECT k.V FROM \"K\"\"T\" AS k WHERE k.V > 'w'", {"z", "x", "y"}},
        {"BareAlias", "SELECT k.V FROM \"K\"\"T\" k", {"z", "x", "y", "w"}},
        {"OutputNamedLikeTheKey", "SELECT V AS G, V FROM main.\"K\"\"T\" WHERE N > 0", {"z", "x", "y", "w"}},
        {"OwnOrderKept", "SELECT V FROM \"K\"\"T\" ORDER BY V", {"w", "x", "y", "z"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (auto type : {RecordsetType::Snapshot, RecordsetType::ForwardOnly})
            EXPECT_EQ(texts(*db->openRecordset(c.sql, {}, type), "V"), c.expected);
    }
    // Counts both 'A' and 'a', since G compares without case.
    EXPECT_EQ(db->openRecordset("SELECT COUNT(*) FROM \"K\"\"T\" WHERE G = 'a'")->field(0), DbValue(2));
}

// A query asked before its table exists keeps to the stored order once the
// table is made.
TEST(DatabaseOrder, StoredOrderOfATableMadeAfterItsFirstQuery)
{
    auto path = makeDb("OrderLater", {});
    auto db = Database::open(path, OpenMode::SharedWritable);
    const char *query = "SELECT K FROM L WHERE K >= 'a'";
    // Run on purpose before the table exists. The same text is asked again below on the same
    // connection, so nothing learnt from this failure may decide the order then.
    EXPECT_NE(errorNumber([&] { db->openRecordset(query); }), 0);
    for (const char *sql : {"CREATE TABLE L (K TEXT)", "CREATE INDEX L_K ON L (K)", "INSERT INTO L VALUES ('c')",
                            "INSERT INTO L VALUES ('a')", "INSERT INTO L VALUES ('b')"})
        db->execute(sql);
    // The index on K would deliver a, b, c.
    EXPECT_EQ(texts(*db->openRecordset(query), "K"), (std::vector<std::string>{"c", "a", "b"}));
}

TEST(DatabaseText, TrailingBlanksNeverDecide)
{
    // Short part numbers are stored unpadded and asked for padded to 7, and
    // the other way round.
    auto path = makeDb("TrailingBlanks", {"CREATE TABLE P (NUMPR TEXT COLLATE LATIN1_NOCASE, V INTEGER)",
                                          "CREATE INDEX P_NUMPR ON P (NUMPR)", "INSERT INTO P VALUES ('770199', 1)",
                                          "INSERT INTO P VALUES ('7701990', 2)", "INSERT INTO P VALUES ('AB  ', 3)",
                                          "INSERT INTO P VALUES ('770199\t', 4)"});
    auto db = Database::open(path, OpenMode::ExclusiveReadOnly);
    struct Case {
        const char *asked;
        std::vector<std::string> expected;
    };
    // Only blanks at the end are ignored. A leading blank counts, 77019 does not find the longer
    // 770199, and the row ending in a tab is never among the matches, as a tab is no blank. The
    // stored value comes back with its own padding, as "AB  " shows.
    const Case cases[] = {
        {"770199 ", {"770199"}}, {"770199", {"770199"}}, {"ab", {"AB  "}},     {"AB     ", {"AB  "}},
        {"77019", {}},           {" 770199", {}},        {"7701990", {"7701990"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.asked);
        const Criterion crit{Criterion::Op::Equal, DbValue(c.asked)};
        // The rule must hold in three places: a plain comparison, an IN list and the recordset's
        // own search.
        EXPECT_EQ(texts(*db->openRecordset("SELECT NUMPR FROM P WHERE NUMPR = ?", {c.asked}), "NUMPR"), c.expected);
        EXPECT_EQ(texts(*db->openRecordset("SELECT NUMPR FROM P WHERE NUMPR IN (?, 'none')", {c.asked}), "NUMPR"),
                  c.expected);
        auto all = db->openRecordset("SELECT NUMPR FROM P");
        EXPECT_EQ(all->findFirst("NUMPR", crit), !c.expected.empty());
    }
    // Padding counts as blanks in the order too: a tab sorts before them.
    EXPECT_EQ(texts(*db->openRecordset("SELECT NUMPR FROM P WHERE NUMPR >= '77' ORDER BY NUMPR"), "NUMPR"),
              (std::vector<std::string>{"770199\t", "770199", "7701990", "AB  "}));
    EXPECT_EQ(platform::compareNoCase("770199", "770199   "), 0);
    EXPECT_LT(platform::compareNoCase("770199", "7701990"), 0);
    // The shorter text is compared as if padded with blanks: 0x20 against the tab's 0x09 makes it
    // the greater one.
    EXPECT_GT(platform::compareNoCase("770199", "770199\t"), 0);
}

namespace {

// The error number another process gets when it opens path exclusively (0: opened).
int numberInOtherProcess(const std::filesystem::path &path)
{
    // The second opening needs a process of its own, as the lock under test is meant to shut out
    // other processes.
    const pid_t child = fork();
    // An exit status carries only eight bits, so the child reports 1 for kFileInUse instead of the
    // number itself. It leaves through _exit so that it does not run the exit handlers inherited
    // from the test program.
    if (child == 0)
        _exit(errorNumber([&] { Database::open(path, OpenMode::ExclusiveReadOnly); }) == platform::dberr::kFileInUse
                  ? 1
                  : 0);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 1 ? platform::dberr::kFileInUse : 0;
}

} // namespace

TEST(DatabaseFile, ExclusiveOpeningShutsOutOtherProcessesUntilTheHolderEnds)
{
    auto path = makeDb("Exclusive", {"CREATE TABLE T (K TEXT)"});
    auto db = Database::open(path, OpenMode::ExclusiveReadOnly);
    EXPECT_EQ(numberInOtherProcess(path), platform::dberr::kFileInUse);
    // Closing must release the file at once, without waiting for this process to end.
    db->close();
    EXPECT_EQ(numberInOtherProcess(path), 0);

    // A holder that dies without closing leaves the file free.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        // Opened before the byte is written: once the parent has read that byte, the child is sure
        // to hold the file.
        auto held = Database::open(path, OpenMode::ExclusiveReadOnly);
        [[maybe_unused]] auto written = write(ready[1], "x", 1);
        // Keeps the child alive with the database open until it is killed.
        pause();
        _exit(0);
    }
    char mark = 0;
    ASSERT_EQ(read(ready[0], &mark, 1), 1);
    EXPECT_EQ(numberInOtherProcess(path), platform::dberr::kFileInUse);
    // SIGKILL cannot be caught, so no destructor or close() runs in the holder; the file can be
    // freed only by the system ending the process.
    kill(holder, SIGKILL);
    // Waits until the holder has really ended; an opening tried earlier could still find the file
    // in use.
    waitpid(holder, nullptr, 0);
    EXPECT_EQ(numberInOtherProcess(path), 0);
    EXPECT_TRUE(Database::open(path, OpenMode::ExclusiveReadOnly)->isOpen());
}

TEST(DatabaseFile, PlainPrefixLikeReadsTheIndexRangeWithTheSameRowsInTheSameOrder)
{
    // Keys in scattered stored order, duplicates and case variants among them;
    // W has no collation of its own, so only the query's rules apply to it.
    auto path = makeDb("LikePrefix", {"CREATE TABLE T (K TEXT COLLATE LATIN1_NOCASE, W TEXT, N INTEGER)",
                                      "CREATE INDEX IX_K ON T (K)", "CREATE INDEX IX_W ON T (W)"});
    {
        // Lives in a block of its own, so the writable connection is gone before the exclusive
        // opening below.
        auto w = Database::open(path, OpenMode::SharedWritable);
        // Some keys are chosen for the padding rule: "ab\x01" and "ab\t" sort before "ab", because
        // their last byte is lower than a blank, and yet they start with ab. A range that began
        // exactly at "ab" would lose them.
        const char *keys[] = {"ab2",  "AB1",      "a",   "ab",   "Ab1",  "b",    "\xE9t\xE9", "\xC9T\xC9 2",
                              "ab*x", "ab?",      "abz", "ab1",  "a%b",  "AC",   "aa",        "ab\xFF",
                              "AB",   "ab\x9F",   "ab ", "\xC9", "abc",  "ab1",  "ab\x01", "ab \t",
                              "ab\t",  "aa\xFF",   "ab\xFFx"};
        int n = 0;
        // K and W get the same text, so the two columns differ only in their collation. N counts
        // up from 1 in stored order.
        for (const char *k : keys)
            w->execute("INSERT INTO T VALUES (?, ?, ?)", {k, k, ++n});
        // NULL matches no pattern, so this row must stay out of every result.
        w->execute("INSERT INTO T VALUES (NULL, NULL, 99)");
    }
    auto db = Database::open(path, OpenMode::ExclusiveReadOnly);
    // Writes each row as text/N, for instance ab1/12 and ab1/22. Equal keys thus stay
    // distinguishable, and a change of order among them shows.
    auto rows = [&](const std::string &sql, const platform::DbValues &params) {
        std::vector<std::string> out;
        auto rs = db->openRecordset(sql, params);
        for (; !rs->eof(); rs->moveNext())
            out.push_back(rs->field(0).text() + "/" + std::to_string(rs->field(1).integer()));
        return out;
    };
    struct Case {
        const char *column;
        const char *pattern;
    };
    // Covers prefixes in either case, accented ones, a literal percent, a trailing blank, and
    // prefixes ending in \xFF, the highest byte, after which no next byte exists to mark the end
    // of a range.
    for (const Case &c : {Case{"K", "ab*"}, Case{"K", "AB*"}, Case{"K", "Ab1*"}, Case{"K", "\xC9T\xC9*"},
                          Case{"K", "\xE9*"}, Case{"K", "a%*"}, Case{"K", "ab *"}, Case{"K", "ab\xFF*"},
                          Case{"W", "ab*"}, Case{"K", "zz*"}, Case{"K", "a\x01*"}, Case{"K", "aa\xFF*"}}) {
        const std::string col = c.column;
        // N > 0 holds for every inserted row, so the pattern alone selects; it also puts another
        // parameter ahead of the pattern.
        const std::string ordered = "SELECT " + col + ", N FROM T WHERE N > ? AND " + col + " Like ? ORDER BY " + col;
        // "Like ? || ''" is not a bound pattern alone: the engine filters every row.
        const std::string filtered =
            "SELECT " + col + ", N FROM T WHERE N > ? AND " + col + " Like ? || '' ORDER BY " + col;
        // Reading a range of the index must give what filtering row by row gives, with the same
        // order among equal keys.
        EXPECT_EQ(rows(ordered, {0, c.pattern}), rows(filtered, {0, c.pattern})) << col << " " << c.pattern;
        // Two empty lists would agree as well, so every pattern must find something, except the
        // two that no key starts with.
        EXPECT_FALSE(rows(filtered, {0, c.pattern}).empty() && std::string(c.pattern) != "zz*" &&
                     std::string(c.pattern) != "a\x01*")
            << c.pattern;
    }
    // The ordered column's index serves the range.
    auto plan = db->openRecordset("EXPLAIN QUERY PLAN SELECT K FROM T WHERE K Like ? ORDER BY K", {"ab*"});
    // SQLite's plan names the bounds it uses on an index; "K>?" appears if the lookup starts at a
    // lower bound instead of reading all of it.
    EXPECT_NE(plan->field("detail").text().find("K>?"), std::string::npos) << plan->field("detail").text();
    // Without ORDER BY the rows stay in stored order.
    EXPECT_EQ(rows("SELECT K, N FROM T WHERE K Like ?", {"ab1*"}),
              (std::vector<std::string>{"AB1/2", "Ab1/5", "ab1/12", "ab1/22"}));
}
