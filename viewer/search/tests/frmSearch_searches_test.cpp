/*
 * Runs the search kinds on fake controls over the sample disc and checks the result pages they
 * write: row counts, limits, values, escaping and headings. A test opens a form with openKind,
 * submits it with confirm, and then examines the returned page together with the globals, caption
 * and window calls the search leaves behind. Markup is compared letter for letter, so a change of
 * case or spacing in a page shows up here even where a browser would display the same thing.
 */
#include "frmSearch_fixture.h"
#include "files.h"

#include "database.h"
#include "sqlite_fixture.h"
#include "sub_Commun_html.h"
#include "sub_Declare.h"
#include "named_rows.h"

#include <algorithm>

namespace searchtest {
namespace {

// One search on the sample disc and what its result page shows.
struct SearchCase {
    const char *name;
    const char *key;
    std::map<std::string, std::string> values;
    int rows;                       // data rows, the ellipsis row not counted
    bool ellipsis;
    std::vector<std::string> shown; // pieces the page holds
    std::vector<std::string> absent;
    // Null when the search writes tmpORVA.HTM. Otherwise just a file name, and rows, ellipsis,
    // shown and absent are not checked for that case.
    const char *emptyPage = nullptr; // the empty-result page shown instead
};

// The input ids of each form. openKind puts all of them on the fake page, so a case that types
// only NUMFAIS leaves NUMPR empty.
const std::map<std::string, std::vector<std::string>> kInputs = {
    {"btFais", {"NUMPR", "NUMFAIS"}},  {"btBoiteV", {"VEHICULE", "MOTEUR"}}, {"btTabi", {"SMOD", "MINE", "PAYS"}},
    {"btRempl", {"NUMPR"}},            {"btNumPR", {"NUMPR"}},              {"btPrix", {"NUMPR"}},
};

// The harness page has a hard blank before the dots and the part page has none, hence two strings.
const std::string kFaisEllipsis = "size=\"-2\">&nbsp;...&nbsp;</font></td>";
const std::string kPartEllipsis = "size=\"-2\">...&nbsp;</font></td>";

// Lists stop at 100 rows; harness and part pages then add an ellipsis row, the gearbox, btTabi and
// replacement pages do not. Star and question mark are patterns in the harness, gearbox and btTabi
// searches, but plain characters in the price search, where 7700* finds nothing. An empty harness
// box leaves that condition out, while an empty MOTEUR or MINE looks for empty text. Blanks inside
// a part number and quotes are dropped, so "7710 10" also finds 771010.
const SearchCase kCases[] = {
    {"HarnessByNumber", "btFais", {{"NUMFAIS", "F036"}}, 2, false, {"770011&nbsp;", "F036&nbsp;"}, {"%RESULT%"}},
    {"HarnessPartBlanksRemoved", "btFais", {{"NUMPR", " 7710 10 "}}, 1, false, {"771010&nbsp;", "F036&nbsp;"}, {}},
    {"HarnessBoth", "btFais", {{"NUMPR", "771010"}, {"NUMFAIS", "F040"}}, 0, false, {}, {"771010"}},
    {"HarnessLimit", "btFais", {{"NUMFAIS", "FX101"}}, 100, true, {kFaisEllipsis}, {}},
    {"HarnessStar", "btFais", {{"NUMFAIS", "F04*"}}, 17, false, {"F048&nbsp;"}, {"F036"}},
    {"HarnessQuestionMark", "btFais", {{"NUMFAIS", "F0?6"}}, 2, false, {"F036&nbsp;"}, {}},
    {"HarnessQuotesRemoved", "btFais", {{"NUMFAIS", "F\"0'36"}}, 2, false, {"F036&nbsp;"}, {}},
    {"HarnessNone", "btFais", {{"NUMFAIS", "NOPE"}}, 0, false, {"</table>"}, {"%RESULT%", "FFFF00\">%"}},
    {"GearboxHit", "btBoiteV", {{"VEHICULE", "R21"}, {"MOTEUR", "E7J"}}, 1, false,
     {"JB1&nbsp;", "TRX 80W&nbsp;"}, {"E7J&nbsp;", "%PATH%"}},
    {"GearboxLimitWithoutEllipsis", "btBoiteV", {{"VEHICULE", "T30"}, {"MOTEUR", "K4M"}}, 100, false, {}, {"..."}},
    {"GearboxEmptyEngineMeansEmptyText", "btBoiteV", {{"VEHICULE", "R21"}, {"MOTEUR", ""}}, 1, false, {}, {}},
    {"GearboxStarSkipsNull", "btBoiteV", {{"VEHICULE", "R21"}, {"MOTEUR", "*"}}, 4, false, {}, {}},
    {"GearboxQuotesRemoved", "btBoiteV", {{"VEHICULE", "R21"}, {"MOTEUR", "E'7\"J"}}, 1, false, {"JB1&nbsp;"}, {}},
    {"GearboxNone", "btBoiteV", {{"VEHICULE", "M45"}, {"MOTEUR", "E7J"}}, 0, false, {"</table>"}, {"%RESULT%"}},
    {"TabiLimit", "btTabi", {{"SMOD", "T300"}, {"MINE", "*"}, {"PAYS", "*"}}, 100, false, {}, {"%LIGNE"}},
    {"TabiCountryBetweenDashes", "btTabi", {{"SMOD", "R211"}, {"MINE", "*"}, {"PAYS", "FR"}}, 1, false,
     {"B571&nbsp;"}, {"B572"}},
    {"TabiEmptyTypeMeansEmptyText", "btTabi", {{"SMOD", "M451"}, {"MINE", ""}, {"PAYS", "*"}}, 1, false, {}, {}},
    {"TabiTypePattern", "btTabi", {{"SMOD", "R211"}, {"MINE", "B57?"}, {"PAYS", "*"}}, 2, false, {}, {}},
    {"TabiNone", "btTabi", {{"SMOD", "R211"}, {"MINE", "XX"}, {"PAYS", "*"}}, 0, false, {"</table>"}, {"%LIGNE"}},
    {"ReplacementLimitWithoutEllipsis", "btRempl", {{"NUMPR", "990 001"}}, 100, false, {}, {"..."}},
    {"ReplacementListLink", "btRempl", {{"NUMPR", "7710 10"}}, 1, false,
     {"/Listes/ABC.HTM#771010\">LE-ABC&nbsp;</a>&nbsp;", "771011&nbsp;"}, {}},
    {"ReplacementListLinkLowerCase", "btRempl", {{"NUMPR", "772011"}}, 1, false,
     {"/Listes/abc.HTM#772011\">le-abc&nbsp;</a>&nbsp;"}, {}},
    {"ReplacementNoListLink", "btRempl", {{"NUMPR", "773012"}}, 1, false, {"LEX-1&nbsp;"}, {"Listes"}},
    {"ReplacementFoundByTo", "btRempl", {{"NUMPR", "771'011"}}, 1, false, {"771010&nbsp;"}, {}},
    {"ReplacementNone", "btRempl", {{"NUMPR", "000000"}}, 0, false, {"</table>"}, {"%RESULT%"}},
    {"PartOnManyPages", "btNumPR", {{"NUMPR", "770301"}}, 100, true, {kPartEllipsis, "<a HREF = \"PG(R211 1 1A0001)\">"},
     {}},
    {"PartNone", "btNumPR", {{"NUMPR", "999999"}}, 0, false, {}, {}, "res_NumPR_none.htm"},
    {"PartStoredCompact", "btNumPR", {{"NUMPR", "770199"}}, 1, false, {"<a HREF = \"PG(R211 1 1A0001)\">"}, {}},
    {"PriceHit", "btPrix", {{"NUMPR", " 7700 10 "}}, 1, false,
     {"size=\"2\">7700 10&nbsp;", "size=\"2\">139.44&nbsp;&nbsp;</font>", "size=\"2\">166.77&nbsp;</font>"}, {}},
    {"PriceStoredCompact", "btPrix", {{"NUMPR", "770199"}}, 1, false, {"770199&nbsp;"}, {}},
    {"PriceQuotesRemoved", "btPrix", {{"NUMPR", "7700' 10"}}, 1, false, {"139.44"}, {}},
    {"PriceStarIsLiteral", "btPrix", {{"NUMPR", "7700*"}}, 0, false, {}, {}, "res_Prix_none.htm"},
};

using testsupport::PrintTo;

class Searches : public SearchTest, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(Searches, ResultPage)
{
    const SearchCase &row = GetParam();
    openKind(row.key, kInputs.at(row.key));
    const std::string page = confirm(row.values);
    const auto loads = resultLoads();
    // back() on an empty list is undefined, so the test has to stop here if nothing was loaded.
    ASSERT_FALSE(loads.empty());
    EXPECT_EQ(loads.back(), "file://" + sub_Declare.LastPage);
    EXPECT_TRUE(form->CancelSearchNav);
    // Caption and pointer must be back to normal whether or not something was found, so they are
    // checked before the early return.
    EXPECT_EQ(caption.caption(), "Recherche ORVA");
    EXPECT_EQ(pointer.shape(), platform::CursorShape::Normal);
    if (row.emptyPage) {
        EXPECT_EQ(platform::pathFromText(sub_Declare.LastPage).filename(), row.emptyPage);
        return;
    }
    EXPECT_EQ(platform::pathFromText(sub_Declare.LastPage).filename(), "tmpORVA.HTM");
    // A btTabi row has 27 centred cells, so 2700 of them make 100 rows. The other pages have one
    // upper-case TR for each row, and the ellipsis row is one as well: HarnessLimit has 101, less
    // one.
    const int cells = std::string(row.key) == "btTabi" ? countOf(page, "<td align=center>") / 27
                                                        : countOf(page, "<TR>") - (row.ellipsis ? 1 : 0);
    EXPECT_EQ(cells, row.rows);
    for (const std::string &piece : row.shown)
        EXPECT_NE(page.find(piece), std::string::npos) << piece;
    for (const std::string &piece : row.absent)
        EXPECT_EQ(page.find(piece), std::string::npos) << piece;
    // This piece is part of both ellipsis strings, so it catches dots on either kind of page.
    if (!row.ellipsis) {
        EXPECT_EQ(page.find("...&nbsp;"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(SampleDisc, Searches, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A disc copy in a folder whose name holds markup: every page that carries
// the folder carries it as text.
TEST_F(SearchTest, ResultPagesCarryTheDataFolderEscaped)
{
    // Written unescaped, the quote and the bracket in this name would close the attribute and the
    // tag around it, and the rest would become an image element.
    const fs::path hostile = work / "dq\"><img src=x onerror=alert(1)>";
    // A link to the sample data, so nothing is copied. The databases stay open from SetUp; only
    // the folder that the pages name changes.
    fs::create_directory_symlink(data, hostile);
    sub_Declare.HtmlDir = platform::textFromPath(hostile);
    const std::string folder = orva::escapeHtml("file://" + sub_Declare.HtmlDir);
    const struct {
        const char *key;
        std::map<std::string, std::string> values;
        const char *subfolder;
    } cases[] = {
        {"btBoiteV", {{"VEHICULE", "R21"}, {"MOTEUR", "E7J"}}, "/Images/Boite/"},
        {"btFais", {{"NUMFAIS", "F036"}}, "/Images/Boite/"},
        {"btTabi", {{"SMOD", "R211"}, {"MINE", "*"}, {"PAYS", "FR"}}, "/Images/icons/"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        openKind(c.key, kInputs.at(c.key));
        const std::string page = confirm(c.values);
        ASSERT_FALSE(page.empty());
        EXPECT_EQ(page.find("<img src=x"), std::string::npos);
        // The expected text goes through escapeHtml first and then Encode_Html, which changes the
        // string in place, because that is the form in which the folder stands in the written
        // page.
        std::string carried = folder + c.subfolder;
        sub_Commun::Encode_Html(carried);
        EXPECT_NE(page.find(carried), std::string::npos);
    }
}

TEST_F(SearchTest, PartSearchListsPagesInOrderAroundTheHiddenPageWindow)
{
    // Put there beforehand, so that its absence afterwards shows that the search removes it.
    testsupport::writeFile(work / "tmpRaccourci.HTM", "shortcuts");
    openKind("btNumPR", {"NUMPR"});
    const std::string result = confirm({{"NUMPR", "7703 01"}});
    // The page window is loaded and unloaded but never shown: a Show or Show_Page call would
    // appear in this list.
    EXPECT_EQ(page->calls, (std::vector<std::string>{"Load", "Unload"}));
    EXPECT_FALSE(fs::exists(work / "tmpRaccourci.HTM"));
    std::vector<std::string> codes;
    // The 13 characters after the bracket are the page code: "PG(R211 1 1A0001)" gives "R211 1
    // 1A0001".
    for (auto at = result.find("PG("); at != std::string::npos; at = result.find("PG(", at + 1))
        codes.push_back(result.substr(at + 3, 13));
    // 770301 stands on more pages than the limit allows, so the list is cut at 100.
    ASSERT_EQ(codes.size(), 100u);
    EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end()));
    // The position stands on the last page listed.
    const auto &p = sub_Declare.Position;
    // Puts the parts together in the link's layout, with no blank between the last two: R211, 1,
    // then 1A0 and 001 give "R211 1 1A0001".
    EXPECT_EQ(p.SMOD + " " + p.GRP + " " + p.SGRP + p.RUB, codes.back());
    EXPECT_FALSE(p.CODMOD.empty());
}

// The unloading and the removal of the shortcuts file must also happen when the search ends
// without a single row.
TEST_F(SearchTest, PartNotFoundStillUnloadsThePageWindow)
{
    testsupport::writeFile(work / "tmpRaccourci.HTM", "shortcuts");
    openKind("btNumPR", {"NUMPR"});
    confirm({{"NUMPR", "0000 00"}});
    EXPECT_EQ(page->calls, (std::vector<std::string>{"Load", "Unload"}));
    EXPECT_FALSE(fs::exists(work / "tmpRaccourci.HTM"));
}

TEST_F(SearchTest, PartRowShowsSubModelLabelAndLegend)
{
    openKind("btNumPR", {"NUMPR"});
    const std::string result = confirm({{"NUMPR", "7710 10"}});
    const std::string link = "<a HREF = \"PG(R211 1 1A0001)\"> R211 1 1A0001&nbsp;</a>&nbsp;";
    ASSERT_NE(result.find(link), std::string::npos);
    // The page without label rows has the untitled word as its legend.
    const std::string untitled = "<a HREF = \"PG(R211 1 1A0002)\">";
    // The legend is looked for only if this second page is listed; the word is the SANS_TITRE
    // value given in SetUp.
    if (result.find(untitled) != std::string::npos) {
        EXPECT_NE(result.find("Sans titre&nbsp;"), std::string::npos);
    }
}

// Blanks and quotes are dropped before the form is judged empty, so a box holding only a quote
// between blanks counts as empty.
TEST_F(SearchTest, EmptyHarnessFormDoesNothing)
{
    const struct {
        const char *name;
        const char *numpr;
        const char *numfais;
    } rows[] = {{"Empty", "", ""}, {"Blanks", "   ", " "}, {"OnlyQuotes", "\"'", " ' "}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        openKind("btFais", {"NUMPR", "NUMFAIS"});
        // Taken after openKind, so that loads made by opening the form do not count against the
        // confirmation.
        const auto before = resultLoads().size();
        const std::string last = sub_Declare.LastPage;
        confirm({{"NUMPR", row.numpr}, {"NUMFAIS", row.numfais}});
        EXPECT_EQ(resultLoads().size(), before);
        EXPECT_EQ(sub_Declare.LastPage, last);
        // With no search done the flag must stay clear, or the next load of frame SEARCH would be
        // cancelled for no reason.
        EXPECT_FALSE(form->CancelSearchNav);
        EXPECT_EQ(caption.caption(), "Recherche ORVA");
    }
}

TEST_F(SearchTest, ClosedDatabaseShowsTheTemplatesFirstLineOnly)
{
    // With the database gone, the search ends after writing the first line of its page, and that
    // line is all that confirm returns. The caption must be restored on this way out too.
    sub_Declare.DbAll.reset();
    openKind("btBoiteV", {"VEHICULE", "MOTEUR"});
    const std::string page = confirm({{"VEHICULE", "R21"}, {"MOTEUR", "E7J"}});
    EXPECT_EQ(page, "<html>\r\n");
    EXPECT_EQ(caption.caption(), "Recherche ORVA");
}

// Both searches write the same tmpORVA.HTM, so the absence of F036 shows that the file is replaced
// and not added to. The form is not opened again in between: its button must still work after a
// search.
TEST_F(SearchTest, ConfirmingTwiceReplacesTheResult)
{
    openKind("btFais", {"NUMPR", "NUMFAIS"});
    confirm({{"NUMFAIS", "F036"}});
    const std::string second = confirm({{"NUMFAIS", "F048"}});
    EXPECT_EQ(second.find("F036"), std::string::npos);
    EXPECT_NE(second.find("F048&nbsp;"), std::string::npos);
}

} // namespace
} // namespace searchtest

namespace searchtest {
namespace {

// Values from the data stand in the page as text, and a list reference that
// would leave the list folder gives no link.
TEST_F(SearchTest, ReplacementValuesEscapedAndListNamesChecked)
{
    const fs::path db = work / "ORVA_XX.MDB";
    // FROM and TO are SQL keywords, so the column names are quoted. The first row has a list
    // reference that climbs out of the list folder and a remark full of markup; the second has a
    // quote in an otherwise usable reference.
    testsupport::makeDatabase(
        db, {"CREATE TABLE T_RPL (\"FROM\" TEXT, LISTE TEXT, \"TO\" TEXT, COMMENTAIRE TEXT)",
             "INSERT INTO T_RPL VALUES ('111111', 'LE-../ORVA_ALL', '2222 22', '<b>\"x\" & y</b>')",
             "INSERT INTO T_RPL VALUES ('111111', 'LE-A\"B', '3333 33', '')"});
    // Takes the place of the language database opened in SetUp, so the search sees just these two
    // rows.
    sub_Declare.DbLang = platform::Database::open(db, platform::OpenMode::ExclusiveReadOnly);
    openKind("btRempl", {"NUMPR"});
    const std::string result = confirm({{"NUMPR", "111111"}});
    // Both rows are listed: a refused reference costs the row its link, not its place.
    EXPECT_EQ(countOf(result, "<TR>"), 2);
    EXPECT_NE(result.find("&lt;b&gt;&quot;x&quot; &amp; y&lt;/b&gt;&nbsp;"), std::string::npos) << result;
    // The text ends with the font tag and no anchor tag, which shows that the reference stands
    // there as plain text.
    EXPECT_NE(result.find(">LE-../ORVA_ALL&nbsp;</font>"), std::string::npos);
    EXPECT_EQ(result.find("Listes/.."), std::string::npos);
    // The file name is the reference without its "LE-" and with ".HTM" added, and the anchor is
    // the old part number.
    EXPECT_NE(result.find("/Listes/A&quot;B.HTM#111111\">LE-A&quot;B&nbsp;</a>"), std::string::npos);
}

} // namespace
} // namespace searchtest

namespace searchtest {
namespace {

// The texts of a table row's cells, markup left out.
std::vector<std::string> cellTexts(const std::string &row)
{
    std::vector<std::string> cells;
    for (std::size_t at = row.find("<td"); at != std::string::npos; at = row.find("<td", at + 1)) {
        const std::size_t end = row.find("</td>", at);
        std::string text;
        // Drops everything from an opening to a closing bracket, both included, so a cell with a
        // font tag around 5 gives "5". Entities are not decoded, which is why the expected
        // headings are written with them.
        bool inTag = false;
        for (char c : row.substr(at, end - at))
            if (c == '<' || c == '>')
                inTag = c == '<';
            else if (!inTag)
                text += c;
        cells.push_back(text);
    }
    return cells;
}

// Each result page's headings, one over each cell of its rows.
struct HeadingCase {
    const char *key;
    std::map<std::string, std::string> values;
    std::vector<std::string> headings;
    // An empty piece, as for the third cell of btNumPR, is found in any text, so it claims only
    // that the cell exists.
    std::vector<std::string> firstRow; // a piece of each cell of the first row
};

TEST_F(SearchTest, ResultHeadingsStandOverTheirCells)
{
    const HeadingCase cases[] = {
        {"btNumPR", {{"NUMPR", "770199"}}, {"D&eacute;clinaison", "Planche", "Application"},
         {"Berline", "R211 1 1A0001", ""}},
        {"btPrix", {{"NUMPR", "7700 10"}}, {"R&eacute;f&eacute;rence", "Prix HT", "Prix TTC"},
         {"7700 10", "139.44", "166.77"}},
        {"btRempl", {{"NUMPR", "7710 10"}}, {"Ancienne r&eacute;f.", "Liste", "Nouvelle r&eacute;f.", "Remarque"},
         {"771010", "LE-ABC", "771011", "Remplac"}},
        {"btFais", {{"NUMFAIS", "F036"}}, {"R&eacute;f&eacute;rence", "Faisceau"}, {"77", "F036"}},
        {"btBoiteV", {{"VEHICULE", "R21"}, {"MOTEUR", "E7J"}},
         {"Bo&icirc;te", "Type", "Rapports", "1", "2", "3", "4", "5", "M.AR", "Pont", "Huile"},
         {"JB1", "Manuelle", "5", "3,727", "2,048", "1,393", "1,029", "0,821", "3,545", "4,067", "TRX 80W"}},
    };
    for (const HeadingCase &c : cases) {
        SCOPED_TRACE(c.key);
        openKind(c.key, kInputs.at(c.key));
        const std::string page = confirm(c.values);
        // Letter case tells the rows apart: the heading row is a lower-case tr with a colour, a
        // data row an upper-case TR, and their closing tags differ in the same way.
        const std::size_t head = page.find("<tr bgcolor=");
        const std::size_t row = page.find("<TR>");
        ASSERT_NE(head, std::string::npos);
        ASSERT_NE(row, std::string::npos);
        EXPECT_EQ(cellTexts(page.substr(head, page.find("</tr>", head) - head)), c.headings);
        const std::vector<std::string> cells = cellTexts(page.substr(row, page.find("</TR>", row) - row));
        // The loop indexes both lists, so their sizes must agree first. The failure message uses
        // the same index for the headings, so a case needs as many headings as pieces.
        ASSERT_EQ(cells.size(), c.firstRow.size());
        for (std::size_t i = 0; i < cells.size(); ++i)
            EXPECT_NE(cells[i].find(c.firstRow[i]), std::string::npos) << c.headings[i] << " over " << cells[i];
    }
}

} // namespace
} // namespace searchtest
