/*
 * Checks three texts shown for a part number: callouts from T_REPG, harness numbers from T_FAIS
 * and suppliers from T_FOUR. Each test stores rows in the catalogue and compares the returned HTML
 * fragment exactly, blanks and breaks included. The supplier text also depends on
 * sub_Declare.ZoneFour and ZoneRefA, which hold what the label zone already shows. A failed read
 * gives an empty text and sets LastErrNumber.
 */
#include "sub_Page_fixture.h"
#include "sub_Page_refs.h"

#include "sub_Declare.h"

namespace pagetest {
namespace {

class PartRefs : public PageFixture {
protected:
    void repg(const std::string &numpr, const std::string &ref, const std::string &type = "")
    {
        insert(*all, "T_REPG", {{"NUMPR", numpr}, {"TYPREPORG", type}, {"REPORG", ref}});
    }
    void four(const std::string &numpr, const std::string &name, const std::string &ref)
    {
        insert(*all, "T_FOUR", {{"NUMPR", numpr}, {"NOMFOUR", name}, {"REFA", ref}});
    }
    // Blanks as the supplier line writes them.
    static std::string nb(const std::string &text)
    {
        std::string out;
        for (char c : text)
            out += c == ' ' ? std::string("&nbsp;") : std::string(1, c);
        return out;
    }
    const std::string brk = "<BR>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;"; // 2 x "REP"
};

TEST_F(PartRefs, CalloutsThreeToALine)
{
    // A break is written after each third callout, then cut when nothing follows: three and six
    // callouts end without one, while four carry R4 onto a new line.
    const struct {
        const char *name;
        int count;
        std::string expected;
    } cases[] = {
        {"None", 0, ""},
        {"One", 1, "REP R1 "},
        {"Two", 2, "REP R1  - R2 "},
        {"Three", 3, "REP R1  - R2  - R3 "},
        {"Four", 4, "REP R1  - R2  - R3 " + brk + "R4 "},
        {"SixLastBreakCut", 6, "REP R1  - R2  - R3 " + brk + "R4  - R5  - R6 "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        all->execute("DELETE FROM T_REPG");
        for (int i = 1; i <= c.count; ++i)
            repg("1234 56", "R" + std::to_string(i));
        EXPECT_EQ(sub_Page::Get_Repere_Text("1234 56"), c.expected);
    }
}

TEST_F(PartRefs, BoldCalloutAndExactNumber)
{
    // Type O makes the callout bold, and the bold form has no blank of its own before the
    // separator. The row for 123456 must stay out, because callouts are matched on the exact
    // number.
    repg("1234 56", "R1", "O");
    repg("1234 56", "R<2>");
    repg("123456", "OTHER");
    EXPECT_EQ(sub_Page::Get_Repere_Text("1234 56"), "REP <B>R1</B> - R&lt;2&gt; ");
}

TEST_F(PartRefs, HarnessWithOrWithoutTheBlank)
{
    insert(*all, "T_FAIS", {{"NUMPR", "1234 56"}, {"NUM", "F1"}});
    insert(*all, "T_FAIS", {{"NUMPR", "123456"}, {"NUM", "F2"}});
    insert(*all, "T_FAIS", {{"NUMPR", "999"}, {"NUM", "F9"}});
    EXPECT_EQ(sub_Page::Get_Faisceau_Text("1234 56"), "FAIS F1 - F2");
    // Harness numbers also run three to a line, so F4 moves to the next one, indented by ten
    // non-breaking blanks against six for callouts.
    for (int i = 3; i <= 4; ++i)
        insert(*all, "T_FAIS", {{"NUMPR", "123456"}, {"NUM", "F" + std::to_string(i)}});
    EXPECT_EQ(sub_Page::Get_Faisceau_Text("1234 56"),
              "FAIS F1 - F2 - F3<BR>" + std::string("&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;") +
                  "F4");
    // Rows of both forms come in stored order, not grouped by form.
    insert(*all, "T_FAIS", {{"NUMPR", "1234 56"}, {"NUM", "F5"}});
    EXPECT_EQ(sub_Page::Get_Faisceau_Text("1234 56"),
              "FAIS F1 - F2 - F3<BR>" + std::string("&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;") +
                  "F4 - F5");
    EXPECT_EQ(sub_Page::Get_Faisceau_Text("123456"), "FAIS F2 - F3 - F4");
    // Trailing blanks make no second form: each row comes once.
    EXPECT_EQ(sub_Page::Get_Faisceau_Text("999  "), "FAIS F9");
    all->execute("DROP TABLE T_FAIS");
    EXPECT_EQ(sub_Page::Get_Faisceau_Text("999"), "");
    EXPECT_NE(sub_Declare.LastErrNumber, 0);
}

TEST_F(PartRefs, FailureRecordedAndEmpty)
{
    all->execute("DROP TABLE T_REPG");
    EXPECT_EQ(sub_Page::Get_Repere_Text("1234 56"), "");
    EXPECT_NE(sub_Declare.LastErrNumber, 0);
}

TEST_F(PartRefs, SupplierLines)
{
    const std::string e8 = "        ";
    const std::string acme = "ACME           ";
    const std::string bolt = "BOLT           ";
    // Names are padded to 15 characters and the ZoneRefA entry to 19, R1 and 17 blanks. A supplier
    // with one reference stays on one line; with several it gets a dash and a colon, and the
    // references follow two to a line. A name or reference already in the zone is left out, so
    // with R1 listed only R2 remains.
    const struct {
        const char *name;
        std::vector<std::pair<std::string, std::string>> rows;
        std::string flag;
        std::string zoneFour;
        std::string zoneRefA;
        std::string expected;
    } cases[] = {
        {"NoRow", {}, "O", "", "", ""},
        {"NoReferenceShown", {{"ACME", "R1"}}, "N", "", "", nb(acme)},
        {"OneReference", {{"ACME", "R1"}}, "O", "", "", nb(acme + e8 + "R1")},
        {"ThreeReferences", {{"ACME", "R1"}, {"ACME", "R2"}, {"ACME", "R3"}}, "O", "", "",
         nb("- " + acme + " :<BR>" + e8 + "R1 , R2<BR>\r\n" + e8 + "R3")},
        {"SecondOfThreeOnlyMarked", {{"ACME", ""}, {"BOLT", "R1"}, {"BOLT", "R2"}, {"BOLT", "R3"}}, "O", "", "",
         nb(acme + "<BR>- " + bolt + " :<BR>" + e8 + "R1 , R2<BR>\r\n" + e8 + "R3")},
        {"ZoneListsSupplierAndReference", {{"ACME", "R1"}, {"ACME", "R2"}}, "O", acme,
         "R1" + std::string(17, ' '), nb(e8 + "R2")},
        {"ZoneShowsAll", {{"ACME", "R1"}}, "O", acme, "R1" + std::string(17, ' '), ""},
        {"NameEscaped", {{"A&B", ""}}, "O", "", "", nb("A&amp;B" + std::string(12, ' '))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        all->execute("DELETE FROM T_FOUR");
        for (const auto &[name, ref] : c.rows)
            four("1234 56", name, ref);
        // The zones are global, so a case without them must blank what the case before left.
        sub_Declare.ZoneFour = c.zoneFour;
        sub_Declare.ZoneRefA = c.zoneRefA;
        EXPECT_EQ(sub_Page::Get_Fourn_Text("1234 56", c.flag), c.expected);
    }
}

} // namespace
} // namespace pagetest
