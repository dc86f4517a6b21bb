/*
 * Runs Build_Zone_Libaf on label rows seeded for one page and checks its three kinds of output:
 * the returned HTML, the rows it leaves in T_LIB_VALID and T_LIB_POSTE, and the Zone texts in
 * sub_Declare. Each build starts by emptying the tables and texts of the one before. Supplier
 * names and references shape the text, while the attribute, validity and slot columns decide the
 * work rows.
 */
#include "frmPage_lines.h"
#include "sub_Page_fixture.h"
#include "sub_Page_zone.h"

#include "sub_Declare.h"

namespace pagetest {
namespace {

class LabelZone : public PageFixture {
protected:
    std::string build() { return sub_Page::Build_Zone_Libaf(kPage); }
    const std::string e8 = "        ";
};

// The old row and the stale text are planted to show that a build clears both, even when the page
// has no labels.
TEST_F(LabelZone, NoLabelRowsGiveTheUntitledWord)
{
    insert(*workDb, "T_LIB_VALID", {{"NUMLIGNE", 0}, {"VALIDITE", "old"}, {"TYPE", "1"}});
    sub_Declare.ZoneFour = "stale";
    EXPECT_EQ(build(), "SANS TITRE");
    EXPECT_TRUE(workRows("SELECT * FROM T_LIB_VALID").empty());
    EXPECT_TRUE(workRows("SELECT * FROM T_LIB_POSTE").empty());
    EXPECT_EQ(sub_Declare.ZoneFour + sub_Declare.ZoneRefA + sub_Declare.ZoneAtt + sub_Declare.ZoneValid, "");
}

TEST_F(LabelZone, SupplierReferencesBesideOrBelowTheName)
{
    // One reference (held once though it comes twice), then three.
    labelRow({{"FOUR", "ACME"}, {"REFA", "R1"}});
    labelRow({{"FOUR", "ACME"}, {"REFD", "R1"}});
    labelRow({{"FOUR", "BOLT & CO"}, {"REFA", "R2"}, {"REFD", "R3"}});
    labelRow({{"FOUR", "BOLT & CO"}, {"REFA", "R4"}});
    // A reference without a supplier name appears neither in the text nor in ZoneRefA.
    labelRow({{"FOUR", ""}, {"REFA", "HIDDEN"}});
    const std::string acme = "ACME           ";
    // Padding to 15 characters is counted on the raw name: "BOLT & CO" has nine and gets six
    // spaces, whatever length the escaped ampersand adds.
    const std::string bolt = "BOLT &amp; CO      ";
    // A single reference stands beside its supplier; from several on, they go below the name, two
    // to a line.
    EXPECT_EQ(build(), acme + e8 + "R1<BR>\r\n- " + bolt + " :<BR>" + e8 + "R2 , R3<BR>\r\n" + e8 + "R4<BR>\r\n");
    EXPECT_EQ(sub_Declare.ZoneFour, "ACME           BOLT & CO      ");
    EXPECT_EQ(sub_Declare.ZoneRefA, "R1                 R2                 R4                 ");
}

TEST_F(LabelZone, SuppliersWithoutReferencesShareALine)
{
    labelRow({{"FOUR", "ACME"}});
    labelRow({{"FOUR", "BOLT"}});
    EXPECT_EQ(build(), "ACME           BOLT           <BR>");
}

// With three references each, both names get a "- " heading. The two headings differ in spacing
// and line end, and the expected text pins both as they are.
TEST_F(LabelZone, TwoSuppliersOfThreeEachBothMarked)
{
    labelRow({{"FOUR", "A"}, {"REFA", "1"}, {"REFD", "2"}});
    labelRow({{"FOUR", "A"}, {"REFA", "3"}});
    labelRow({{"FOUR", "B"}, {"REFA", "4"}, {"REFD", "5"}});
    labelRow({{"FOUR", "B"}, {"REFA", "6"}});
    const std::string a = "A" + std::string(14, ' ');
    const std::string b = "B" + std::string(14, ' ');
    EXPECT_EQ(build(), "- " + a + " : <BR>\r\n" + e8 + "1 , 2<BR>\r\n" + e8 + "3<BR>\r\n" + "- " + b + " :<BR>" +
                           e8 + "4 , 5<BR>\r\n" + e8 + "6<BR>\r\n");
}

// A validity repeated in the slot right after moves there, so a single row remains in slot 2. With
// slots 1 and 3 the row stays in 1, and the repeat adds none.
TEST_F(LabelZone, SameValidityMovesDownToTheNextSlot)
{
    const std::string d = val("20010101");
    const struct {
        const char *name;
        const char *slotA;
        const char *slotB;
        std::string rowsAfter;
    } cases[] = {
        {"NextSlot", "1", "2", "2"},
        {"SameSlot", "1", "1", "1"},
        {"GapNotMoved", "1", "3", "1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The labels must go between cases or they would pile up; the work tables need no such
        // step because each build empties them.
        all->execute("DELETE FROM T_LIB");
        labelRow({{"VALDEB", d}, {"LIBAFP", ""}, {"LIBAFV", c.slotA}});
        labelRow({{"VALDEB", d}, {"LIBAFP", ""}, {"LIBAFV", c.slotB}});
        build();
        EXPECT_EQ(workRows("SELECT NUMLIGNE, TYPE FROM T_LIB_VALID"), std::vector<std::string>{c.rowsAfter + "|1"});
    }
}

// Slot "0" gives no attribute row. The row marked "F" ends the collecting of ZoneAtt and ZoneFour,
// so LATE and AFTER are missing there, yet the row after it still gets its T_LIB_POSTE entry.
TEST_F(LabelZone, AttributeLinesAndFilterLists)
{
    labelRow({{"ATT1", "1ESS    "}, {"ATT2", "1DIE    "}, {"LIBAFP", "1"}, {"VALDEB", val("20010101")},
              {"ENLIDEB", "E100"}});
    labelRow({{"ATT1", "1BVA    "}, {"LIBAFP", "0"}, {"LIBAFV", "2"}});
    labelRow({{"ATT1", "1XXX    "}, {"LIBAFP", " "}, {"TOPLIBAF", "F"}, {"FOUR", "LATE"}});
    labelRow({{"ATT1", "1YYY    "}, {"LIBAFP", "3"}, {"FOUR", "AFTER"}});
    build();
    EXPECT_EQ(workRows("SELECT * FROM T_LIB_POSTE"),
              (std::vector<std::string>{"1|1ESS    1DIE    |1|", "3|1YYY    |4|"}));
    EXPECT_EQ(workRows("SELECT NUMLIGNE, TYPE FROM T_LIB_VALID"), (std::vector<std::string>{"1|1", "1|1"}));
    EXPECT_EQ(sub_Declare.ZoneAtt, "1ESS    1DIE    ") << "rows from the first marked one on feed no list";
    EXPECT_EQ(sub_Declare.ZoneFour, "");
    // Two validities, the date and the enli value of the first row, at 42 characters each.
    EXPECT_EQ(sub_Declare.ZoneValid.size(), 84u);
}

// Slot 1 gets four attribute rows and slot 2 one, with a page-level ESS heading; the whole HTML is
// compared with the stored golden text.
TEST_F(LabelZone, MoreThanThreeAttributeLinesInOneSlot)
{
    for (const auto &[attr, lib] : {std::pair{"ESS", "Essence"}, {"DIE", "Diesel"}, {"BVA", "Automatique"},
                                    {"CLI", "Clim"}, {"TOI", "Toit"}})
        insert(*lang, "T_CONV", {{"AT", "AT1"}, {"ATTR", attr}, {"LIB", lib}});
    insert(*all, "T_LIBFAC", {{"NUMPAGE", kPage}, {"ATT", "1ESS    "}});
    labelRow({{"ATT1", "1ESS    "}, {"ATT2", "1DIE    "}, {"LIBAFP", "1"}, {"VALDEB", val("20010101")}});
    labelRow({{"ATT1", "1BVA    "}, {"LIBAFP", "1"}, {"VALDEB", val("20020101")}});
    labelRow({{"ATT1", "1CLI    "}, {"LIBAFP", "1"}});
    labelRow({{"ATT1", "1TOI    "}, {"LIBAFP", "1"}, {"VALFIN", val("20030101")}});
    labelRow({{"ATT1", "1CLI    "}, {"LIBAFP", "2"}, {"ENLIDEB", "E100"}});
    expectGolden("zone_attribute_slot.htm", build());
    EXPECT_EQ(workRows("SELECT NL FROM T_LIB_POSTE"), (std::vector<std::string>{"1", "1", "1", "1", "2"}));
}

// A failed read gives empty text, not "SANS TITRE", so it can be told from a page without labels.
TEST_F(LabelZone, ReadFailureGivesEmptyTextAndTheError)
{
    all->execute("DROP TABLE T_LIB");
    EXPECT_EQ(build(), "");
    EXPECT_NE(sub_Declare.LastErrNumber, 0);
}

} // namespace
} // namespace pagetest
