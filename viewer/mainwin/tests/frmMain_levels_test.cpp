/*
 * Drives the main window through its navigation levels and checks the toolbar, page, caption and
 * breadcrumb afterwards. A test puts a level and a position into the global sub_Declare, calls the
 * form or a fixture helper, and lets page.drain() finish the page loads before it looks at the
 * fakes. Some changes are made at once and others while a page loads, so the same check can differ
 * before and after the drain. sub_Declare is both input and result, so tests set the fields they
 * depend on first.
 */
#include "frmMain_fixture.h"

#include "sub_Commun_text.h"
#include "sub_Routines_main.h"

namespace mainwintest {
namespace {

// Adds nothing to the fixture; the derived type gives these tests a suite name of their own.
// GoogleTest builds a new object for each test.
class LevelRendering : public MainWindowTest {};

// One digit of the expected text stands for one button, 1 meaning on. From MOD to SMOD the third
// digit falls to 0 and the ninth rises to 1; GRP has both on.
TEST_F(LevelRendering, ToolbarFollowsTheLevel)
{
    struct Case {
        const char *level;
        const char *buttons;
    } cases[] = {
        {"INDEX", "010000000001"}, {"CATALOGS", "010000000001"}, {"ASK_CD", "010000000001"},
        {"ERR_CD", "010000000001"}, {"MOD", "111110000001"},     {"SMOD", "110110001001"},
        {"GRP", "111110001001"},    {"SGRP", "111110001001"},    {"RUB", "111110001001"},
        {"PAGE", "111110001001"},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.level);
        // The buttons all start on, so a 0 in the result proves that Arbo switched that button off
        // and not that an earlier row left it so.
        for (auto &[key, on] : toolbar.on)
            on = true;
        sub_Declare.Position.DiscCode = "PR";
        sub_Declare.Position.Language = "FR";
        sub_Declare.Level = row.level;
        form->Arbo();
        EXPECT_EQ(toolbar.states(), row.buttons);
        page.drain();
    }
}

// With the buttons all on beforehand, twelve ones afterwards show that an empty level touches none
// of them. No page is loaded either.
TEST_F(LevelRendering, LevelWithoutRowOnlyClearsModelLevelAndRefreshesStrip)
{
    for (auto &[key, on] : toolbar.on)
        on = true;
    sub_Declare.ModelLevel = true;
    sub_Declare.Level = "";
    sub_Declare.Breadcrumb = "INDEX / PR / ";
    form->Arbo();
    EXPECT_EQ(toolbar.states(), "111111111111");
    EXPECT_FALSE(sub_Declare.ModelLevel);
    EXPECT_TRUE(page.navigations().empty());
    EXPECT_NE(strip.document().innerHtml.find("INDEX / PR"), std::string::npos);
}

// Until the timer ticks, Loading stays true and the last button alone is on. The tick is run by
// hand, so the test does not wait the 1000 ms.
TEST_F(LevelRendering, FirstScreenAfterTheOneSecondTick)
{
    form->Form_Load();
    EXPECT_TRUE(form->Loading);
    EXPECT_EQ(toolbar.states(), "000000000001");
    EXPECT_EQ(toolbar.placeholders, (std::map<std::string, double>{{"btZoomP", 585}, {"btZoomM", 585}, {"btZoomEch", 585}, {"btRaccourci", 585}, {"btPicage", 585}}));
    EXPECT_EQ(timer.period, std::chrono::milliseconds(1000));
    EXPECT_EQ(window.shows, 1);
    EXPECT_EQ(caption.caption(), orva::Load_Caption());

    // A tick that was not set cannot be called, so the test stops here in that case.
    ASSERT_TRUE(timer.tick);
    timer.tick();
    page.drain();
    EXPECT_TRUE(timer.stopped);
    EXPECT_FALSE(form->Loading);
    EXPECT_EQ(page.documentUrl(), "file://" + local("FR/CATALOGS.HTM"));
    EXPECT_EQ(sub_Declare.Breadcrumb, "INDEX / CATALOGS / ");
    EXPECT_EQ(sub_Declare.NavContext, "CATALOGS");
    EXPECT_EQ(toolbar.states(), "010000000001");
    EXPECT_EQ(strip.document().bgColor, "#00308F");
    EXPECT_EQ(strip.document().text, "#42599C");
}

TEST_F(LevelRendering, CaptionNamesTheEdition)
{
    sub_Routines::Set_Edition(sub_Routines::Edition::XP);
    EXPECT_EQ(orva::Load_Caption(), "Tavelon v3.0.3 (05/04/2002-XP)");
    sub_Routines::Set_Edition(sub_Routines::Edition::VoVU);
    EXPECT_EQ(orva::Load_Caption(), "Tavelon v3.0.3 (05/04/2002-STD)");
    // Puts XP back, as the edition is not set through the form and could reach later tests. A
    // failed EXPECT does not leave the body, so this line runs even then.
    sub_Routines::Set_Edition(sub_Routines::Edition::XP);
}

// The settings language wins: with GB in Lang and DE in the position, the GB page is loaded and
// the position is overwritten with GB.
TEST_F(LevelRendering, CataloguePageIsThatOfTheSettingsLanguage)
{
    sub_Declare.Lang = "GB";
    sub_Declare.Position.Language = "DE";
    render("CATALOGS");
    EXPECT_EQ(sub_Declare.Position.Language, "GB");
    EXPECT_EQ(page.documentUrl(), "file://" + local("GB/CATALOGS.HTM"));
}

TEST_F(LevelRendering, AskPageButtonsRunTheCheckAndCancel)
{
    sub_Declare.Position.DiscCode = "PR";
    sub_Declare.Position.Language = "FR";
    render("ASK_CD");
    EXPECT_EQ(sub_Declare.NavContext, "CATALOGS");
    ASSERT_TRUE(page.hasClickHandler("btnValid"));
    ASSERT_TRUE(page.hasClickHandler("btnCancel"));

    ASSERT_TRUE(page.clickElement("btnValid"));
    page.drain();
    EXPECT_EQ(catalogueOpenings, 1);
    EXPECT_EQ(sub_Declare.Level, "MOD");
    EXPECT_EQ(sub_Declare.NavContext, "MOD");
    EXPECT_TRUE(sub_Declare.ModelLevel);
    EXPECT_EQ(page.documentUrl(), "file://" + data("FR/Main.HTM"));
    EXPECT_EQ(toolbar.states(), "111110000001");
}

// Cancel changes the level but not the breadcrumb: INDEX / PR / stays, although the first screen
// shows the same page under INDEX / CATALOGS / instead.
TEST_F(LevelRendering, CancelOnAskPageShowsCataloguesAndKeepsToolbar)
{
    sub_Declare.Position.DiscCode = "PR";
    sub_Declare.Position.Language = "FR";
    sub_Declare.Breadcrumb = "INDEX / PR / ";
    render("ASK_CD");
    ASSERT_TRUE(page.clickElement("btnCancel"));
    page.drain();
    EXPECT_EQ(page.documentUrl(), "file://" + local("FR/CATALOGS.HTM"));
    EXPECT_EQ(sub_Declare.Level, "CATALOGS");
    EXPECT_EQ(sub_Declare.NavContext, "CATALOGS");
    EXPECT_EQ(sub_Declare.Breadcrumb, "INDEX / PR / ");
    EXPECT_EQ(toolbar.states(), "010000000001");
}

TEST_F(LevelRendering, AskPageWithoutButtonsStopsBeforeTheContext)
{
    for (const char *disc : {"ACC", "NONE"}) {
        SCOPED_TRACE(disc);
        sub_Declare.Position.DiscCode = disc;
        sub_Declare.Position.Language = "FR";
        // Emptied first, so that the check after the throw proves that Arbo was left before it
        // wrote the context.
        sub_Declare.NavContext.clear();
        sub_Declare.Level = "ASK_CD";
        EXPECT_THROW(form->Arbo(), platform::VbError);
        EXPECT_EQ(sub_Declare.NavContext, "");
        EXPECT_FALSE(page.hasClickHandler("btnValid"));
    }
}

// The key navbt3 fills tips[3], and a number without a key gets an empty tip, so there are still
// twelve. ERRMDBVERSION and WAIT are not in the section and take their default words.
TEST_F(LevelRendering, ModelPageTakesTitleTooltipsAndWordDefaults)
{
    testsupport::writeFile(program / "infobulles.ini", "[FR]\r\nnavtitle=Catalogue\r\nnavbt3=Retour\r\n");
    sub_Declare.Position.Language = "FR";
    render("MOD");
    EXPECT_EQ(caption.caption(), "Catalogue");
    EXPECT_EQ(toolbar.tips.size(), 12u);
    EXPECT_EQ(toolbar.tips[3], "Retour");
    EXPECT_EQ(toolbar.tips[1], "");
    // The literal is cut after the first escape because a hex escape swallows the hex digits that
    // follow, and the letter e is one.
    EXPECT_EQ(sub_Declare.ERRMDBVERSION, "Les donn\xE9" "es sont obsol\xE8" "tes");
    EXPECT_EQ(sub_Declare.WAIT, "Travail en cours... Veuillez patienter.");
    EXPECT_EQ(sub_Declare.Breadcrumb, "INDEX / PR / ");
}

// btRetour goes off when Arbo starts the load into the frame droite and comes on again once the
// drain has finished it, BackAllowed being true.
TEST_F(LevelRendering, SubModelFrameLoadTurnsBackOnAgain)
{
    walkTo("SMOD", "INDEX / PR / ");
    sub_Declare.BackAllowed = true;
    page.navigate(data("FR/Main.HTM"));
    page.drain();
    sub_Declare.LastPage = sub_Declare.TempDir + "/tmpSModels.HTM";
    form->Arbo();
    EXPECT_FALSE(toolbar.on["btRetour"]);
    page.drain();
    EXPECT_TRUE(toolbar.on["btRetour"]);
    ASSERT_FALSE(page.navigations().empty());
    EXPECT_EQ(page.navigations().back(),
              (testsupport::FakeNavigation{"file://" + sub_Declare.LastPage, "droite"}));
}

// Level and NavContext go separate ways here. After the failed check they read CATALOGS and
// ERR_CD2; the click on the catalogue link empties Level and sets NavContext to CATALOGS, from
// where the disc link leads to the ask page.
TEST_F(LevelRendering, FailedCheckErrorPageLeadsBackToCatalogues)
{
    sub_Commun::Write_Ini("System", "VerifCD", "O");
    testsupport::ScopedFakeDrives drives;
    sub_Declare.Position.DiscCode = "PR";
    sub_Declare.Position.Language = "FR";
    sub_Declare.BackAllowed = true;
    form->Verif_ORVA();
    page.drain();
    EXPECT_EQ(page.documentUrl(), "file://" + local("FR/ERR_Cd.HTM"));
    EXPECT_EQ(sub_Declare.Level, "CATALOGS");
    EXPECT_EQ(sub_Declare.NavContext, "ERR_CD2");
    EXPECT_TRUE(toolbar.on["btRetour"]);

    click("file://" + local("FR/CATALOGS.HTM"));
    EXPECT_EQ(sub_Declare.Level, "");
    EXPECT_EQ(sub_Declare.NavContext, "CATALOGS");
    click("navigation:CD(FR:PR)");
    EXPECT_EQ(page.documentUrl(), "file://" + askPage);
}

TEST_F(LevelRendering, HiddenPageWindowIsWaitedForUntilUnloaded)
{
    // Showing the page window marks it as open, and the hook below marks it closed during the
    // third wait. Exactly three waits therefore show that the form stops waiting once PageClosed
    // is true.
    pageWindow->onShow = [] { sub_Declare.PageClosed = false; };
    window.onWait = [this] {
        if (window.waits == 3)
            sub_Declare.PageClosed = true;
    };
    walkTo("PAGE", "INDEX / PR / SMOD / GRP / SGRP / RUB / ");
    sub_Declare.WAIT = "Patience";
    form->Arbo();
    EXPECT_EQ(window.waits, 3);
    // The waiting text has been replaced by the end, so it is looked for in the caption's history.
    EXPECT_NE(std::find(caption.history.begin(), caption.history.end(), "Patience"), caption.history.end());
    EXPECT_EQ(caption.caption(), "Tavelon");
    EXPECT_EQ(pointer.shape(), platform::CursorShape::Normal);
    EXPECT_EQ(sub_Declare.Breadcrumb, "INDEX / PR / SMOD / GRP / SGRP / RUB / ");
}

} // namespace
} // namespace mainwintest
