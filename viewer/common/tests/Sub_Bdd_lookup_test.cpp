/*
 * Checks the lookup routines of Sub_Bdd against a small SQLite table: the single-field lookup, the
 * choice between equality and pattern search, and the cut type. The fixture builds the table anew
 * for each test and hands the same open database to the tests and to sub_Declare.DbLang, which the
 * cut type lookup reads.
 */
#include "Sub_Bdd.h"

#include "sqlite_fixture.h"
#include "sub_Commun_text.h"
#include "sub_Declare.h"
#include "test_paths.h"

#include <gtest/gtest.h>

using platform::Criterion;
using platform::DbValue;

namespace {

class LookupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        orva::resetDeclare();
        auto path = testsupport::freshDir("LookupTest") / "ORVA_FR.MDB";
        // Each row serves an edge case: A1 occurs twice, B2 has a null code, an empty label and a
        // lower-case "laser", and C"3 carries a quote in its key and a null DECOUP. The collation
        // of SMOD is what makes "a1" find A1.
        testsupport::makeDatabase(path, {"CREATE TABLE T_SMOD (SMOD TEXT COLLATE LATIN1_NOCASE, CODMOD TEXT, "
                                         "DECOUP TEXT, LIB TEXT, GRP1 INTEGER)",
                                         "INSERT INTO T_SMOD VALUES ('A1', 'M1', 'LASER', 'first', 1)",
                                         "INSERT INTO T_SMOD VALUES ('A1', 'M2', NULL, 'second', 2)",
                                         "INSERT INTO T_SMOD VALUES ('B2', NULL, 'laser', '', NULL)",
                                         "INSERT INTO T_SMOD VALUES ('C\"3', 'M3', NULL, NULL, 3)",
                                         "INSERT INTO T_SMOD VALUES ('D4', 'M4', 'CISEAUX', 'x', 4)"});
        db = platform::Database::open(path, platform::OpenMode::ExclusiveReadOnly);
        sub_Declare.DbLang = db;
    }
    void TearDown() override { orva::resetDeclare(); }
    std::shared_ptr<platform::Database> db;
};

} // namespace

TEST_F(LookupTest, AffFieldGivesNothingNullOrTheValue)
{
    struct Case {
        const char *name;
        std::string field;
        std::string condition;
        platform::DbValues params;
        DbValue expected;
    };
    // DbValue() is expected when no row is found or the lookup fails, DbValue::null() when the row
    // exists but its field is null. Parse_Page_Code depends on this difference.
    const Case cases[] = {
        {"FirstOfTwoRows", "LIB", "SMOD=?", {"A1"}, DbValue("first")},
        {"CaseBlindMatch", "LIB", "SMOD=?", {"a1"}, DbValue("first")},
        {"Number", "GRP1", "SMOD=?", {"D4"}, DbValue(4)},
        {"EmptyText", "LIB", "SMOD=?", {"B2"}, DbValue("")},
        {"Null", "CODMOD", "SMOD=?", {"B2"}, DbValue::null()},
        {"NoRow", "LIB", "SMOD=?", {"ZZ"}, DbValue()},
        {"QuoteInValue", "CODMOD", "SMOD=?", {"C\"3"}, DbValue("M3")},
        {"BadColumn", "NOPE", "SMOD=?", {"A1"}, DbValue()},
        {"MissingParameter", "LIB", "SMOD=?", {}, DbValue()},
        {"BadCondition", "LIB", "SMOD=='", {}, DbValue()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Sub_Bdd::Aff_Field(db, "T_SMOD", c.field, c.condition, c.params), c.expected);
    }
    EXPECT_EQ(Sub_Bdd::Aff_Field(db, "T_NONE", "LIB", "SMOD=?", {"A1"}), DbValue());
    EXPECT_EQ(Sub_Bdd::Aff_Field(nullptr, "T_SMOD", "LIB", "SMOD=?", {"A1"}), DbValue());
    // A missing table, a null handle and a closed database have to end like a missing row, without
    // an exception.
    db->close();
    EXPECT_EQ(Sub_Bdd::Aff_Field(db, "T_SMOD", "LIB", "SMOD=?", {"A1"}), DbValue());
}

TEST_F(LookupTest, CriterionChoosesLikeForWildcardsAndBindsTheText)
{
    struct Case {
        const char *text;
        Criterion::Op op;
        std::vector<std::string> found; // CODMOD of the rows, as text
    };
    // Only "*" and "?" call for Like. "A%" is compared as plain text and so finds nothing,
    // although A1 would fit it as an SQL pattern.
    const Case cases[] = {
        {"a*", Criterion::Op::Like, {"M1", "M2"}},
        {"?4", Criterion::Op::Like, {"M4"}},
        {"d4", Criterion::Op::Equal, {"M4"}},
        {"C\"3", Criterion::Op::Equal, {"M3"}},
        {"C\"*", Criterion::Op::Like, {"M3"}},
        {"A%", Criterion::Op::Equal, {}},
        {"' OR 1=1 OR '", Criterion::Op::Equal, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const Criterion crit = Sub_Bdd::Make_Criterion(c.text);
        EXPECT_EQ(crit.op, c.op);
        // The text has to reach the query unchanged as a bound value; this is why the quotes in
        // the last case stay data and match no row.
        EXPECT_EQ(crit.value, DbValue(c.text));
        auto rows = db->openRecordset("SELECT CODMOD FROM T_SMOD WHERE SMOD " + crit.sql(), {crit.value});
        std::vector<std::string> found;
        for (; !rows->eof(); rows->moveNext())
            found.push_back(sub_Commun::Empty_If_Null(rows->field(0)));
        EXPECT_EQ(found, c.found);
    }
}

TEST_F(LookupTest, CutTypeIsLaserOnlyForTheExactWord)
{
    // The first A1 row holds "LASER" and the second a null, so "L" also shows that the first row
    // decides.
    EXPECT_EQ(Sub_Bdd::Get_Cut_Type("A1"), "L");
    EXPECT_EQ(Sub_Bdd::Get_Cut_Type("B2"), "NL"); // lower-case "laser"
    EXPECT_EQ(Sub_Bdd::Get_Cut_Type("D4"), "NL");
    EXPECT_EQ(Sub_Bdd::Get_Cut_Type("XX"), "NL");
    // Caught by hand because the error number is checked too, not just the type.
    try {
        Sub_Bdd::Get_Cut_Type("C\"3");
        FAIL() << "a null cut type was turned into text";
    } catch (const platform::VbError &e) {
        EXPECT_EQ(e.number(), 94);
    }
    // With no database open the answer is the same as for an unknown sub-model.
    sub_Declare.DbLang.reset();
    EXPECT_EQ(Sub_Bdd::Get_Cut_Type("A1"), "NL");
}
