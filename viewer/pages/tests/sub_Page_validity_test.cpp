/*
 * Checks the index rules of LineList and the lines that the formatter and its helpers put into
 * one. The fixture tests seed the work tables T_LIB_VALID and T_LIB_POSTE, run reFormat_ZoneLibaf
 * or Insert_Validity_Lines, and compare lstLignes, some of them the returned HTML too.
 * frmPage_Lines() is called afresh for each step, so the tests count on getting the same object
 * back. Expected validity texts are built with the formatters of sub_Routines, which means that
 * order, prefixes and line breaks are under test here, not the wording of a date.
 */
#include "frmPage_lines.h"
#include "sub_Page_fixture.h"
#include "sub_Page_validity.h"

#include "sub_Declare.h"
#include "sub_Routines_validity.h"

namespace pagetest {
namespace {

// A read that fails turns into "<fail>" in the result, so a comparison shows which place went
// wrong instead of stopping at an empty optional.
std::vector<std::string> items(const LineList &list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.ListCount(); ++i)
        out.push_back(list.List(i).value_or("<fail>"));
    return out;
}

TEST(LineList, InsertAndOutOfRange)
{
    LineList list;
    EXPECT_EQ(list.NewIndex(), -1);
    EXPECT_TRUE(list.AddItem("a"));
    EXPECT_TRUE(list.AddItem("c"));
    // Goes in between "a" and "c"; NewIndex must then give the place used, 1, and not the last
    // index, 2.
    EXPECT_TRUE(list.AddItem("b", 1));
    EXPECT_EQ(list.NewIndex(), 1);
    EXPECT_TRUE(list.AddItem("d", 3)) << "an index equal to the count adds at the end";
    EXPECT_EQ(items(list), (std::vector<std::string>{"a", "b", "c", "d"}));

    // The list holds four items, so 4 would still append, while 5 would leave a gap and is
    // refused.
    EXPECT_FALSE(list.AddItem("x", 5));
    EXPECT_FALSE(list.AddItem("x", -1));
    EXPECT_EQ(list.ListCount(), 4);
    EXPECT_EQ(list.NewIndex(), 3) << "a failed add leaves NewIndex";

    EXPECT_TRUE(list.SetItemData(2, 7));
    EXPECT_EQ(list.ItemData(2), 7);
    // Item data that was never set reads as 0, which differs from the empty optional given for an
    // index out of range.
    EXPECT_EQ(list.ItemData(0), 0);
    EXPECT_FALSE(list.List(4).has_value());
    EXPECT_FALSE(list.List(-1).has_value());
    EXPECT_FALSE(list.ItemData(4).has_value());
    EXPECT_FALSE(list.SetList(-1, "x"));
    EXPECT_FALSE(list.SetItemData(4, 1));
    EXPECT_TRUE(list.SetList(0, "A"));
    EXPECT_EQ(list.List(0), "A");
    list.Clear();
    EXPECT_EQ(list.ListCount(), 0);
    EXPECT_EQ(list.NewIndex(), -1);
}

TEST(ListItems, PlaceInsideOrPastTheEnd)
{
    LineList list;
    // The place is passed in and out: 3 lies past the end of an empty list, so "a" is appended and
    // place comes back as 0. The last argument is the item data.
    int16_t place = 3;
    sub_Page::Insert_List_Item(list, "a", place, 4);
    EXPECT_EQ(place, 0) << "past the end: the new item's index";
    place = 0;
    sub_Page::Insert_List_Item(list, "b", place, 5);
    EXPECT_EQ(items(list), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(list.ItemData(0), 5);
    // Index 9 is past the end of a two-item list, so the last item, "a", is the one replaced.
    sub_Page::Set_List_Item(list, "z", 9);
    EXPECT_EQ(items(list), (std::vector<std::string>{"b", "z"})) << "past the end: the last item";
    sub_Page::Set_List_Item(list, "y", -1);
    EXPECT_EQ(items(list), (std::vector<std::string>{"b", "z"})) << "a negative place fails, ignored";
}

class ValidityLines : public PageFixture {
protected:
    void valid(int slot, const std::string &validite, const std::string &type, const std::string &numpr = "")
    {
        insert(*workDb, "T_LIB_VALID", {{"NUMLIGNE", slot}, {"VALIDITE", validite}, {"TYPE", type}, {"NUMPR", numpr}});
    }
    void poste(int nl, const std::string &attr, int numligne, const std::string &numpr = "")
    {
        insert(*workDb, "T_LIB_POSTE", {{"NL", nl}, {"ATTR", attr}, {"NUMLIGNE", numligne}, {"NUMPR", numpr}});
    }
    // A validity is two texts joined, the start in the first 21 characters and the end in the
    // rest. A text shorter than 21 characters would make the second substr throw, hence the blank
    // padding of v1 to v5.
    static std::string range(const std::string &validite)
    {
        std::string from = validite.substr(0, 21);
        std::string to = validite.substr(21);
        return sub_Routines::Format_Validity_Range(from, to);
    }
    static std::string columns(const std::string &validite)
    {
        std::string from = validite.substr(0, 21);
        std::string to = validite.substr(21);
        return sub_Routines::Format_Validity_Columns(from, to);
    }
    void SetUp() override
    {
        PageFixture::SetUp();
        // Gives the codes their labels in the language database: an attribute entry such as "1ESS
        // " is expected to come out as "Essence".
        for (const auto &[attr, lib] : {std::pair{"ESS", "Essence"}, {"DIE", "Diesel"}, {"BVA", "Automatique"}})
            insert(*lang, "T_CONV", {{"AT", "AT1"}, {"ATTR", attr}, {"LIB", lib}});
    }
    // Must stay declared before v1 to v5, because members are initialized in declaration order and
    // each of those appends it.
    const std::string blank = std::string(21, ' ');
    const std::string v1 = val("20010101") + blank;
    const std::string v2 = val("20020202") + blank;
    const std::string v3 = val("20030303") + blank;
    const std::string v4 = val("", "O", "12345678") + blank;
    const std::string v5 = val("", "", "", "M5") + blank;
};

// Five validities of one type in slot 0: the first is written as a range after "- ", the second
// and third follow as columns, and the fourth starts a new line indented by eight spaces.
TEST_F(ValidityLines, FourthOfARunOpensAContinuationLine)
{
    for (const auto &v : {v1, v2, v3, v4, v5})
        valid(0, v, "1");
    EXPECT_EQ(frmPage_Lines().reFormat_ZoneLibaf(true).empty(), false);
    EXPECT_EQ(items(frmPage_Lines().lstLignes),
              (std::vector<std::string>{"- " + range(v1) + columns(v2) + columns(v3),
                                        "        " + columns(v4) + columns(v5)}));
}

// The second v2 is dropped without using up a column. If it were counted, v3 would be the fourth
// of the run and would open a continuation line.
TEST_F(ValidityLines, RepeatedColumnsNotCounted)
{
    for (const auto &v : {v1, v2, v2, v3})
        valid(0, v, "1");
    frmPage_Lines().reFormat_ZoneLibaf(true);
    EXPECT_EQ(items(frmPage_Lines().lstLignes),
              (std::vector<std::string>{"- " + range(v1) + columns(v2) + columns(v3)}));
}

// The rows are stored in the order 3, 2, 1 yet the lines come out as types 1, 2, 3, so the order
// comes from TYPE and not from insertion.
TEST_F(ValidityLines, EachTypeOfASlotOnItsOwnLine)
{
    poste(1, "1ESS    ", 1);
    valid(1, v3, "3");
    valid(1, v2, "2");
    valid(1, v1, "1");
    const std::string six = "      ";
    const std::string html = frmPage_Lines().reFormat_ZoneLibaf(true);
    EXPECT_EQ(items(frmPage_Lines().lstLignes),
              (std::vector<std::string>{"- Essence", six + range(v1), six + range(v2), six + range(v3)}));
    std::string nb6;
    // Each of the six leading spaces of a list line becomes one &nbsp; in the HTML.
    for (int i = 0; i < 6; ++i)
        nb6 += "&nbsp;";
    EXPECT_EQ(html, "- Essence<BR>" + nb6 + range(v1) + "<BR>" + nb6 + range(v2) + "<BR>" + nb6 + range(v3));
}

// The page-level T_LIBFAC row makes ESS the shared heading. It is written once, after which the
// first slot shows just Diesel, indented, and the second just Automatique after "OU". The validity
// of slot 0 comes after both.
TEST_F(ValidityLines, PageZoneOneHeaderThenOu)
{
    insert(*all, "T_LIBFAC", {{"NUMPAGE", kPage}, {"ATT", "1ESS    "}});
    poste(1, "1ESS    1DIE    ", 1);
    poste(2, "1ESS    1BVA    ", 2);
    valid(0, v4, "3");
    frmPage_Lines().reFormat_ZoneLibaf(true);
    EXPECT_EQ(items(frmPage_Lines().lstLignes),
              (std::vector<std::string>{"- Essence :", "      Diesel", "OU Automatique", "- " + range(v4)}));
}

TEST_F(ValidityLines, PartValidityFollowsItsAttributeLine)
{
    // At part level the headings come from T_FAC by line number: 5 and 6 match the NUMLIGNE of the
    // two attribute rows, so each slot gets its own "- Essence :".
    insert(*lang, "T_FAC", {{"NUMPAGE", kPage}, {"NUMLIGNE", 5}, {"ATT", "1ESS    "}});
    insert(*lang, "T_FAC", {{"NUMPAGE", kPage}, {"NUMLIGNE", 6}, {"ATT", "1ESS    "}});
    poste(1, "1ESS    1DIE    ", 5, "P1     ");
    poste(2, "1BVA    ", 6, "P1     ");
    valid(1, v1, "1", "P1     ");
    valid(2, v2, "1", "P1     ");
    const std::string six = "      ";
    // The attribute lines have to be in the list before the validities are added, since each range
    // is expected directly under the lines of its own slot: v1 after Diesel, v2 after Automatique.
    frmPage_Lines().reFormat_ZoneLibaf(false);
    sub_Page::Insert_Validity_Lines("SELECT * FROM T_LIB_VALID", false);
    EXPECT_EQ(items(frmPage_Lines().lstLignes),
              (std::vector<std::string>{"- Essence :", six + "Diesel", six + range(v1), "- Essence :",
                                        "OU Automatique", six + range(v2)}));
}

// Rows are stored out of order, and the one ranked second has no observation. It still takes up
// its rank, so the texts are stored under 1 and 3, and the line of P2 is left out.
TEST_F(ValidityLines, ObservationsAtTheirRanks)
{
    pageLine({{"NUMPR", "P1"}, {"RANG", "03"}, {"OBSLIG", "OBS C"}});
    pageLine({{"NUMPR", "P1"}, {"RANG", "01"}, {"OBSLIG", "OBS A"}});
    pageLine({{"NUMPR", "P1"}, {"RANG", "02"}});
    pageLine({{"NUMPR", "P2"}, {"RANG", "01"}, {"OBSLIG", "OTHER"}});
    sub_Page::Store_Line_Observations("P1", kPage);
    EXPECT_EQ(workRows("SELECT * FROM T_LIB_VALID"), (std::vector<std::string>{"1|OBS A|X|P1", "3|OBS C|X|P1"}));
    sub_Page::Insert_Validity_Lines("SELECT * FROM T_LIB_VALID", false);
    EXPECT_EQ(items(frmPage_Lines().lstLignes), (std::vector<std::string>{"      OBS A", "      OBS C"}));
}

// Uses the database as the reference: for each part an ordered query yields the expected ranks,
// and the observations taken from a single read of the page must give the same rows and the same
// return value.
TEST_F(ValidityLines, ObservationsFromThePageReadOnceRankAsEachPartsOwnQuery)
{
    // Ties of RANG, case, accent and blank variants and nulls, in scattered
    // stored order.
    const char *lines[][3] = {{"P1", "02", "B"},  {"p1", "01", "A"}, {"P2", "01", "X"},  {"P1", "02", "C"},
                              {"P1", nullptr, "N"}, {nullptr, "01", "Z"}, {"P1", "02", ""}, {"P2", "01", "Y"},
                              {"P1", "1", "D"},   {"P1  ", "03", "E"}, {"P0", "01", "W"}, {"P1", "b", "F"},
                              {"P1", "A ", "G"},  {"P1", "a", "H"},    {"P1", "\xC9", "I"}, {"P1", "e", "J"}};
    for (const auto &l : lines) {
        Columns columns{{"OBSLIG", l[2]}};
        // A nullptr becomes a database null, kept apart from the empty text that one of the lines
        // has as its observation.
        columns.push_back({"NUMPR", l[0] ? platform::DbValue(l[0]) : platform::DbValue::null()});
        columns.push_back({"RANG", l[1] ? platform::DbValue(l[1]) : platform::DbValue::null()});
        pageLine(columns);
    }
    const sub_Page::LineObservations page = sub_Page::Read_Line_Observations(kPage);
    for (const char *part : {"P1", "p1", "P1 ", "P2", "P3", "P0"}) {
        workDb->execute("DELETE FROM T_LIB_VALID");
        int rank = 0;
        // Which spellings of a part number are equal, and how ties, nulls and accents sort, is
        // left to the database here, so the in-memory ranking has to reproduce its answer.
        auto own = lang->openRecordset("SELECT NUMPR, OBSLIG FROM T_PG WHERE NUMPAGE=? AND NUMPR=? ORDER BY RANG",
                                       {kPage, part});
        std::vector<std::string> expected;
        std::optional<std::string> first;
        for (; !own->eof(); own->moveNext()) {
            // Counted before the empty text is skipped, so a line without observation leaves a gap
            // in the stored ranks.
            ++rank;
            if (own->field(1).text().empty())
                continue;
            // The part number is expected as the line holds it, not as it was asked for.
            expected.push_back(std::to_string(rank) + "|" + own->field(1).text() + "|X|" + own->field(0).text());
            if (!first)
                first = own->field(0).text();
        }
        // For P3 no line matches, first stays unset, and the call must return an empty optional.
        EXPECT_EQ(sub_Page::Store_Line_Observations(part, page), first) << part;
        EXPECT_EQ(workRows("SELECT * FROM T_LIB_VALID"), expected) << part;
    }
}

TEST_F(ValidityLines, EmptyTablesGiveNothing)
{
    EXPECT_EQ(frmPage_Lines().reFormat_ZoneLibaf(true), "");
    EXPECT_EQ(frmPage_Lines().lstLignes.ListCount(), 0);
}

TEST_F(ValidityLines, FailureGivesTheNegatedNumber)
{
    valid(0, v1, "1");
    // Slot 0 needs no attribute rows, so its line is already in the list when the missing table
    // makes the call fail. The error number comes back as text after a minus sign: error 5 would
    // give "-5".
    workDb->execute("DROP TABLE T_LIB_POSTE");
    const std::string result = frmPage_Lines().reFormat_ZoneLibaf(true);
    EXPECT_EQ(result, "-" + std::to_string(sub_Declare.LastErrNumber));
    EXPECT_NE(sub_Declare.LastErrNumber, 0);
    EXPECT_EQ(frmPage_Lines().lstLignes.ListCount(), 1) << "lines added before the failure stay";
}

TEST_F(ValidityLines, MarkupInDataEscaped)
{
    // The label itself holds markup characters, which must reach the HTML as entities.
    insert(*lang, "T_CONV", {{"AT", "AT1"}, {"ATTR", "TAG"}, {"LIB", "<b>&"}});
    poste(1, "1TAG    ", 1);
    EXPECT_EQ(frmPage_Lines().reFormat_ZoneLibaf(true), "- &lt;b&gt;&amp;");
}

} // namespace
} // namespace pagetest
