/*
 * Drives the picking list as a user would and checks the pages it writes, the lines in
 * sub_Declare, the stored customer block and the exported files. The usual path is setPicage to
 * fill the list, btPicage to show it, typeInto to supply field values, then a command link that
 * works on the list. The list is shown from tmpPic.HTM, while a print goes through tmpORVA.HTM and
 * the shortcut browser, whose pane also shows the text of a failed print. The last tests call the
 * helpers for file names, number text and the line index directly.
 */
#include "frmPage_fixture.h"
#include "files.h"

#include "sub_Commun_ini.h"
#include "vbstring.h"

namespace pagewintest {
namespace {

class PicageTest : public PageWindowTest {
protected:
    void SetUp() override
    {
        PageWindowTest::SetUp();
        if (IsSkipped())
            return;
        // The commands start from a shown drawing page, to which saving the list returns. The
        // conversion this page caused is then forgotten.
        showPage("R211", "1", "1A0", "001");
        runs.clear();
    }

    // The picking-list page as the window last wrote it.
    std::string picagePage() const { return testsupport::readFile(work / "tmpPic.HTM"); }

    // Puts values into the fields of the shown picking-list page.
    void typeInto(const std::map<std::string, std::string> &values)
    {
        testsupport::FakeDocument doc;
        doc.values = values;
        parts.definePage(parts.documentUrl(), doc);
        parts.navigate(parts.documentUrl());
        drain();
    }

