/*
 * Checks the code filter, the validity text and the work tables, the latter both in the work
 * database and in their in-memory form. The in-memory tests feed the same rows to both stores, or
 * write the memory's state into the database, and require equal results. Several calls read or
 * change the global sub_Page::LineNo, so the tests set it before each call that depends on it.
 */
#include "sub_Page_fixture.h"
#include "sub_Page_worktables.h"

#include "sub_Declare.h"

namespace pagetest {
namespace {

// The text is cut into slices of the given width; a slice is dropped when the list contains it
// anywhere, not just at an entry's start, or when the result already has it. In MatchAcrossEntries
// the short slice 1ESS is looked up without its padding: followed by four blanks it would not be
// found in the list, which has two blanks and then YY.
TEST(FilterCodes, KeepsSlicesTheListLacks)
{
    const struct {
        const char *name;
        std::string list;
        std::string text;
        int16_t width;
        std::string expected;
    } cases[] = {
        {"FirstListed", "1ESS    ", "1ESS    1DIE    ", 8, "1DIE    "},
        {"ShortLastPadded", "", "1ESS    1DI", 8, "1ESS    1DI     "},
        {"RepeatOnce", "", "1ESS    1ESS    ", 8, "1ESS    "},
        {"MatchAcrossEntries", "XX1ESS  YY", "1ESS", 8, ""},
        {"CaseSensitive", "1ess    ", "1ESS    ", 8, "1ESS    "},
        {"Empty", "abc", "", 8, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sub_Page::Filter_Codes(c.list, c.text, c.width), c.expected);
    }
}

class ValidityText : public PageFixture {};

// The result is a from field and a to field of 21 characters each, the separator byte and a type
// digit: 1 for from only, 2 for both, 3 for to only. With nothing set, the separator stands alone.
// An enli code takes the place of a date: it is cut to 10 characters, so D1234567890XYZ gives
// D123456789 plus 11 blanks. One that begins with X is cleared.
TEST_F(ValidityText, PairsAndTypes)
{
    const std::string d1 = val("20010101");
    const std::string d2 = val("20020202");
    const std::string e1 = "D1234567890XYZ";
    const std::string e2 = "E99";
    const std::string b21(21, ' ');
    const std::string cur = "\xA4";
    const struct {
        const char *name;
        std::string deb, fin, edeb, efin;
        // At page level a single enli code drops both dates, while at part level the other end may
        // still be a date. The same d1 and E99 thus give type 3 with page true and type 2 with
        // page false.
        bool page;
        std::string expected;
    } cases[] = {
        {"NothingSet", "", "", "", "", true, cur},
        {"FromAndTo", d1, d2, "", "", true, d1 + d2 + cur + "2"},
        {"FromOnly", d1, "", "", "", false, d1 + b21 + cur + "1"},
        {"ToOnly", "", d2, "", "", true, b21 + d2 + cur + "3"},
        {"EnliReplacesDates", d1, d2, e1, "", true, "D123456789" + std::string(11, ' ') + b21 + cur + "1"},
        {"PartFromDateToEnli", d1, "", "", e2, false, d1 + "E99" + std::string(18, ' ') + cur + "2"},
        {"PartFromEnliToDate", "", d2, e1, "", false, "D123456789" + std::string(11, ' ') + "20020202" +
                                                        std::string(13, ' ') + cur + "2"},
        {"PageLevelNoMix", d1, "", "", e2, true, b21 + "E99" + std::string(18, ' ') + cur + "3"},
        {"UnknownEnliKindCleared", "", "", "X12", "E5", true, b21 + "E5" + std::string(19, ' ') + cur + "3"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Get_Validity_Text can change LineNo, so each case starts again from 1.
        sub_Page::LineNo = 1;
        EXPECT_EQ(sub_Page::Get_Validity_Text(c.deb, c.fin, c.edeb, c.efin, c.page), c.expected);
    }
}

// An enli end with no start moves the line to 255; as soon as a start code is given too, the line
// stays where it was.
TEST_F(ValidityText, EnliEndAloneMovesToLine255)
{
    sub_Page::LineNo = 2;
    sub_Page::Get_Validity_Text("", "", "", "E77", false);
    EXPECT_EQ(sub_Page::LineNo, 255);
    sub_Page::LineNo = 2;
    sub_Page::Get_Validity_Text("", "", "D1", "E77", false);
    EXPECT_EQ(sub_Page::LineNo, 2);
}

class WorkTables : public PageFixture {};

TEST_F(WorkTables, LongValidityKeptWhole)
{
    // 21 + 21 + 4 + 17 + 1 = 64 characters, well past the 42 of the two date fields, so a column
    // or parameter cut to that size would lose the tail.
    const std::string longText = std::string(21, ' ') + std::string(21, ' ') + "E123" + std::string(17, ' ') + "X";
    ASSERT_GT(longText.size(), 42u);
    EXPECT_TRUE(sub_Page::Insert_Lib_Valid(255, longText, "3", "1234 56"));
    EXPECT_EQ(workRows("SELECT * FROM T_LIB_VALID"),
              std::vector<std::string>{"255|" + longText + "|3|1234 56"});
    EXPECT_TRUE(sub_Page::Empty_Work_Tables());
    EXPECT_TRUE(workRows("SELECT * FROM T_LIB_VALID").empty());
}

TEST_F(WorkTables, FailuresReported)
{
    // Without an open work database the calls must answer false instead of throwing.
    sub_Declare.DbWork.reset();
    EXPECT_FALSE(sub_Page::Insert_Lib_Poste(1, "1ESS    ", 3, ""));
    EXPECT_FALSE(sub_Page::Empty_Work_Tables());
}

// The rows a set gives, as "NUMLIGNE|VALIDITE|TYPE".
std::vector<std::string> shown(const std::vector<sub_Page::ValidRow> &rows)
{
    std::vector<std::string> out;
    // NUMLIGNE is dereferenced without a test, so this helper is for rows that carry a slot
    // number, as those stored here do.
    for (const sub_Page::ValidRow &row : rows)
        out.push_back(std::to_string(static_cast<int>(*row.NUMLIGNE)) + "|" + row.VALIDITE + "|" + row.TYPE);
    return out;
}

// The tables held in memory give the rows, in the order, that the work
// database's queries give for the same rows: ties kept in stored order, types
// compared without regard to case.
TEST_F(WorkTables, RowsHeldInMemoryReadAsTheDatabaseGivesThem)
{
    sub_Page::Work_Tables_In_Memory memory;
    // The rows are chosen to force ties: slot 2 holds c and i, both of type 1, and h and g have
    // types that differ only in case.
    const struct {
        int slot;
        const char *validite, *type;
    } valid[] = {{2, "a", "2"}, {0, "b", "2"}, {2, "c", "1"}, {0, "d", "1"}, {9, "e", "3"}, {0, "f", "3"},
                 {5, "h", "x"}, {2, "g", "X"}, {2, "i", "1"}, {0, "j", "x"}, {9, "k", "1"}, {8, "l", "2"}};
    for (const auto &v : valid) {
        ASSERT_TRUE(sub_Page::Insert_Lib_Valid(v.slot, v.validite, v.type, "P"));
        ASSERT_TRUE(memory.addValid(v.slot, v.validite, v.type, "P"));
    }
    const struct {
        int nl;
        const char *attr;
        int line;
    } poste[] = {{1, "A", 7}, {2, "B", 3}, {3, "C", 7}, {4, "D", 1}, {5, "E", 3}};
    for (const auto &p : poste) {
        // addAttributes takes no line number, so the global is set to the same number that
        // Insert_Lib_Poste receives as an argument.
        sub_Page::LineNo = static_cast<int16_t>(p.nl);
        ASSERT_TRUE(sub_Page::Insert_Lib_Poste(p.nl, p.attr, p.line, "P"));
        memory.addAttributes(p.attr, p.line, "P");
    }
    using sub_Page::ValidRows;
    const struct {
        const char *name;
        ValidRows set;
        int slot;
    } sets[] = {{"All", ValidRows::All, 0},           {"FirstSlotFromTo", ValidRows::FirstSlotFromTo, 0},
                {"Middle", ValidRows::Middle, 0},     {"MiddleByType", ValidRows::MiddleByType, 0},
                {"SlotTwoByType", ValidRows::SlotByType, 2}, {"SlotZeroByType", ValidRows::SlotByType, 0},
                {"LastSlotTo", ValidRows::LastSlotTo, 0}};
    sub_Page::WorkSource &database = sub_Page::Work_Database();
    for (const auto &c : sets) {
        SCOPED_TRACE(c.name);
        const platform::DbValue slot(static_cast<std::int64_t>(c.slot));
        EXPECT_EQ(shown(memory.Valid(c.set, slot)), shown(database.Valid(c.set, slot)));
    }
    const auto attributes = [](const std::vector<sub_Page::PosteRow> &rows) {
        std::string out;
        for (const sub_Page::PosteRow &row : rows)
            out += row.ATTR;
        return out;
    };
    EXPECT_EQ(attributes(memory.Poste_By_Line()), attributes(database.Poste_By_Line()));
    EXPECT_EQ(attributes(memory.Poste_By_Line()), "DBEAC");
}

TEST_F(WorkTables, ValidityJoinsTheSlotBeforeInMemoryAsInTheTable)
{
    sub_Page::Work_Tables_In_Memory memory;
    // A validity joins the row of the slot just before it when the part is the same without regard
    // to case; the row then takes the new slot and the new spelling. Slots 1 to 3 become 3|p1,
    // slot 4 starts a row for P2, slot 6 starts another because 5 is absent, and slot 7 joins it.
    const struct {
        int slot;
        const char *part;
    } steps[] = {{1, "P1"}, {2, "P1"}, {3, "p1"}, {4, "P2"}, {6, "P2"}, {7, "P2"}};
    const std::string validity = "20010101";
    for (const auto &step : steps) {
        SCOPED_TRACE(step.slot);
        sub_Page::LineNo = static_cast<int16_t>(step.slot);
        memory.storeValidity(validity, "1", step.part);
        std::vector<std::string> held;
        for (const sub_Page::ValidRow &row : memory.Valid(sub_Page::ValidRows::All))
            held.push_back(std::to_string(static_cast<int>(*row.NUMLIGNE)) + "|" + row.NUMPR);
        // The table is emptied first, so that the rows read back come from this step's
        // writeEndState and not from an earlier step.
        sub_Page::Empty_Work_Tables();
        memory.writeEndState();
        EXPECT_EQ(workRows("SELECT NUMLIGNE, NUMPR FROM T_LIB_VALID"), held);
    }
    EXPECT_EQ(workRows("SELECT NUMLIGNE, NUMPR FROM T_LIB_VALID"),
              (std::vector<std::string>{"3|p1", "4|P2", "7|P2"}));
}

TEST_F(WorkTables, ATableThatCannotBeEmptiedTakesNoRowsInMemory)
{
    // With this table gone, validity rows are still accepted but attributes are not kept, clear
    // reports false and reading by line throws, where an empty list would hide the failure.
    workDb->execute("DROP TABLE T_LIB_POSTE");
    sub_Page::Work_Tables_In_Memory memory;
    EXPECT_TRUE(memory.addValid(1, "v", "1", "P"));
    memory.addAttributes("1ESS    ", 1, "P");
    EXPECT_EQ(memory.firstAttributePart(), "");
    EXPECT_FALSE(memory.clear());
    EXPECT_THROW(memory.Poste_By_Line(), platform::DbError);
}

} // namespace
} // namespace pagetest
