/*
 * Drives the search window through fakes for the browser, toolbar, picture and host, and then
 * checks what those fakes recorded or what page was written to disk. Most tests either paint the
 * form or click a toolbar key, while the list and title tests call the page builders directly and
 * read back the file whose path they return. The position and model level live in the global
 * sub_Declare, so a test sets them before the call that reads them. Browser navigations pile up in
 * one ordered list, which is why tests note its size before acting.
 */
#include "frmSearch_fixture.h"
#include "files.h"

#include "sub_Commun_html.h"
#include "sub_Declare.h"

namespace searchtest {
namespace {

TEST_F(SearchTest, LoadTakesCaptionTooltipsAndHidesButtons)
{
    EXPECT_EQ(caption.caption(), "Recherche ORVA");
    // Key 12 is in use with only twelve tips, so these keys are not zero-based positions. The kind
    // table further down uses the same numbering.
    EXPECT_EQ(toolbar.tips.size(), 12u);
    EXPECT_EQ(toolbar.tips[5], "Faisceaux");
    EXPECT_EQ(toolbar.tips[12], "Quitter");
    for (const char *key : {"btPays", "btGarnis", "btPrint"})
        EXPECT_FALSE(toolbar.visible.at(key)) << key;
    EXPECT_EQ(toolbar.pictures.at("btRempl"), "Rpl");
    EXPECT_EQ(browser.navigations().front().url, "file://" + platform::textFromPath(data) + "/Rech_none.htm");
}

TEST_F(SearchTest, PaintEnablesPartNumberOnlyAtModelLevel)
{
    // True comes first, so the second pass on the same form proves that painting also disables the
    // button again.
    for (const bool modelLevel : {true, false}) {
        SCOPED_TRACE(modelLevel);
        sub_Declare.ModelLevel = modelLevel;
        form->Form_Paint();
        EXPECT_EQ(toolbar.enabled("btNumPR"), modelLevel);
    }
}

TEST_F(SearchTest, PaintShowsTheTrimmedBadgeAndKeepsItForAnEmptyCode)
{
    sub_Declare.HtmlDir_Local = platform::textFromPath(work / "local");
    // The file name holds the code without its blanks: " R21 " has to lead to btR21.BMP. The file
    // must exist before the form is painted.
    testsupport::writeFile(work / "local/Images/vehi/btR21.BMP", "BM");
    sub_Declare.Position.CODMOD = " R21 ";
    form->Form_Paint();
    EXPECT_TRUE(picture.visible);
    sub_Declare.Position.CODMOD.clear();
    form->Form_Paint();
    EXPECT_TRUE(picture.visible);
}

// Quit puts back the position the window was opened on, when it had a group.
TEST_F(SearchTest, QuitRestoresThePositionOfTheOpening)
{
    const struct {
        const char *name;
        const char *grp;
        bool restored;
    } rows[] = {{"WithGroup", "1", true}, {"WithoutGroup", "", false}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        auto &p = sub_Declare.Position;
        p.SMOD = "R211";
        p.GRP = row.grp;
        // The callback plays a whole session while Show is running: paint, move to T300, leave a
        // temporary page behind, quit. With group "1" the model returns to R211; with an empty
        // group it stays T300. The temporary page must be gone in both cases.
        host.onShow = [&] {
            form->Form_Paint();
            p.SMOD = "T300";
            testsupport::writeFile(work / "tmpORVA.HTM", "x");
            form->tbMenu_ButtonClick("btQuit");
        };
        form->Show();
        EXPECT_EQ(p.SMOD, row.restored ? "R211" : "T300");
        EXPECT_FALSE(fs::exists(work / "tmpORVA.HTM"));
        EXPECT_FALSE(form->Loaded());
        EXPECT_FALSE(host.visible());
    }
    EXPECT_EQ(host.closes, 2);
}

TEST_F(SearchTest, EveryToolbarClickBlanksTheBrowserAndCopiesTheFrameset)
{
    for (const char *key : {"btPays", "btAbr", "btLexIcon"}) {
        SCOPED_TRACE(key);
        // Removing the copy left by the previous key makes the later existence check prove that
        // this click wrote it.
        fs::remove(work / "Recherche.htm");
        // The old size is also the index of the first navigation the click causes. The ASSERT
        // below stops the test before that index could run past the end.
        const auto before = browser.navigations().size();
        form->tbMenu_ButtonClick(key);
        ASSERT_GT(browser.navigations().size(), before);
        EXPECT_EQ(browser.navigations()[before].url, "about:blank");
        EXPECT_TRUE(fs::exists(work / "Recherche.htm"));
    }
    // This relies on btLexIcon being the last key in the loop.
    EXPECT_EQ(browser.navigations().back().url, "file://" + platform::textFromPath(data) + "/FR/Lexicon.htm");
}

// One row per search button. The pictures field is the prefix of two files, so "Fais" stands for
// Fais_1.jpg and Fais_2.jpg; form is a name inside the FR folder, and tooltip is a key into the
// toolbar tips.
struct KindCase {
    const char *key;
    const char *pictures;
    const char *form;
    std::string emptyPage; // from the data folder
    int tooltip;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// KindCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const KindCase &row, std::ostream *out)
{
    *out << row.key;
}

// The TABI empty page sits directly in the data folder, so emptyPage carries its own subfolder.
// The last two rows share the pictures of btRempl.
const KindCase kKinds[] = {
    {"btFais", "Fais", "rech_Fais.HTM", "FR/res_Fais_none.HTM", 5},
    {"btTabi", "Tabi", "rech_TABI.HTM", "res_TABI_none.HTM", 6},
    {"btBoiteV", "BoiteV", "rech_BoiteV.HTM", "FR/res_BoiteV_none.HTM", 7},
    {"btRempl", "Rempl", "rech_Rempl.HTM", "FR/res_Rempl_none.HTM", 8},
    {"btNumPR", "Rempl", "rech_NumPR.HTM", "FR/res_NumPR_none.HTM", 9},
    {"btPrix", "Rempl", "rech_Prix.HTM", "FR/res_Prix_none.HTM", 10},
};

class Kinds : public SearchTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(Kinds, FormShownAndButtonBound)
{
    const KindCase &row = GetParam();
    const auto before = browser.navigations().size();
    openKind(row.key, {});
    EXPECT_TRUE(fs::exists(work / (std::string(row.pictures) + "_1.jpg")));
    EXPECT_TRUE(fs::exists(work / (std::string(row.pictures) + "_2.jpg")));
    // Navigations without a frame name, such as the blanking one, are left out, so the comparison
    // covers just the order inside the frames: raw form, empty result, then the filled-in form
    // replacing the raw one.
    std::vector<testsupport::FakeNavigation> frames;
    for (auto i = before; i < browser.navigations().size(); ++i)
        if (!browser.navigations()[i].frameName.empty())
            frames.push_back(browser.navigations()[i]);
    const std::vector<testsupport::FakeNavigation> expected = {
        {"file://" + platform::textFromPath(data) + "/FR/" + row.form, "SEARCH"},
        {"file://" + platform::textFromPath(data / row.emptyPage), "RESULT"},
        {"file://" + platform::textFromPath(work) + "/tmpORVA.HTM", "SEARCH"},
    };
    EXPECT_EQ(frames, expected);
    EXPECT_TRUE(browser.hasClickHandler("btnValid", "SEARCH"));
    // The form's title is the tooltip of the button clicked.
    EXPECT_EQ(form->PageTitle, toolbar.tips.at(row.tooltip));
    const std::string page = testsupport::readFile(work / "tmpORVA.HTM");
    EXPECT_EQ(page.find("%TITRE%"), std::string::npos);
    // A copy is needed because Encode_Html rewrites its argument in place.
    std::string title = form->PageTitle;
    sub_Commun::Encode_Html(title);
    EXPECT_NE(page.find("<b>" + title + "</b>"), std::string::npos) << title;
}

// The key becomes part of the test name, so keys must be unique and contain only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Toolbar, Kinds, ::testing::ValuesIn(kKinds),
                         [](const auto &info) { return std::string(info.param.key); });

TEST_F(SearchTest, FormWithoutButtonRunsNoSearch)
{
    // This page has a NUMPR field but no btnValid, so there is nothing to click and clickElement
    // must return false. It has to be defined before the toolbar click that loads it.
    testsupport::FakeDocument formPage;
    formPage.values["NUMPR"] = "";
    browser.definePage(platform::textFromPath(work) + "/tmpORVA.HTM", formPage);
    form->tbMenu_ButtonClick("btPrix");
    browser.drain();
    EXPECT_FALSE(browser.clickElement("btnValid", "SEARCH"));
}

TEST_F(SearchTest, GearboxFormListsModelsDroppingOnlyNeighbouringRepeats)
{
    form->PageTitle = "Bo\xEEtes";
    const std::string page = testsupport::readFile(platform::pathFromText(form->Prepare_Rech_BoiteV(platform::textFromPath(data) + "/FR/rech_BoiteV.HTM")));
    // R21 appears twice because M45 stands between the two. T30 and T3 are neighbours with the
    // same label and both stay, so the label alone does not make a repeat. An empty code is still
    // listed.
    const std::string expected = "<OPTION value = \"R21\">RIVANE</OPTION>\r\n"
                                 "<OPTION value = \"M45\">MISTRAL</OPTION>\r\n"
                                 "<OPTION value = \"R21\">RIVANE</OPTION>\r\n"
                                 "<OPTION value = \"C08\">COBALT</OPTION>\r\n"
                                 "<OPTION value = \"T30\">TAMARIS</OPTION>\r\n"
                                 "<OPTION value = \"T3\">TAMARIS</OPTION>\r\n"
                                 "<OPTION value = \"\">SANS</OPTION>\r\n";
    EXPECT_NE(page.find(expected + "</select>"), std::string::npos) << page;
    EXPECT_NE(page.find("<b>Bo&icirc;tes</b>"), std::string::npos);
    std::string picture = "src=\"file://" + platform::textFromPath(data) + "/Images/Boite/boite.gif\"";
    sub_Commun::Encode_Html(picture); // the template line passes Encode_Html with the folder in it
    EXPECT_NE(page.find(picture), std::string::npos);
}

TEST_F(SearchTest, TabiFormListsSubModelsAndEachCountryOnce)
{
    const std::string page = testsupport::readFile(platform::pathFromText(form->Prepare_Rech_TABI(platform::textFromPath(data) + "/FR/rech_TABI.HTM")));
    const std::string countries = "<OPTION value = \"*\">*</OPTION>\r\n"
                                  "<OPTION value = \"FR\">FR</OPTION>\r\n"
                                  "<OPTION value = \"BE\">BE</OPTION>\r\n"
                                  "<OPTION value = \"CH\">CH</OPTION>\r\n"
                                  "<OPTION value = \"DE\">DE</OPTION>\r\n"
                                  "<OPTION value = \"AT\">AT</OPTION>\r\n"
                                  "<OPTION value = \"ES\">ES</OPTION>\r\n"
                                  "<OPTION value = \"PT\">PT</OPTION>\r\n"
                                  "<OPTION value = \"IT\">IT</OPTION>\r\n</select>";
    EXPECT_NE(page.find(countries), std::string::npos) << page;
    // A sub-model without a T_SMOD row is labelled with its vehicle.
    EXPECT_NE(page.find("<OPTION value = \"Z999\">Z999&nbsp;-&nbsp;ZORBA</OPTION>"), std::string::npos);
    EXPECT_NE(page.find("<OPTION value = \"T300\">T300&nbsp;-&nbsp;"), std::string::npos);
    // The "*" entry heads the list but is not counted: eight codes follow it.
    EXPECT_EQ(form->PaysCount, 8);
}

TEST_F(SearchTest, CountryCodesSplitAtDashes)
{
    // In the first row "-BE-FR-" adds nothing, since both codes are already known, and first-seen
    // order is kept. Empty pieces between dashes are skipped, and codes differing only in case
    // count as two.
    const struct {
        const char *name;
        std::vector<std::string> values;
        std::vector<std::string> codes;
    } rows[] = {
        {"Dashes", {"-FR-BE-", "-BE-FR-"}, {"FR", "BE"}},
        {"EmptyPieces", {"--", "-IT--ES-"}, {"IT", "ES"}},
        {"CaseKept", {"-fr-FR-"}, {"fr", "FR"}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // Add_Pays_Codes appends to what earlier calls collected, so the count must go back to
        // zero for each row.
        form->PaysCount = 0;
        for (const std::string &v : row.values)
            form->Add_Pays_Codes(v);
        ASSERT_EQ(form->PaysCount, row.codes.size());
        for (std::size_t i = 0; i < row.codes.size(); ++i)
            EXPECT_EQ(form->PaysCodes[i], row.codes[i]);
    }
}

TEST_F(SearchTest, CountryCodesStopAt255)
{
    form->PaysCount = 0;
    // The codes C0 to C299 are all distinct, so only the limit can stop the list. C254 fills the
    // last slot used, and C255 onwards are dropped with slot 255 left empty.
    for (int i = 0; i < 300; ++i)
        form->Add_Pays_Codes("-C" + std::to_string(i) + "-");
    EXPECT_EQ(form->PaysCount, 255);
    EXPECT_EQ(form->PaysCodes[254], "C254");
    EXPECT_TRUE(form->PaysCodes[255].empty());
}

TEST_F(SearchTest, FormTitleIsEscaped)
{
    // The literal is split because "c" and "e" are hex digits and would otherwise be read as part
    // of the \xE8 escape.
    form->PageTitle = "Pi\xE8" "ces <\"&>";
    const std::string page = testsupport::readFile(platform::pathFromText(form->Prepare_Rech(platform::textFromPath(data) + "/FR/rech_Prix.HTM")));
    EXPECT_NE(page.find("<b>Pi&egrave;ces &lt;&quot;&amp;&gt;</b>"), std::string::npos) << page;
}

TEST_F(SearchTest, MissingTemplateGivesOneEmptyLine)
{
    // A template that cannot be found still yields a readable page, holding just a line end.
    EXPECT_EQ(testsupport::readFile(platform::pathFromText(form->Prepare_Rech(platform::textFromPath(data) + "/FR/none.HTM"))), "\r\n");
}

} // namespace
} // namespace searchtest