    static bool has(const std::string &text, const std::string &piece) { return text.find(piece) != std::string::npos; }
};

TEST_F(PicageTest, PageRowsChainTheQuantityFieldsAndFormatPrices)
{
    // Three lines are enough for a first, a middle and a last form, since the last one chains
    // differently.
    setPicage({line("1234 56", "FILTRE", 3, 12.5f, 14), line("7710 10", "JOINT", 1, 1, 2),
               line("7710 11", "VIS <M6>", 12, 0.05f, 0.06f)});
    form->tbMenu_ButtonClick("btPicage");
    drain();
    const std::string page = picagePage();
    EXPECT_EQ(parts.navigations().back().url, "file://" + platform::textFromPath(work / "tmpPic.HTM"));
    EXPECT_TRUE(toolbar.pressed("btPicage"));
    EXPECT_TRUE(has(page, "<form name=\"form1\">\r\n<table border=\"0\" width=\"100%\">\r\n<tr>\r\n"
                          "<td valign=\"top\" align=\"center\" width=\"20\"><a href=\"KILL:0\">"));
    // On focus each quantity field names the next form's field, and the last form names
    // frmInfos.T1. A quantity below ten is written with two digits, so 3 becomes 03.
    EXPECT_TRUE(has(page, "onFocus=\"nextfield ='form2.c0';this.select();\" name=\"c0\" size=\"4\" maxlength=\"2\" "
                          "value=03 OnChange=\"Compute(form1);\""));
    EXPECT_TRUE(has(page, "nextfield ='form3.c0'"));
    EXPECT_TRUE(has(page, "nextfield ='frmInfos.T1';this.select();\" name=\"c0\" size=\"4\" maxlength=\"2\" value=12 "
                          "OnChange=\"Compute(form3);\""));
    // Prices on the page carry a point and two decimals, although the fixture's decimal separator
    // is a comma. The line totals are 3 x 12.50 = 37.50 and 3 x 14.00 = 42.00.
    EXPECT_TRUE(has(page, "name=\"p0\" size=\"6\" value=\"12.50\""));
    EXPECT_TRUE(has(page, "name=\"p1\" size=\"6\" value=\"14.00\""));
    EXPECT_TRUE(has(page, "name=\"t0\" size=\"6\" value=\"37.50\""));
    EXPECT_TRUE(has(page, "name=\"t1\" size=\"6\" value=\"42.00\""));
    // The description is escaped, or its angle brackets would be read as a tag.
    EXPECT_TRUE(has(page, "VIS &lt;M6&gt;"));
    EXPECT_FALSE(has(page, "%RESULT%"));
    // Writing the page also stores the line totals in the list.
    EXPECT_FLOAT_EQ(sub_Declare.Picage[0].TotalHT, 37.5f);
    EXPECT_TRUE(fs::exists(work / "pic_Trash1.gif"));
    EXPECT_TRUE(fs::exists(work / "vardelin.gif"));
}

TEST_F(PicageTest, PartLinksAddPartsOnceWithTheirBlank)
{
    click("navigation:PR(7710 10)");
    // The same part again, with the command in capitals: the list keeps its one line, index 0, and
    // a beep tells the user.
    click("NAVIGATION:PR(7710 10)");
    ASSERT_EQ(sub_Declare.PicageLast, 0);
    EXPECT_EQ(sub_Declare.Picage[0].NUMPR, "7710 10");
    EXPECT_EQ(ui.sound.beeps, 1);
    // A print command followed by more is no command: it adds nothing.
    click("navigation:PIC_PRINT_PX");
    EXPECT_EQ(sub_Declare.PicageLast, 0);
    EXPECT_EQ(shortcut.prints(), 0);
}

// The sample disc stores short part numbers unpadded; the page passes them
// padded to 7: the picking-list line still finds its description and prices.
TEST_F(PicageTest, ShortPartNumberFindsItsLine)
{
    click("navigation:PR(770199 )");
    ASSERT_EQ(sub_Declare.PicageLast, 0);
    const orva::PicageLine &added = sub_Declare.Picage[0];
    // Trimmed before the comparison, because the link passes the number with a blank at its end.
    EXPECT_EQ(platform::trim(added.NUMPR), "770199");
    // The text is in Cp1252 bytes. The literal is split after C9 because the following c is itself
    // a hex digit and would be taken into the escape.
    EXPECT_EQ(added.DESPR.substr(0, 14), "\xC9" "crou \xE0 embase");
    EXPECT_GT(added.Qty, 0);
    EXPECT_FLOAT_EQ(added.PX_HT, 133.68f);
    EXPECT_FLOAT_EQ(added.PX_TTC, 159.88f);
}

TEST_F(PicageTest, KillRemovesOneLineAndShiftsTheRest)
{
    // Line numbers are not given out again: killing index 0 leaves numbers 1 and 2. An index of
    // 1.5 rounds to 2 and removes C, while 3 and -1 match no line and change nothing.
    struct Row {
        const char *name;
        const char *url;
        std::vector<std::string> left;
        std::vector<int16_t> lineNos;
    } rows[] = {
        {"FirstOfThree", "kill:0", {"B", "C"}, {1, 2}},
        {"Middle", "KILL:1", {"A", "C"}, {0, 2}},
        {"RoundedIndex", "kill:1.5", {"A", "B"}, {0, 1}},
        {"BeyondTheEnd", "kill:3", {"A", "B", "C"}, {0, 1, 2}},
        {"Negative", "kill:-1", {"A", "B", "C"}, {0, 1, 2}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Refilled for each row, since the row before may have removed a line.
        setPicage({line("A", "a", 1, 1, 1), line("B", "b", 2, 1, 1), line("C", "c", 3, 1, 1)});
        click(row.url);
        ASSERT_EQ(sub_Declare.PicageLast + 1, static_cast<int>(row.left.size()));
        for (std::size_t i = 0; i < row.left.size(); ++i) {
            EXPECT_EQ(sub_Declare.Picage[i].NUMPR, row.left[i]);
            EXPECT_EQ(sub_Declare.Picage[i].LineNo, row.lineNos[i]);
        }
        // The slot behind the last line left must be blank again, not a leftover copy of the line
        // moved up.
        EXPECT_EQ(sub_Declare.Picage[row.left.size()], orva::PicageLine{});
        // The page is written anew with one form per line: with two lines left there is no form3.
        EXPECT_EQ(has(picagePage(), "form" + std::to_string(row.left.size() + 1)), false);
    }
}

TEST_F(PicageTest, SaveReadsQuantitiesAndCustomerBlockBack)
{
    setPicage({line("A", "a", 1, 12.5f, 14), line("B", "b", 1, 1, 1), line("C", "c", 1, 1, 1),
               line("D", "d", 5, 1, 1)});
    form->tbMenu_ButtonClick("btPicage");
    drain();
    // Quantities are rounded and may be negative: 2.6 becomes 3, -4 stays, and text that is no
    // number becomes 0. Form4 is left out on purpose, as the case of a field that cannot be read.
    typeInto({{"form1.c0", "2.6"}, {"form1.p0", "12.50"}, {"form1.p1", "14.00"}, {"form2.c0", "-4"},
              {"form3.c0", "abc"}, {"frmInfos.T1", "Garage\r\nDupont"}, {"frmInfos.T2", "1 rue"},
              {"frmInfos.T3", "C-42"}, {"frmPrix.Monnaie", "EUR"}});
    click("navigation:pic_save");
    const auto &p = sub_Declare.Picage;
    EXPECT_EQ(p[0].Qty, 3);
    // The totals follow the rounded quantity, 3 x 12.5 and 3 x 14, not the 2.6 that was typed.
    EXPECT_FLOAT_EQ(p[0].TotalHT, 37.5f);
    EXPECT_FLOAT_EQ(p[0].TotalTTC, 42.0f);
    EXPECT_EQ(p[1].Qty, -4);
    EXPECT_EQ(p[2].Qty, 0);
    EXPECT_EQ(p[3].Qty, 5); // a field that cannot be read keeps the quantity
    // The third customer field goes into the Cmd declaration, whereas name and currency go to the
    // INI section.
    EXPECT_EQ(sub_Declare.Cmd, "C-42");
    // Carriage return and line feed each become a blank, which keeps the value on one INI line.
    EXPECT_EQ(sub_Commun::Read_Ini("INFOPICA", "Nom"), "Garage  Dupont");
    EXPECT_EQ(sub_Commun::Read_Ini("INFOPICA", "Monnaie"), "EUR");
    // Back on the drawing page.
    EXPECT_TRUE(form->PicageTag);
    EXPECT_EQ(parts.navigations().back().url, "file://" + platform::textFromPath(work / "tmpPage.HTM"));
}

TEST_F(PicageTest, NewEmptiesTheListButKeepsTheCustomerBlock)
{
    sub_Commun::Write_Ini("INFOPICA", "Nom", "Dupont & Fils");
    setPicage({line("A", "a", 1, 1, 1)});
    click("NAVIGATION:PIC_NEW");
    // -1 stands for an empty list, as index 0 would still be one line.
    EXPECT_EQ(sub_Declare.PicageLast, -1);
    EXPECT_EQ(sub_Declare.Picage[0], orva::PicageLine{});
    const std::string page = picagePage();
    EXPECT_FALSE(has(page, "<form name=\"form1\">"));
    // The name is read from the INI section and escaped for the attribute, so the ampersand
    // appears as an entity.
    EXPECT_TRUE(has(page, "value=\"Dupont &amp; Fils\""));
    EXPECT_TRUE(has(page, "Prix HT"));
}

TEST_F(PicageTest, PrintWithAndWithoutPricesFillsTotals)
{
    setPicage({line("1234 56", "FILTRE \xE9t\xE9", 3, 12.5f, 14), line("B", "b", 1, 10, 11.99f)});
    form->tbMenu_ButtonClick("btPicage");
    drain();
    typeInto({{"form1.c0", "3"}, {"form1.p0", "12.50"}, {"form1.p1", "14.00"}, {"form2.c0", "1"},
              {"form2.p0", "10.00"}, {"form2.p1", "11.99"}});
    click("NAVIGATION:PIC_PRINT_P");
    std::string page = testsupport::readFile(work / "tmpORVA.HTM");
    EXPECT_TRUE(has(page, "<tr>\r\n   <td>1234 56</td>\r\n   <td>FILTRE \xE9t\xE9</td>\r\n"
                          "   <td  align=\"center\">3</td>\r\n   <td  align=\"right\">12.50</td>\r\n"
                          "   <td  align=\"right\">37.50</td>\r\n   <td  align=\"right\">42.00</td>\r\n"
                          "   <td>&nbsp;</td>\r\n   <td>&nbsp;</td>\r\n</tr><tr>"));
    // The totals add the lines: 37.50 + 10.00 = 47.50 and 42.00 + 11.99 = 53.99.
    EXPECT_TRUE(has(page, "47.50"));
    EXPECT_TRUE(has(page, "53.99"));
    EXPECT_EQ(shortcut.prints(), 1);
    EXPECT_EQ(sub_Declare.LastPage, platform::textFromPath(work / "tmpPage.HTM"));
    EXPECT_TRUE(fs::exists(work / "pic_logo.jpg"));

    click("NAVIGATION:PIC_PRINT_NP");
    page = testsupport::readFile(work / "tmpORVA.HTM");
    EXPECT_TRUE(has(page, "   <td  align=\"center\">3</td>\r\n   <td>&nbsp;</td>"));
    // Without prices the cells of each line are blank, yet both totals are still printed.
    EXPECT_FALSE(has(page, "37.50"));
    EXPECT_TRUE(has(page, "47.50"));
    EXPECT_TRUE(has(page, "53.99"));
}

TEST_F(PicageTest, PrintTotalsOfTheLargestLegalListAndOverflowingPrices)
{
    // 201 lines of quantity 99 at the largest price an 11-character field holds.
    std::vector<orva::PicageLine> lines;
    std::map<std::string, std::string> typed;
    for (int i = 0; i < 201; ++i) {
        lines.push_back(line("P" + std::to_string(i), "d", 1, 1, 1));
        const std::string form = "form" + std::to_string(i + 1);
        typed[form + ".c0"] = "99";
        typed[form + ".p0"] = "99999999999";
        typed[form + ".p1"] = "99999999999";
    }
    setPicage(lines);
    form->tbMenu_ButtonClick("btPicage");
    drain();
    typeInto(typed);
    click("NAVIGATION:PIC_PRINT_P");
    ASSERT_EQ(shortcut.prints(), 1);
    // The line total is read back, not written as a number here, because a float cannot hold 99 x
    // 99999999999 exactly.
    const float lineTotal = sub_Declare.Picage[200].TotalHT;
    ASSERT_GT(lineTotal, 9.8e12f);
    // Multiplied as 64-bit integers, so the expected text is exact. The sum is about 1.99e15, more
    // than the roughly 9.22e14 a currency value can hold, so the printed total must be kept in a
    // wider type.
    const std::string total = std::to_string(201 * static_cast<std::int64_t>(lineTotal)) + ".00";
    const std::string page = testsupport::readFile(work / "tmpORVA.HTM");
    EXPECT_TRUE(has(page, total)) << total;

    // A price beyond the single range ends the print with the overflow's text.
    struct Case {
        const char *name;
        std::string price;
    } cases[] = {{"infinite price", "1e39"}, {"line total past the currency range", "1e13"}};
    // 1e39 is above the largest single, about 3.4e38. 1e13 fits a single, but 99 times it is
    // 9.9e14, past the currency limit of about 9.22e14.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        typed["form1.p0"] = c.price;
        typeInto(typed);
        // Text and pane are put back each time, so what is checked below comes from this print.
        shortcut.document().innerHtml.clear();
        shortcutPane.shown = false;
        click("NAVIGATION:PIC_PRINT_P");
        // Still the one print from above: the overflow stops the job before the browser is asked
        // to print.
        EXPECT_EQ(shortcut.prints(), 1);
        EXPECT_TRUE(has(shortcut.document().innerHtml, "Overflow")) << shortcut.document().innerHtml;
        EXPECT_TRUE(shortcutPane.shown);
    }
}

TEST_F(PicageTest, PrintThatDidNotPrintKeepsTheListAndSaysWhy)
{
    struct Row {
        const char *name;
        bool neverLoads;
        int32_t status;
        platform::BrowserStatus print;
        // Counts calls of the print command, not successes: a print that fails counts 1, while a
        // command that is not enabled is never called.
        int prints;
        const char *text;
    };
    const int32_t enabled = platform::kCommandSupported | platform::kCommandEnabled;
    // The wait that runs out comes last: its load never ends.
    const Row rows[] = {
        {"PrintRefused", false, platform::kCommandSupported, {}, 0, "refused to print"},
        {"PrintFails", false, enabled, {platform::kPrintFailed, "Printer error"}, 1, "Printer error"},
        {"WaitRunsOut", true, enabled, {}, 0, "did not load in time"},
    };
    // Shortened so that the row whose load never ends runs out quickly. The service is changed, so
    // the form is made again and the page shown again.
    services.printWait = std::chrono::milliseconds(50);
    make();
    showPage("R211", "1", "1A0", "001");
    setPicage({line("1234 56", "FILTRE", 3, 12.5f, 14)});
    form->tbMenu_ButtonClick("btPicage");
    drain();
    const std::string picking = parts.navigations().back().url;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const int before = shortcut.prints();
        shortcutPane.shown = false;
        shortcut.document().innerHtml.clear();
        shortcut.setLoadsNeverFinish(row.neverLoads);
        shortcut.setPrintStatus(row.status);
        shortcut.setPrintResult(row.print);
        // click() is not used here, because it would also drain the shortcut browser, which in the
        // last row has a load that never ends.
        parts.clickLink("NAVIGATION:PIC_PRINT_P");
        parts.drain();
        EXPECT_EQ(shortcut.prints() - before, row.prints);
        EXPECT_TRUE(shortcutPane.shown);
        EXPECT_TRUE(has(shortcut.document().innerHtml, row.text)) << shortcut.document().innerHtml;
        // After a failed print the user is still on the picking list, with its button pressed.
        EXPECT_EQ(parts.navigations().back().url, picking);
        EXPECT_TRUE(toolbar.pressed("btPicage"));
    }
}

TEST_F(PicageTest, PrintWithoutTemplateNamesTheTemplate)
{
    setPicage({line("1234 56", "FILTRE", 3, 12.5f, 14)});
    form->tbMenu_ButtonClick("btPicage");
    drain();
    // Changed only after the list is on show, so just the print looks for its template under the
    // new language.
    sub_Declare.Position.Language = "DE";
    click("NAVIGATION:PIC_PRINT_NP");
    EXPECT_EQ(shortcut.prints(), 0);
    EXPECT_TRUE(shortcutPane.shown);
    EXPECT_TRUE(has(shortcut.document().innerHtml, "/DE/PicageOutNP.HTM")) << shortcut.document().innerHtml;
    // The picking list's own commands also put the text away.
    sub_Declare.Position.Language = "FR";
    click("NAVIGATION:PIC_NEW");
    EXPECT_FALSE(shortcutPane.shown);
}

TEST_F(PicageTest, ExportAppendsBlocksToAFileNamedSafely)
{
    struct Row {
        const char *name;
        const char *customer;
        const char *file;
    } rows[] = {
        {"Folders And Drive", "Garage\\Nord:1", "Garage_Nord_1.TXT"},
        {"Device", "nul", "_nul.TXT"},
        {"Empty Name Takes The Date", "", "20261227.TXT"},
    };
    // Filled once for all rows, as exporting does not empty the list.
    setPicage({line("1234 56", "FILTRE", 3, 12.5f, 14)});
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        sub_Commun::Write_Ini("INFOPICA", "Nom", row.customer);
        form->tbMenu_ButtonClick("btPicage");
        drain();
        // The fields of form1 are left out, so the list's own quantity and prices are exported.
        typeInto({{"frmInfos.T1", row.customer}, {"frmInfos.T2", "1 rue"}, {"frmInfos.T3", ""},
                  {"frmPrix.Monnaie", "EUR"}});
        // Two exports in a row must append: the file then holds the same block twice.
        click("navigation:PIC_EXP");
        click("navigation:PIC_EXP");
        // The block keeps the customer's name as typed; only the file name is altered. Numbers
        // have a blank in the sign's place and one behind, so line number 0 is written " 0 " and
        // 12.5 becomes " 12,5 ".
        const std::string block = std::string("27/12/2026 15:25:00\r\n") + row.customer +
                                  "\r\n1 rue\r\n\r\nEUR\r\n----------\r\n"
                                  " 0 ;1234 56; 3 ;FILTRE; 12,5 ; 14 ; 37,5 ; 42 \r\n"
                                  "------------------------------\r\n";
        EXPECT_EQ(testsupport::readFile(program / row.file), block + block);
    }
    EXPECT_TRUE(ui.messageBox.shown.empty());
}

