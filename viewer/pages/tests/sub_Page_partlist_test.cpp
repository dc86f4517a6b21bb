/*
 * Builds the part list of a drawing page from rows put into small databases and checks the HTML,
 * both against golden files and by single pieces. Most tests add lines with pageLine() and call
 * build(), which makes the header first, then the list, and reads the page back from the work
 * folder. Others call one step directly, such as storing a validity or reading attribute codes.
 * Position, results and errors pass through the shared sub_Declare globals, and validities go
 * through the work table T_LIB_VALID.
 */
#include "frmPage_lines.h"
#include "sub_Page_db.h"
#include "sub_Page_fixture.h"
#include "sub_Page_header.h"
#include "sub_Page_partlist.h"
#include "sub_Page_worktables.h"

#include "Sub_Bdd_records.h"

#include "sub_Declare.h"
#include "test_paths.h"

#include <functional>

namespace pagetest {
namespace {

class PartList : public PageFixture {
protected:
    // The header template is cut down to one placeholder. The words for attributes, materials and
    // colours are the ones the lines below refer to by code; a code not entered here, such as
    // material ZZ, has no label.
    void SetUp() override
    {
        PageFixture::SetUp();
        testsupport::writeFile(data / "entPage.HTM", "<p>%LIBAF%</p>\r\n");
        for (const auto &[attr, lib] :
             {std::pair{"ESS", "Essence"}, {"DIE", "Diesel"}, {"BVA", "Automatique"}, {"CLI", "Clim"}})
            insert(*lang, "T_CONV", {{"AT", "AT1"}, {"ATTR", attr}, {"LIB", lib}});
        insert(*lang, "T_MAT", {{"CODMAT", "AC"}, {"LIB", "Acier"}});
        insert(*lang, "T_COUL", {{"CODCOUL", "NR"}, {"LIB", "Noir"}});
    }

    // The header first, as the page window does, then the part list.
    std::string build()
    {
        sub_Page::Build_Page_Header();
        const std::string path = sub_Page::Build_Part_List();
        EXPECT_EQ(path, sub_Declare.TempDir + "/tmpPage.HTM");
        EXPECT_EQ(sub_Declare.LastPage, path);
        return testsupport::readFile(work / "tmpPage.HTM");
    }

    // Hits do not overlap, as the search resumes after the whole piece: "aa" is found twice in
    // "aaaa". The piece must not be empty, or the search would never move on.
    static int count(const std::string &text, const std::string &piece)
    {
        int n = 0;
        for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size()))
            ++n;
        return n;
    }
    // The width of the first cell is included so that only rows opening a part are counted, not
    // every table row.
    static constexpr const char *kRowStart = "<tr>\r\n<td width=\"5%\"";
};

