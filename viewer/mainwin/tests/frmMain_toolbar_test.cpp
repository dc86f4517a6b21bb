/*
 * Sends button keys to tbMenu_ButtonClick and checks the level, position, page and visibility that
 * result; the about page is reached through picVehi_DblClick instead. Tests prepare sub_Declare
 * and the fake page first, since the effect of a button depends on the current level, disc and
 * language. Where the outcome depends on a finished load, page.drain() comes before the checks;
 * tests that look at the list of navigations or at a written page file do without it.
 */
#include "frmMain_fixture.h"
#include "browser.h"
#include "sub_Commun_html.h"

namespace mainwintest {
namespace {

class ToolbarCommands : public MainWindowTest {};

// Breadcrumb and lstArbo are two forms of one path: INDEX / PR / SMOD / gives the items PR and
// SMOD, without INDEX. RUB and PAGE share a breadcrumb, and Back takes both to SGRP.
TEST_F(ToolbarCommands, BackOnTheCatalogueGoesUpOneLevel)
{
    struct Case {
        const char *level;
        const char *breadcrumb;
        const char *levelAfter;
        const char *breadcrumbAfter;
        std::vector<std::string> itemsAfter;
    } cases[] = {
        {"MOD", "INDEX / PR / ", "CATALOGS", "INDEX / CATALOGS / ", {"CATALOGS"}},
        {"SMOD", "INDEX / PR / SMOD / ", "MOD", "INDEX / PR / ", {"PR"}},
        {"GRP", "INDEX / PR / SMOD / GRP / ", "SMOD", "INDEX / PR / SMOD / ", {"PR", "SMOD"}},
        {"SGRP", "INDEX / PR / SMOD / GRP / SGRP / ", "GRP", "INDEX / PR / SMOD / GRP / ", {"PR", "SMOD", "GRP"}},
        {"RUB", "INDEX / PR / SMOD / GRP / SGRP / RUB / ", "SGRP", "INDEX / PR / SMOD / GRP / SGRP / ",
         {"PR", "SMOD", "GRP", "SGRP"}},
        {"PAGE", "INDEX / PR / SMOD / GRP / SGRP / RUB / ", "SGRP", "INDEX / PR / SMOD / GRP / SGRP / ",
         {"PR", "SMOD", "GRP", "SGRP"}},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.level);
        // Starts each row from the loaded frameset page, so that the page left by the row before
        // has no part in the result.
        page.navigate(data("FR/Main.HTM"));
        page.drain();
        walkTo(row.level, row.breadcrumb);
        // Made visible beforehand so that the check in the SMOD row, the step back to MOD, proves
        // that the press hid it.
        picture.visible = true;
        form->tbMenu_ButtonClick("btRetour");
        page.drain();
        EXPECT_EQ(sub_Declare.Level, row.levelAfter);
        EXPECT_EQ(sub_Declare.Breadcrumb, row.breadcrumbAfter);
        EXPECT_EQ(form->lstArbo, row.itemsAfter);
        if (std::string(row.level) == "SMOD") {
            EXPECT_FALSE(picture.visible);
            EXPECT_EQ(sub_Declare.NavContext, "MOD");
            EXPECT_EQ(page.documentUrl(), "file://" + data("FR/Main.HTM"));
        }
    }
}

// Two pages are visited, so one Back lands on the first. If that is the disc's start page, Back
// stays allowed; if it is the page from before the disc, Back is turned off and the ask page of
// the disc is shown.
TEST_F(ToolbarCommands, BackOnAnotherDiscWalksItsHistory)
{
    struct Case {
        const char *name;
        bool backToStart;
    } cases[] = {{"ReachesStartPage", true}, {"LeavesStartPage", false}};
    // The ask page is given both buttons because without them Arbo raises an error before it sets
    // NavContext, which is checked below.
    testsupport::FakeDocument ask;
    ask.values = {{"btnValid", ""}, {"btnCancel", ""}};
    page.definePage(local("FR/Ask_TRUVA.HTM"), ask);
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        sub_Declare.Position.DiscCode = "ACC";
        sub_Declare.Position.Language = "FR";
        sub_Declare.Position.StartPage = sub_Declare.CDPath + "/index.html";
        sub_Declare.Level = "ASK_CD";
        sub_Declare.NavContext.clear();
        sub_Declare.BackAllowed = true;
        toolbar.on["btRetour"] = true;
        page.navigate(row.backToStart ? sub_Declare.Position.StartPage : askPage);
        page.navigate(sub_Declare.CDPath + "/page2.html");
        page.drain();
        form->tbMenu_ButtonClick("btRetour");
        page.drain();
        EXPECT_EQ(sub_Declare.BackAllowed, row.backToStart);
        EXPECT_EQ(toolbar.on["btRetour"], row.backToStart);
        if (!row.backToStart) {
            EXPECT_EQ(page.documentUrl(), "file://" + local("FR/Ask_TRUVA.HTM"));
            EXPECT_EQ(sub_Declare.NavContext, "CATALOGS");
        }
    }
}

