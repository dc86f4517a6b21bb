/*
 * Feeds navigation events to the main window's handler and checks what it does to the shared state
 * in sub_Declare. Most tests set up that state, call WebBrowser1_BeforeNavigate2 with a hand-made
 * event, and read the cancel flag, level, context or position at once. Work that the handler puts
 * off runs when page.drain() is called, so checks before and after that call tell immediate
 * effects from deferred ones. Two tests go through Cancel_CD and click instead, to tell the
 * program's own loads from the user's.
 */
#include "frmMain_fixture.h"
#include "files.h"

#include "sub_Commun_ini.h"

namespace mainwintest {
namespace {

using Field = std::string orva::NavPosition::*;

// One event and its outcome: context and url go in, and the other values are what must hold
// afterwards. The field member picks one member of the position to compare with fieldValue; a row
// that leaves it null checks no position member.
struct NavCase {
    const char *name;
    const char *context;
    const char *url;
    bool cancel;
    bool arbo; // the next level is rendered
    const char *level;
    const char *contextAfter;
    Field field = nullptr;
    const char *fieldValue = "";
};

// The rows start with disc and model code OLD, language FR and level START, so START or OLD in an
// expected column means that the handler left that value alone. For example, CD() empties the disc
// and is not cancelled, whereas CD( without its closing bracket keeps OLD and goes on to ASK_CD. A
// model argument ends at its first blank: "AB12 Berline" gives AB12, and a leading blank gives an
// empty code.
const NavCase kNavCases[] = {
    {"LanguageWithDatabase", "INDEX", "navigation:LANGUAGE(GB)", true, true, "CATALOGS", "",
     &orva::NavPosition::LangDir, "DATA/GB"},
    {"LanguageWithoutDatabase", "INDEX", "navigation:LANGUAGE(IT)", true, false, "START", "INDEX",
     &orva::NavPosition::Language, "IT"},
    {"LanguageLeavingFolder", "INDEX", "navigation:LANGUAGE(..)", true, false, "START", "INDEX"},
    {"LanguagePageNoLink", "INDEX", "file:///x/INDEX.HTM", false, false, "START", "INDEX",
     &orva::NavPosition::Language, ""},
    {"DiscWithLanguage", "CATALOGS", "navigation:CD(GB:PR)", true, true, "ASK_CD", "",
     &orva::NavPosition::DiscCode, "PR"},
    {"DiscWithoutLanguage", "CATALOGS", "navigation:CD(ACC)", true, true, "ASK_CD", "",
     &orva::NavPosition::Language, "FR"},
    {"DiscEmpty", "CATALOGS", "navigation:CD()", false, false, "START", "CATALOGS",
     &orva::NavPosition::DiscCode, ""},
    {"DiscLinkCutShortKeepsDisc", "CATALOGS", "navigation:CD(", true, true, "ASK_CD", "",
     &orva::NavPosition::DiscCode, "OLD"},
    {"CataloguePageNoLink", "CATALOGS", "file:///x/CATALOGS.HTM", false, false, "START", "CATALOGS",
     &orva::NavPosition::DiscCode, ""},
    {"ErrorPageOwnLoad", "ERR_CD", "file:///x/ERR_Cd.HTM", false, false, "CATALOGS", "ERR_CD2"},
    {"ErrorPageLeft", "ERR_CD2", "file:///x/CATALOGS.HTM", false, false, "", "CATALOGS"},
    {"ModelCodeAndLabel", "MOD", "navigation:MODEL(AB12 Berline)", true, true, "SMOD", "MOD",
     &orva::NavPosition::CODMOD, "AB12"},
    {"ModelLeadingBlank", "MOD", "navigation:MODEL( AB12)", false, false, "START", "MOD",
     &orva::NavPosition::CODMOD, ""},
    {"SubModel", "MOD", "navigation:CATALOG(AB1201)", true, true, "GRP", "MOD", &orva::NavPosition::SMOD,
     "AB1201"},
    {"Group", "MOD", "navigation:GROUP(35)", true, true, "SGRP", "MOD", &orva::NavPosition::GRP, "35"},
    {"SubGroupWholeArgument", "MOD", "navigation:SGROUP(35A.2)", true, true, "RUB", "MOD",
     &orva::NavPosition::SGRP, "35A.2"},
    {"Rubrique", "MOD", "navigation:RUBRIQUE(35A001)", true, true, "PAGE", "MOD", &orva::NavPosition::RUB,
     "35A001"},
    {"LanguageFromModelPage", "MOD", "navigation:LANGUAGE()", true, true, "INDEX", "MOD"},
    {"DiscLinkOnModelPage", "MOD", "navigation:CD(FR:PR)", false, false, "START", "MOD"},
    {"SubGroup1OnModelPage", "MOD", "navigation:SGROUP1(1)", false, false, "START", "MOD"},
    {"PrOnModelPage", "MOD", "navigation:PR(1)", false, false, "START", "MOD"},
    {"SmallLetterKeyword", "MOD", "navigation:model(AB12)", false, false, "START", "MOD",
     &orva::NavPosition::CODMOD, "OLD"},
    {"FrameLoad", "MOD", "file:///tmp/tmpSModels.HTM", false, false, "START", "MOD"},
    {"ContextCat", "CAT", "navigation:MODEL(AB12)", false, false, "START", "CAT"},
    {"ContextEmpty", "", "navigation:CD(FR:PR)", false, false, "START", ""},
};

class NavigationTable : public MainWindowTest {};

TEST_F(NavigationTable, EachContextReadsItsLinks)
{
    // An empty file is enough to make GB count as a language with a database. None is written for
    // IT, which is why the first two rows end differently.
    testsupport::writeFile(platform::pathFromText(data("GB/ORVA_GB.MDB")), "");
    for (const NavCase &row : kNavCases) {
        SCOPED_TRACE(row.name);
        // The context is emptied before the reset load, so that this load is not read as a choice
        // made in the previous row's context. The row's own values are set after the drain, where
        // the load can no longer change them.
        sub_Declare.NavContext.clear();
        page.navigate(data("FR/Main.HTM"));
        page.drain();
        orva::NavPosition position;
        position.DiscCode = "OLD";
        position.Language = "FR";
        position.CODMOD = "OLD";
        sub_Declare.Position = position;
        sub_Declare.Lang = "FR";
        sub_Declare.Level = "START";
        sub_Declare.NavContext = row.context;
        ui.messageBox.shown.clear();

        platform::BeforeNavigate event{row.url, {}, true, false};
        form->WebBrowser1_BeforeNavigate2(event);
        EXPECT_EQ(event.cancel, row.cancel);
        EXPECT_EQ(sub_Declare.Level, row.level);
        EXPECT_EQ(sub_Declare.NavContext, row.contextAfter);
        if (row.field) {
            std::string expected = row.fieldValue;
            // The language folder depends on the root of the test, so the table holds only the
            // part below the disc folder: DATA/GB is compared as root/disc/DATA/GB.
            if (row.field == &orva::NavPosition::LangDir)
                expected = platform::textFromPath(root / "disc" / expected);
            EXPECT_EQ(sub_Declare.Position.*row.field, expected);
        }
        // Both counts are taken after the handler has returned, so only a load or a page window
        // that comes with the drain can satisfy arbo. The window count is needed for the Rubrique
        // row, whose next level opens in the page window.
        const std::size_t loads = page.navigations().size();
        const int pageShows = pageWindow->shows;
        page.drain();
        EXPECT_EQ(page.navigations().size() > loads || pageWindow->shows > pageShows, row.arbo);
    }
}

// The message box must not open inside the event: none is shown when the handler returns, and
// exactly one after the drain.
TEST_F(NavigationTable, MissingLanguageIsReportedOnceAfterTheCallback)
{
    sub_Declare.NavContext = "INDEX";
    platform::BeforeNavigate event{"navigation:LANGUAGE(IT)", {}, true, false};
    form->WebBrowser1_BeforeNavigate2(event);
    EXPECT_TRUE(ui.messageBox.shown.empty());
    page.drain();
    ASSERT_EQ(ui.messageBox.shown.size(), 1u);
    EXPECT_EQ(ui.messageBox.shown[0].text, "LANGUE NON DISPONIBLE SUR CE CD...");
    EXPECT_EQ(ui.messageBox.shown[0].icon, platform::MessageIcon::Exclamation);
    EXPECT_EQ(ui.messageBox.shown[0].title, "Tavelon");
}

// Lang decides whether the ini entry is written, while the position's language follows a known
// language either way. With Lang FR, GB:PR writes GB; with Lang GB the same link writes nothing
// but still turns the position from FR to GB. XX changes neither, yet the disc PR is taken in all
// three cases.
TEST_F(NavigationTable, DiscLanguageIsStoredOnlyWhenItChanges)
{
    struct Case {
        const char *link;
        const char *langBefore;
        const char *iniAfter;
        const char *language;
    } cases[] = {
        {"navigation:CD(GB:PR)", "FR", "GB", "GB"},
        {"navigation:CD(GB:PR)", "GB", "", "GB"},
        // A code that is no language of the series is never stored.
        {"navigation:CD(XX:PR)", "FR", "", "FR"},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.link + std::string(" ") + row.langBefore);
        // Emptied in each round, so that a value read below can only come from this round's event.
        sub_Commun::Write_Ini("System", "Lang", "");
        sub_Declare.Lang = row.langBefore;
        sub_Declare.Position.Language = "FR";
        sub_Declare.NavContext = "CATALOGS";
        platform::BeforeNavigate event{row.link, {}, true, false};
        form->WebBrowser1_BeforeNavigate2(event);
        EXPECT_EQ(sub_Commun::Read_Ini("System", "Lang"), row.iniAfter);
        EXPECT_EQ(sub_Declare.Position.Language, row.language);
        EXPECT_EQ(sub_Declare.Position.DiscCode, "PR");
        EXPECT_EQ(sub_Declare.Breadcrumb, "INDEX / PR / ");
        // Runs what this round put off before the next round sets up its state.
        page.drain();
    }
}

// While Loading is set, even a complete disc link in the right context has no effect: ACC is not
// taken, the event is not cancelled, and the back button stays off although BackAllowed is true.
TEST_F(NavigationTable, BeforeFirstTickEverythingPassesUntouched)
{
    form->Loading = true;
    sub_Declare.NavContext = "CATALOGS";
    sub_Declare.Position.DiscCode = "PR";
    sub_Declare.BackAllowed = true;
    platform::BeforeNavigate event{"navigation:CD(FR:ACC)", {}, true, false};
    form->WebBrowser1_BeforeNavigate2(event);
    EXPECT_FALSE(event.cancel);
    EXPECT_EQ(sub_Declare.Position.DiscCode, "PR");
    EXPECT_FALSE(toolbar.on["btRetour"]);
}

TEST_F(NavigationTable, BackButtonFollowsBackAllowedUnlessDiscIsOrva)
{
    for (const char *disc : {"PR", "ORVA", ""}) {
        SCOPED_TRACE(disc);
        sub_Declare.Position.DiscCode = disc;
        sub_Declare.BackAllowed = true;
        // Switched off first, so that the button found on below was switched on by this event.
        toolbar.on["btRetour"] = false;
        platform::BeforeNavigate event{"file:///x/page.htm", {}, true, false};
        form->WebBrowser1_BeforeNavigate2(event);
        EXPECT_EQ(toolbar.on["btRetour"], std::string(disc) != "ORVA");
    }
}

// The engine reports the program's own load after the call returned: it must
// pass as the program's, while the user's clicks are still read.
TEST_F(NavigationTable, OwnLoadPassesAfterTheCallUserClickDoesNot)
{
    sub_Declare.Position.DiscCode = "PR";
    sub_Declare.Position.Language = "FR";
    sub_Declare.NavContext = "CATALOGS";
    // A plain file address in the CATALOGS context empties the disc when it comes from the user.
    // PR still being there shows that this load was recognised as the program's own.
    form->Cancel_CD();
    EXPECT_EQ(sub_Declare.Position.DiscCode, "PR");
    EXPECT_EQ(sub_Declare.NavContext, "CATALOGS");
    EXPECT_EQ(page.documentUrl(), "file://" + local("FR/CATALOGS.HTM"));

    // The same address, now as a click, empties the disc: the exemption does not outlast the
    // program's own load.
    click("file://" + local("FR/CATALOGS.HTM"));
    EXPECT_EQ(sub_Declare.Position.DiscCode, "");
}

// A link cut short names no disc, so PR survives both the cancel and the click, and the ask page
// opens again. The context is CATALOGS at the end, whereas the table row for the same link finds
// it empty directly after the handler.
TEST_F(NavigationTable, CancelledAskPageCanBeChosenAgainByACutShortLink)
{
    sub_Declare.Position.DiscCode = "PR";
    sub_Declare.Position.Language = "FR";
    sub_Declare.NavContext = "CATALOGS";
    form->Cancel_CD();
    click("navigation:CD(");
    EXPECT_EQ(sub_Declare.Position.DiscCode, "PR");
    EXPECT_EQ(page.documentUrl(), "file://" + askPage);
    EXPECT_EQ(sub_Declare.NavContext, "CATALOGS");
}

TEST_F(NavigationTable, RubriqueOpensThePageWindowAfterTheCallback)
{
    walkTo("RUB", "INDEX / PR / SMOD / GRP / SGRP / RUB / ");
    platform::BeforeNavigate event{"navigation:RUBRIQUE(35A001)", {}, false, false};
    form->WebBrowser1_BeforeNavigate2(event);
    // The page window must not open while the event is still being handled; its show comes with
    // the drain.
    EXPECT_EQ(pageWindow->shows, 0);
    page.drain();
    EXPECT_EQ(pageWindow->shows, 1);
    EXPECT_EQ(toolbar.states(), "111110001001");
    EXPECT_EQ(caption.caption(), "Tavelon");
    EXPECT_EQ(window.shows, 1);
}

} // namespace
} // namespace mainwintest