TEST_F(PartList, PartOfThreeLines)
{
    insert(*all, "T_FOUR", {{"NUMPR", "1234 56"}, {"NOMFOUR", "ACME"}, {"REFA", "AC-1"}});
    pageLine({{"REPERE", "1"}, {"NUMPR", "1234 56"}, {"COEF", "1"}, {"DESPR", "VIS"}, {"REFA", "O"},
              {"ATT1", "1ESS"}});
    // REFA is O on the part's first line and N here; the reference AC-1 must still show, so the
    // first line of the run decides.
    pageLine({{"REPERE", "1"}, {"NUMPR", "1234 56"}, {"COEF", "2"}, {"DESPR", "VIS"}, {"REFA", "N"},
              {"ATT1", "1DIE"}});
    pageLine({{"REPERE", "2"}, {"NUMPR", "1234 56"}, {"COEF", "(3)"}, {"DESPR", "VIS"}, {"DESCOMP", " M8 x 20"},
              {"DROITG", "D"}, {"CODMAT", "AC"}, {"ATT1", "1DIE"}, {"VALDEB", val("20010101")}});
    // 5555 is stored short and comes out padded to seven characters, the length of "1234 56", so
    // the link searched for below ends in three blanks.
    pageLine({{"REPERE", "3"}, {"NUMPR", "5555"}, {"COEF", "1"}, {"DESPR", "ECROU <M8>"}, {"DROITG", "G"},
              {"CODCOUL", "NR"}, {"CODMAT", "ZZ"}});
    const std::string page = build();
    expectGolden("partlist_three_lines.htm", page);
    EXPECT_EQ(count(page, kRowStart), 2) << "one row per run of one part";
    EXPECT_EQ(count(page, "NAVIGATION:PR(1234 56)"), 1);
    EXPECT_NE(page.find("NAVIGATION:PR(5555   )"), std::string::npos) << "the number keeps its blanks";
    EXPECT_NE(page.find("AC-1"), std::string::npos) << "the run's first line's REFA shows the reference";
    EXPECT_NE(page.find("<B>DROITE</B> M8 x 20"), std::string::npos);
    EXPECT_NE(page.find("AC   Acier"), std::string::npos);
    EXPECT_NE(page.find("ZZ  </small>"), std::string::npos) << "a material without a label: the code alone";
    EXPECT_NE(page.find("ECROU &lt;M8&gt; </B>"), std::string::npos);
    // The text kept for printing must have its body filled in as well, not just the file.
    EXPECT_EQ(sub_Declare.PagePrintBlock.find("%BODY%"), std::string::npos);
    EXPECT_NE(sub_Declare.PagePrintBlock.find("NAVIGATION:PR(5555   )"), std::string::npos);
}

TEST_F(PartList, SingleLineFirstPart)
{
    // The first four lines share callout 1, yet a row is expected for each part: five lines with
    // 3333 twice in a row make four rows. The run is therefore broken by the part number, not by
    // the callout.
    pageLine({{"REPERE", "1"}, {"NUMPR", "1111"}, {"DESPR", "VIS"}});
    pageLine({{"REPERE", "1"}, {"NUMPR", "2222"}, {"DESPR", "VIS"}});
    pageLine({{"REPERE", "1"}, {"NUMPR", "3333"}, {"DESPR", "VIS"}});
    pageLine({{"REPERE", "1"}, {"NUMPR", "3333"}, {"DESPR", "VIS"}});
    pageLine({{"REPERE", "2"}, {"NUMPR", "4444"}, {"DESPR", "VIS"}});
    const std::string page = build();
    expectGolden("partlist_single_first.htm", page);
    EXPECT_EQ(count(page, kRowStart), 4);
}

TEST_F(PartList, ReplacementsWithCoefficients)
{
    // Three replacements cover a plain coefficient, none at all and one in brackets. The first is
    // announced by RP and the third by a plus sign, while the replaced number 1111 turns italic.
    pageLine({{"REPERE", "1"}, {"NUMPR", "1111"}, {"COEF", "1"}, {"DESPR", "VIS"}, {"REMPL1", "9999 01"},
              {"COEF1", "2"}, {"REMPL2", "9999 02"}, {"REMPL3", "9999 03"}, {"COEF3", "(4)"}});
    // This part has no REMPL1, only LSTNFP, and its 8888 is shown in bold without the RP sign.
    pageLine({{"REPERE", "2"}, {"NUMPR", "2222"}, {"COEF", "1"}, {"DESPR", "AXE"}, {"LSTNFP", "8888"}});
    pageLine({{"REPERE", "3"}, {"NUMPR", "3333"}, {"COEF", "1"}, {"DESPR", "CLOU"}, {"REMPL1", "7777"}});
    const std::string page = build();
    expectGolden("partlist_replacements.htm", page);
    EXPECT_NE(page.find("<i><a href=\"NAVIGATION:PR(1111   )\">1111   </a></i>"), std::string::npos);
    EXPECT_NE(page.find("<B>RP 9999 01</B>"), std::string::npos);
    EXPECT_NE(page.find("<B>+ 9999 03</B>"), std::string::npos);
    EXPECT_NE(page.find("<B>8888</B>"), std::string::npos);
}

