/*
 * Checks the building blocks of a part row: laying out codes in pairs, wrapping text in table rows
 * and turning attribute codes into labels. The first tests are plain text in, text out; the label
 * tests go from the sub-model to its attribute table and on to T_CONV. A CatalogueLookups object
 * on the stack makes found labels be remembered, and its lifetime bounds how long they are kept.
 */
#include "sub_Page_fixture.h"
#include "sub_Page_db.h"
#include "sub_Page_rows.h"

#include "sub_Declare.h"

namespace pagetest {
namespace {

struct PairsCase {
    const char *name;
    std::string text;
    // Characters per entry, including the blank that separates it from the next: with 5, "AAAA
    // BBBB " is cut into two entries.
    uint8_t width;
    std::string expected;
    int16_t count;
};

TEST(FormatCodePairs, LaysEntriesTwoToALine)
{
    const std::string e8 = "        ";
    // Entries are cut by position and not at blanks. A blank entry therefore keeps its place in
    // the pair but does not count, and AAAA BB still yields BB from the two characters left.
    // Escaping does not disturb the cutting: four characters stay one entry although their HTML is
    // longer.
    const PairsCase cases[] = {
        {"ThreeEntries", "AAAA BBBB CCC  ", 5, e8 + "AAAA , BBBB<BR>\r\n" + e8 + "CCC<BR>\r\n", 3},
        {"TwoEntries", "AAAA BBBB ", 5, e8 + "AAAA , BBBB<BR>\r\n", 2},
        {"Empty", "", 5, "", 0},
        {"ShortLastEntryTaken", "AAAA BB", 5, e8 + "AAAA , BB<BR>\r\n", 2},
        {"BlankEntryLaidOutNotCounted", "     BBBB ", 5, e8 + " , BBBB<BR>\r\n", 1},
        {"MarkupEscaped", "A&<\"", 4, e8 + "A&amp;&lt;&quot;<BR>\r\n", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at a value none of the cases expects, so a call that failed to set it would show.
        int16_t count = 99;
        EXPECT_EQ(sub_Page::Format_Code_Pairs(c.text, count, c.width), c.expected);
        EXPECT_EQ(count, c.count);
    }
}

TEST(BuildCellRow, EmptyAlignmentIsLeft)
{
    EXPECT_EQ(sub_Page::Build_Cell_Row("", "x"), "<tr>\r\n<td align=\"left\"><small>x</small></td>\r\n</tr>\r\n");
    EXPECT_EQ(sub_Page::Build_Cell_Row("center", ""),
              "<tr>\r\n<td align=\"center\"><small></small></td>\r\n</tr>\r\n");
}

TEST(BuildObsRow, KeepsTheStrayFontClose)
{
    EXPECT_EQ(sub_Page::Build_Obs_Row("a<BR>"),
              "<tr><td colspan=\"4\"><small>a<BR></small></font></td></tr>");
}

TEST(BuildPartRow, FourCellsTheLastClosedByTheRow)
{
    // The widths 5, 20, 5 and 70 add up to the full row, and each cell wraps the content it is
    // given in a table of its own.
    const std::string t = "<table border=\"0\" width=\"100%\" cellspacing=\"0\" cellpadding=\"0\">";
    const std::string expected = "<tr>\r\n"
                                 "<td width=\"5%\" valign=\"top\" align=\"center\">" + t + "1</table>\r\n</td>\r\n"
                                 "<td width=\"20%\" valign=\"top\" align=\"right\">" + t + "2</table>\r\n</td>\r\n"
                                 "<td width=\"5%\" valign=\"top\" align=\"center\">" + t + "3</table>\r\n</td>\r\n"
                                 "<td width=\"70%\" valign=\"top\" align=\"left\">" + t + "4</table>\r\n</tr>\r\n";
    EXPECT_EQ(sub_Page::Build_Part_Row({"1", "2", "3", "4"}), expected);
}

class AttributeLabels : public PageFixture {
protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        for (const auto &[attr, lib] : {std::pair{"ESS", "Essence"}, {"DIE", "Diesel"}, {"BVA", "Automatique"}})
            insert(*lang, "T_CONV", {{"AT", "AT1"}, {"ATTR", attr}, {"LIB", lib}});
        insert(*lang, "T_CONV", {{"AT", "AT2"}, {"ATTR", "XXX"}, {"LIB", "Other table"}});
    }
};

TEST_F(AttributeLabels, SignAndMissingLabel)
{
    // A code is 8 characters with the sign last: a minus puts SAUF in front, a plus reads like a
    // blank. SAUF is written even when the label is missing.
    const struct {
        const char *name;
        std::string code;
        std::string expected;
    } cases[] = {
        {"Plain", "1ESS    ", "Essence"},
        {"Negated", "1ESS   -", "SAUF Essence"},
        {"SpaceSignIsPlain", "1DIE   +", "Diesel"},
        {"NoLabel", "1ZZZ    ", ""},
        {"NegatedNoLabelKeepsWord", "1ZZZ   -", "SAUF "},
        {"OtherAttributeTableIgnored", "1XXX    ", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sub_Page::Get_Attribute_Label("A1", c.code), c.expected);
    }
    EXPECT_EQ(sub_Page::Get_Attribute_Label("ZZ", "1ESS    "), "") << "sub-model without a row";
}

TEST_F(AttributeLabels, RunJoinedLessExcluded)
{
    EXPECT_EQ(sub_Page::Get_Attribute_Labels(""), "");
    EXPECT_EQ(sub_Page::Get_Attribute_Labels("1ESS    1DIE   -1BVA    "), "Essence, SAUF Diesel, Automatique");
    // ZZZ has no label and BVA is excluded by the second argument, so neither leaves a comma
    // behind.
    EXPECT_EQ(sub_Page::Get_Attribute_Labels("1ESS    1ZZZ    1BVA    ", std::string("1BVA    ")), "Essence");
    EXPECT_EQ(sub_Page::Get_Attribute_Labels("1ZZZ   -"), "SAUF ");
}

TEST_F(AttributeLabels, FailedLookupGivesNoLabel)
{
    sub_Declare.DbLang.reset();
    EXPECT_EQ(sub_Page::Get_Attribute_Labels("1ESS    1DIE   -"), "SAUF ");
}

// While a page is built, a label found in the catalogue is read once; the
// work database, and a lookup that found nothing, are read each time.
TEST_F(AttributeLabels, PageBuildReadsAFoundLabelOnce)
{
    sub_Page::CatalogueLookups lookups;
    EXPECT_EQ(sub_Page::Get_Attribute_Label("A1", "1ESS    "), "Essence");
    EXPECT_EQ(sub_Page::Get_Attribute_Label("A1", "1ZZZ    "), "");
    lang->execute("UPDATE T_CONV SET LIB = 'Changed' WHERE ATTR = 'ESS'");
    // The first ZZZ lookup found nothing and was not remembered, so this new row is seen, while
    // ESS keeps its old label.
    insert(*lang, "T_CONV", {{"AT", "AT1"}, {"ATTR", "ZZZ"}, {"LIB", "Late"}});
    EXPECT_EQ(sub_Page::Get_Attribute_Label("A1", "1ESS    "), "Essence");
    EXPECT_EQ(sub_Page::Get_Attribute_Label("A1", "1ZZZ    "), "Late");

    const auto workText = [] {
        return sub_Page::lookupText(sub_Declare.DbWork, "T_LIB_POSTE", "ATTR", "NL=?", {1});
    };
    EXPECT_EQ(workText(), "");
    insert(*workDb, "T_LIB_POSTE", {{"NL", 1}, {"ATTR", "A"}});
    EXPECT_EQ(workText(), "A");
    workDb->execute("UPDATE T_LIB_POSTE SET ATTR = 'B'");
    EXPECT_EQ(workText(), "B");
}

TEST_F(AttributeLabels, FoundLabelsAreForgottenAfterThePage)
{
    {
        // The inner scope ends the first object before the label changes; the second starts with
        // nothing remembered.
        sub_Page::CatalogueLookups lookups;
        EXPECT_EQ(sub_Page::Get_Attribute_Label("A1", "1ESS    "), "Essence");
    }
    lang->execute("UPDATE T_CONV SET LIB = 'Changed' WHERE ATTR = 'ESS'");
    sub_Page::CatalogueLookups next;
    EXPECT_EQ(sub_Page::Get_Attribute_Label("A1", "1ESS    "), "Changed");
}

} // namespace
} // namespace pagetest