// The position is compared as a whole, so the fields that must survive a press are checked along
// with those it empties.
TEST_F(ToolbarCommands, HomeAndModelsClearThePositionBelowTheirLevel)
{
    orva::NavPosition full{"PR", "GB", "AB12", "AB1201", "INDEX", "35", "35A.2", "2", "s2", "35A001", "/l", "/s"};
    sub_Declare.Lang = "FR";

    sub_Declare.Position = full;
    form->tbMenu_ButtonClick("btHome");
    page.drain();
    orva::NavPosition home = full;
    home.DiscCode = home.CODMOD = home.SMOD = home.Spare1 = home.GRP = home.SGRP = home.RUB = "";
    // The language is emptied as well, yet the FR page is loaded, because Home takes it from Lang.
    home.Language = "";
    EXPECT_EQ(sub_Declare.Position, home);
    EXPECT_EQ(sub_Declare.NavContext, "CATALOGS");
    EXPECT_EQ(page.documentUrl(), "file://" + local("FR/CATALOGS.HTM"));
    EXPECT_FALSE(picture.visible);

    // A fresh copy is needed, since Home has emptied fields that this press must keep. btCars
    // leaves DiscCode and Language alone, and its page follows the position's GB, not the FR of
    // Lang.
    sub_Declare.Position = full;
    form->tbMenu_ButtonClick("btCars");
    page.drain();
    orva::NavPosition models = full;
    models.CODMOD = models.SMOD = models.Spare1 = models.GRP = models.SGRP = models.RUB = "";
    EXPECT_EQ(sub_Declare.Position, models);
    EXPECT_EQ(sub_Declare.Level, "MOD");
    EXPECT_EQ(sub_Declare.Breadcrumb, "INDEX / PR / ");
    EXPECT_EQ(page.documentUrl(), "file://" + data("GB/Main.HTM"));
}

TEST_F(ToolbarCommands, SearchHidesBrowsersAndToolbarWhileItIsShown)
{
    bool hiddenDuring = false;
    // Runs while the search window is shown, as the hidden state is over when the click returns.
    // hiddenDuring starts as false, so a hook that is not called fails the test too.
    searchWindow->onShow = [&] { hiddenDuring = !window.browsersVisible && !toolbar.whole; };
    sub_Declare.WAIT = "Patience";
    form->tbMenu_ButtonClick("btSearch");
    EXPECT_EQ(searchWindow->shows, 1);
    EXPECT_TRUE(hiddenDuring);
    EXPECT_TRUE(window.browsersVisible);
    EXPECT_TRUE(toolbar.whole);
    EXPECT_EQ(caption.caption(), "Tavelon");
    EXPECT_TRUE(page.navigations().empty());
}

// The same press is made on one form before and after the file exists, so an absence found the
// first time must not be remembered.
TEST_F(ToolbarCommands, HelpShowsItsPageOnlyWhenPresent)
{
    sub_Declare.Position.Language = "FR";
    form->tbMenu_ButtonClick("btHLP");
    EXPECT_TRUE(page.navigations().empty());
    testsupport::writeFile(platform::pathFromText(data("FR/Help/Help.htm")), "<html></html>");
    form->tbMenu_ButtonClick("btHLP");
    EXPECT_EQ(lastUrl(), "file://" + data("FR/Help/Help.htm"));
    EXPECT_EQ(strip.navigations().back().url, "about:blank");
}