TEST_F(PartList, SupplierWithSeveralReferences)
{
    // The label zone already gives LISTED with L-1, so the list must drop the name and that
    // reference but keep L-2, which the label row does not mention.
    labelRow({{"FOUR", "LISTED"}, {"REFA", "L-1"}});
    for (const auto &[name, ref] : {std::pair{"LISTED", "L-1"}, {"LISTED", "L-2"}, {"BOLT", "B-1"}, {"BOLT", "B-2"},
                                    {"BOLT", "B-3"}, {"NUTS", ""}})
        insert(*all, "T_FOUR", {{"NUMPR", "1111 11"}, {"NOMFOUR", name}, {"REFA", ref}});
    pageLine({{"REPERE", "1"}, {"NUMPR", "1111 11"}, {"DESPR", "VIS"}, {"REFA", "O"}});
    const std::string page = build();
    expectGolden("partlist_suppliers.htm", page);
    EXPECT_EQ(page.find("LISTED"), std::string::npos) << "the label zone names it";
    EXPECT_EQ(page.find("L-1"), std::string::npos);
    EXPECT_NE(page.find("L-2"), std::string::npos);
}

TEST_F(PartList, HarnessAndCalloutReferences)
{
    // The two numbers differ only in the blank after the fourth digit. Each is entered with a
    // harness of its own, and the list must show a harness for both spellings.
    insert(*all, "T_FAIS", {{"NUMPR", "1234 56"}, {"NUM", "F1"}});
    insert(*all, "T_FAIS", {{"NUMPR", "123456"}, {"NUM", "F2"}});
    insert(*all, "T_REPG", {{"NUMPR", "1234 56"}, {"TYPREPORG", "O"}, {"REPORG", "R1"}});
    pageLine({{"REPERE", "1"}, {"NUMPR", "1234 56"}, {"DESPR", "VIS"}});
    pageLine({{"REPERE", "2"}, {"NUMPR", "123456"}, {"DESPR", "AXE"}});
    const std::string page = build();
    expectGolden("partlist_harness.htm", page);
    EXPECT_EQ(count(page, "FAIS&nbsp;") + count(page, "FAIS F1 - F2"), 1);
    EXPECT_EQ(count(page, "FAIS F"), 2) << "both numbers find their harness";
}

TEST_F(PartList, ValidityOfEachKind)
{
    labelRow({{"VALDEB", val("19990101")}, {"LIBAFP", ""}, {"LIBAFV", "1"}});
    // One line for each form: a start date, a start and an end, a modification, an ENLIFIN or
    // ENLIDEB number, and last the date the label row already carries, which must not be repeated.
    const Columns lines[] = {
        {{"VALDEB", val("20010101")}},
        {{"VALDEB", val("20010101")}, {"VALFIN", val("20020202")}},
        {{"VALFIN", val("", "", "", "M7")}},
        {{"ENLIFIN", "E9000"}},
        {{"ENLIDEB", "D12345678901"}, {"VALFIN", val("", "O", "12345678")}},
        {{"VALDEB", val("19990101")}},
    };
    int i = 0;
    for (Columns c : lines) {
        ++i;
        // The line is a copy, so the key columns can be added in front of it. Numbers P1 to P6
        // make every line a part of its own, which keeps the validities from being merged.
        c.insert(c.begin(), {{"REPERE", std::to_string(i)}, {"NUMPR", "P" + std::to_string(i)}, {"DESPR", "D"}});
        pageLine(c);
    }
    const std::string page = build();
    expectGolden("partlist_validities.htm", page);
    EXPECT_EQ(count(page, "19990101") + count(page, "01/01/1999"), 0) << "the label zone shows it";
}