TEST(SafeFileName, ReplacesSeparatorsAndGuardsDeviceNames)
{
    // Device names are recognised in any case and with an extension, and get an underscore in
    // front. COM0 is not taken for one. Separators, wildcards and control characters such as a tab
    // each become an underscore.
    struct Row {
        const char *in;
        const char *out;
    } rows[] = {{"a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j"}, {"CON", "_CON"}, {"Com7", "_Com7"},
                {"lpt1.x", "_lpt1.x"}, {"COM0", "COM0"}, {"tab\there", "tab_here"}, {"Dupont", "Dupont"}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.in);
        EXPECT_EQ(orva::Safe_File_Name(row.in), row.out);
    }
}

TEST(ExportNumber, SignSlotDigitsAndBlank)
{
    // The first place belongs to the sign and stays blank for zero and positive values; a minus
    // fills it. A blank always follows the digits.
    EXPECT_EQ(orva::Export_Number(0, false, ','), " 0 ");
    EXPECT_EQ(orva::Export_Number(-4, false, ','), "-4 ");
    EXPECT_EQ(orva::Export_Number(12.345f, true, ','), " 12,345 ");
    // The nearest single to 11.99 is about 11.9899998, so the text has to be rounded to the digits
    // a single really carries.
    EXPECT_EQ(orva::Export_Number(11.99f, true, '.'), " 11.99 ");
}

TEST(KillIndex, ReadsTheNumberAfterTheFirstKill)
{
    EXPECT_EQ(orva::Kill_Index("kill:12"), 12);
    // A half goes to the even neighbour: 2.5 gives 2, and 1.5 also gives 2 in the removal test
    // above.
    EXPECT_EQ(orva::Kill_Index("KILL:2.5"), 2);
    // Text that is no number reads as 0, which is the index of the first line.
    EXPECT_EQ(orva::Kill_Index("kill:abc"), 0);
    // What stands before the marker is skipped, and the number ends at the first character that
    // cannot belong to it, so the second marker plays no part.
    EXPECT_EQ(orva::Kill_Index("file:///x/KILL:3KILL:7"), 3);
}

} // namespace
} // namespace pagewintest