// The help page stands in the frameset's place: Back brings the frameset
// back before it loads the level's page into its frame.
TEST_F(ToolbarCommands, BackFromTheHelpPageShowsTheLevelInTheFrameset)
{
    testsupport::writeFile(platform::pathFromText(data("FR/Help/Help.htm")), "<html></html>");
    page.navigate(data("FR/Main.HTM"));
    page.drain();
    walkTo("RUB", "INDEX / PR / SMOD / GRP / SGRP / RUB / ");
    form->tbMenu_ButtonClick("btHLP");
    page.drain();
    ASSERT_EQ(page.documentUrl(), "file://" + data("FR/Help/Help.htm"));
    // Counted before the press, so that the ASSERT_GT below proves the last navigation was made by
    // Back and not by the help button.
    const std::size_t before = page.navigations().size();
    form->tbMenu_ButtonClick("btRetour");
    page.drain();
    EXPECT_EQ(sub_Declare.Level, "SGRP");
    EXPECT_EQ(page.documentUrl(), "file://" + data("FR/Main.HTM"));
    ASSERT_GT(page.navigations().size(), before);
    EXPECT_EQ(page.navigations().back().frameName, "droite");
    EXPECT_EQ(page.navigations().back().url, platform::urlForPath(sub_Declare.LastPage));
}

TEST_F(ToolbarCommands, PlaceholdersDoNothing)
{
    for (const char *key : {"btZoomP", "btZoomM", "btZoomEch", "btRaccourci", "btPicage"}) {
        SCOPED_TRACE(key);
        // A copy and not a reference, or the comparison of the levels would hold whatever the
        // press did.
        const orva::Declare before = sub_Declare;
        form->tbMenu_ButtonClick(key);
        EXPECT_TRUE(page.navigations().empty());
        EXPECT_EQ(sub_Declare.Level, before.Level);
    }
}

// Without a language the second frame comes from the FR folder, while the first stays in the data
// folder itself. The byte E9 in the template must leave as the eacute entity.
TEST_F(ToolbarCommands, AboutPageWithoutLanguageTakesFrenchSecondPart)
{
    testsupport::writeFile(platform::pathFromText(data("About.htm")),
                           "<frame src=\"About1.htm\">\r\n<frame src=\"About2.htm\">\r\n<p>\xE9t\xE9</p>\r\n");
    sub_Declare.Position.Language = "";
    form->picVehi_DblClick();
    const std::string written = testsupport::readFile(platform::pathFromText(sub_Declare.TempDir) / "tmpORVA.HTM");
    // The page's lines pass Encode_Html with the folder in them.
    for (const char *frame : {"About1.htm", "FR/About2.htm"}) {
        std::string src = "src=\"" + platform::pageFileUrl(data(frame)) + "\"";
        sub_Commun::Encode_Html(src);
        EXPECT_NE(written.find(src), std::string::npos) << frame;
    }
    EXPECT_NE(written.find("&eacute;t&eacute;"), std::string::npos);
    EXPECT_EQ(sub_Declare.LastPage, sub_Declare.TempDir + "/tmpORVA.HTM");
    EXPECT_EQ(lastUrl(), "file://" + sub_Declare.LastPage);
}

TEST_F(ToolbarCommands, AboutPageCarriesTheDataFolderEscaped)
{
    // The quote in this folder name would end the src attribute, and the rest would become an
    // element of its own, if the name reached the page unchanged.
    sub_Declare.HtmlDir += "/dq\"><img src=x onerror=alert(1)>";
    testsupport::writeFile(platform::pathFromText(data("About.htm")),
                           "<frame src=\"About1.htm\">\r\n<frame src=\"About2.htm\">\r\n");
    sub_Declare.Position.Language = "GB";
    form->picVehi_DblClick();
    const std::string written = testsupport::readFile(platform::pathFromText(sub_Declare.TempDir) / "tmpORVA.HTM");
    // An empty text would pass the search for the image element below, so it is ruled out first.
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written.find("<img"), std::string::npos) << written;
    // The page's lines pass Encode_Html with the folder in them.
    for (const char *frame : {"/About1.htm", "/GB/About2.htm"}) {
        // The order counts: the URL is escaped first, and Encode_Html then works on the finished
        // attribute, as it does on the page's lines.
        std::string src = "src=\"" + orva::escapeHtml(platform::pageFileUrl(sub_Declare.HtmlDir + frame)) + "\"";
        sub_Commun::Encode_Html(src);
        EXPECT_NE(written.find(src), std::string::npos) << frame;
    }
}

} // namespace
} // namespace mainwintest