TEST_F(PartList, ObservationsRankedByRang)
{
    // The same remark is entered twice and must be printed once, with its ampersand escaped.
    insert(*lang, "T_OBS", {{"NUMPAGE", kPage}, {"LIB", "Voir & page"}});
    insert(*lang, "T_OBS", {{"NUMPAGE", kPage}, {"LIB", "Voir & page"}});
    insert(*lang, "T_OBS", {{"NUMPAGE", kPage}, {"LIB", "Autre"}});
    // The ranks are stored as 03, 01, 02, so stored order would put troisieme first. The line of
    // rank 02 has no remark.
    pageLine({{"REPERE", "1"}, {"NUMPR", "1111 11"}, {"RANG", "03"}, {"DESPR", "VIS"}, {"OBSLIG", "troisieme"}});
    pageLine({{"REPERE", "1"}, {"NUMPR", "1111 11"}, {"RANG", "01"}, {"DESPR", "VIS"}, {"OBSLIG", "premiere"}});
    pageLine({{"REPERE", "1"}, {"NUMPR", "1111 11"}, {"RANG", "02"}, {"DESPR", "VIS"}});
    pageLine({{"REPERE", "2"}, {"NUMPR", "2222 22"}, {"RANG", "01"}, {"DESPR", "AXE"}, {"OBSLIG", "seule"}});
    const std::string page = build();
    expectGolden("partlist_observations.htm", page);
    EXPECT_EQ(count(page, "Voir &amp; page<BR>"), 1);
    EXPECT_LT(page.find("premiere"), page.find("troisieme"));
    // Only the row of part 2222 22 is left and its NUMLIGNE is 1, so the first part's rows were
    // cleared and the slots counted afresh.
    EXPECT_EQ(workRows("SELECT NUMLIGNE, VALIDITE FROM T_LIB_VALID"), std::vector<std::string>{"1|seule"})
        << "the last part's observations stay";
}

// A page's attribute codes read in one range read give for each line what
// the lookup of that line gives: the first row in stored order, nothing for
// a line without a row, another page's rows never.
TEST_F(PartList, LineAttributeCodesOfThePageReadOnceAsEachLineWould)
{
    insert(*lang, "T_FAC", {{"NUMPAGE", kPage}, {"NUMLIGNE", 2}, {"ATT", "2ND     "}});
    insert(*lang, "T_FAC", {{"NUMPAGE", kPage}, {"NUMLIGNE", 1}, {"ATT", "1ST     "}});
    insert(*lang, "T_FAC", {{"NUMPAGE", kPage}, {"NUMLIGNE", 2}, {"ATT", "LATER   "}});
    insert(*lang, "T_FAC", {{"NUMPAGE", kPage}, {"NUMLIGNE", 4}, {"ATT", platform::DbValue::null()}});
    insert(*lang, "T_FAC", {{"NUMPAGE", "OTHER PAGE"}, {"NUMLIGNE", 3}, {"ATT", "OTHER   "}});
    std::vector<std::string> single;
    for (int line = 0; line <= 5; ++line)
        single.push_back(sub_Page::lookupText(sub_Declare.DbLang, "T_FAC", "ATT", "NUMPAGE=? AND NUMLIGNE=?",
                                              {kPage, std::int64_t{line}}));
    EXPECT_EQ(single, (std::vector<std::string>{"", "1ST     ", "2ND     ", "", "", ""}));
    // The object is not named again; what matters is that it lives while the loop below runs and
    // did not yet exist during the single lookups above.
    const sub_Page::CatalogueLookups reading;
    std::vector<std::string> paged;
    for (int line = 0; line <= 5; ++line)
        paged.push_back(sub_Page::Line_Attribute_Codes(kPage, platform::DbValue(std::int64_t{line})));
    EXPECT_EQ(paged, single);
}

TEST_F(PartList, MoreThanThreeValiditiesInOneSlot)
{
    insert(*lang, "T_FAC", {{"NUMPAGE", kPage}, {"NUMLIGNE", 1}, {"ATT", "1CLI    "}});
    const char *dates[] = {"20010101", "20020101", "20030101", "20040101", "20050101"};
    // Five lines with the same part and attributes but different start dates give five validities
    // for one slot. The line after them has another attribute and no date.
    for (const char *d : dates)
        pageLine({{"REPERE", "1"}, {"NUMPR", "1111"}, {"DESPR", "VIS"}, {"ATT1", "1CLI"}, {"ATT2", "1ESS"},
                  {"VALDEB", val(d)}});
    pageLine({{"REPERE", "1"}, {"NUMPR", "1111"}, {"DESPR", "VIS"}, {"ATT1", "1BVA"}});
    const std::string page = build();
    expectGolden("partlist_attribute_slot.htm", page);
}

TEST_F(PartList, PageWithoutLabelValidities)
{
    pageLine({{"REPERE", "1"}, {"NUMPR", "1111"}, {"DESPR", "VIS"}, {"ENLIDEB", "D1234567890"}});
    pageLine({{"REPERE", "2"}, {"NUMPR", "2222"}, {"DESPR", "AXE"}, {"VALDEB", val("20010101")}});
    const std::string page = build();
    expectGolden("partlist_no_label_validities.htm", page);
    // The stored number has eleven characters, D and ten digits; only the first ten are asked for
    // here.
    EXPECT_NE(page.find("D123456789"), std::string::npos);
}

TEST_F(PartList, NoLinesOneEmptyRow)
{
    const std::string page = build();
    // A page without lines still gets one part row, filled with four empty tables in place of the
    // part's details.
    EXPECT_EQ(count(page, kRowStart), 1);
    EXPECT_EQ(page.find("<tr><td colspan"), std::string::npos);
    const std::string empty = "<table border=\"0\" width=\"100%\" cellspacing=\"0\" cellpadding=\"0\"></table>";
    EXPECT_EQ(count(page, empty), 4);
    // The size is tested first because size() - 2 is unsigned and would wrap round on a shorter
    // page.
    EXPECT_TRUE(page.size() > 2 && page.compare(page.size() - 2, 2, "\r\n") == 0);
}

TEST_F(PartList, UnwritablePageLeavesNothingAndKeepsItsPath)
{
    pageLine({{"REPERE", "1"}, {"NUMPR", "1111"}, {"DESPR", "VIS"}});
    sub_Page::Build_Page_Header();
    // A folder that is not empty takes the page's name, so the file can neither be opened for
    // writing nor put in place by a simple delete. build() is not used because it would go on to
    // read the page.
    std::filesystem::create_directories(work / "tmpPage.HTM" / "blocked");
    EXPECT_EQ(sub_Page::Build_Part_List(), sub_Declare.TempDir + "/tmpPage.HTM");
    EXPECT_EQ(sub_Declare.LastPage, sub_Declare.TempDir + "/tmpPage.HTM");
    // The failure shows only in the error number: the path is returned as usual and the print text
    // is complete.
    EXPECT_NE(sub_Declare.LastErrNumber, 0);
    EXPECT_NE(sub_Declare.PagePrintBlock.find("NAVIGATION:PR(1111   )"), std::string::npos);
}

// A line's validity moves the same validity of the same part from the slot
// before (the first such row in stored order), or takes a slot of its own.
TEST_F(PartList, LineValidityJoinsTheSlotBefore)
{
    // The line is cleared before use so that the start date is the only validity it carries; the
    // same line is stored throughout, with only slot and part changing.
    PageLine line;
    Sub_Bdd::Clear_Page_Line(line);
    line.VALDEB = val("20010101");
    // The slot is taken from the global LineNo, not from an argument, so it must be set before
    // each call. The whole table is returned, which shows moved rows as well as new ones.
    const auto store = [&](int slot, const std::string &part) {
        sub_Page::LineNo = static_cast<int16_t>(slot);
        line.numPR = part;
        sub_Page::Store_Line_Validity(line);
        return workRows("SELECT NUMLIGNE, TYPE, NUMPR FROM T_LIB_VALID");
    };
    using Rows = std::vector<std::string>;
    EXPECT_EQ(store(1, "P1"), (Rows{"1|1|P1"}));
    EXPECT_EQ(store(2, "P1"), (Rows{"2|1|P1"}));
    // The row moves from slot 2 to 3 although the case differs, and it takes over the new spelling
    // p1.
    EXPECT_EQ(store(3, "p1"), (Rows{"3|1|p1"})) << "the part as the column compares it";
    EXPECT_EQ(store(4, "P2"), (Rows{"3|1|p1", "4|1|P2"}));
    // Slot 6 looks at slot 5 only, which is empty, so the row in slot 4 stays and a new one is
    // added.
    EXPECT_EQ(store(6, "P2"), (Rows{"3|1|p1", "4|1|P2", "6|1|P2"})) << "not from two slots before";
    // Two equal rows now stand in slot 6, and the next call may move just the first of them to
    // slot 7.
    workDb->execute("INSERT INTO T_LIB_VALID SELECT * FROM T_LIB_VALID WHERE NUMLIGNE = 6");
    EXPECT_EQ(store(7, "P2"), (Rows{"3|1|p1", "4|1|P2", "7|1|P2", "6|1|P2"}));
    // With nothing to store into, the validity is passed over.
    workDb->execute("DROP TABLE T_LIB_VALID");
    sub_Page::Store_Line_Validity(line);
    EXPECT_EQ(sub_Declare.LastErrNumber, 0);
}

// A page build, whole or cut short by a failing read, ends every
// transaction it began: a work database left in one would lock the price
// tool out, a catalogue left in one would read stale pages.
TEST_F(PartList, BuildEndsItsTransactions)
{
    pageLine({{"REPERE", "1"}, {"NUMPR", "1111"}, {"DESPR", "VIS"}, {"ATT1", "1ESS"}});
    // Looks at all three databases, since a build reads the catalogues and writes the work tables.
    const auto none = [&] {
        for (const auto &db : {all, lang, workDb})
            EXPECT_FALSE(db->inTransaction());
    };
    build();
    none();
    // With these two tables gone, reads inside the build fail midway; build() still expects the
    // page's path and the transactions must be closed all the same.
    all->execute("DROP TABLE T_FOUR");
    lang->execute("DROP TABLE T_CONV");
    build();
    none();
    // One begun by the caller stays the caller's.
    workDb->execute("BEGIN");
    build();
    EXPECT_TRUE(workDb->inTransaction());
    workDb->execute("COMMIT");
}

TEST(PartLineRules, ReplacementAndAttributes)
{
    // This test has no fixture, so it clears the globals itself before it relies on ZoneAtt.
    orva::resetDeclare();
    PageLine line;
    // Seven blanks count as no number. Once LSTNFP holds 8888 it is enough by itself, with REMPL1
    // still blank.
    line.REMPL1 = "       ";
    line.LSTNFP = "       ";
    EXPECT_FALSE(sub_Page::Has_Replacement(line));
    line.LSTNFP = "8888   ";
    EXPECT_TRUE(sub_Page::Has_Replacement(line));
    line.ATT1 = "1ESS    ";
    line.ATT2 = "        ";
    line.ATT3 = "1DIE    ";
    line.ATT14 = "1BVA    ";
    // ZoneAtt already names 1DIE, so ATT3 is left out; the blank ATT2 adds nothing either, and
    // ATT1 and ATT14 remain as two codes of eight characters.
    sub_Declare.ZoneAtt = "1DIE    ";
    // Codes keep their 8 characters, so a blank sign does not shift the next code.
    EXPECT_EQ(sub_Page::Get_Line_Attributes(line), "1ESS    1BVA    ");
}

} // namespace
} // namespace pagetest
