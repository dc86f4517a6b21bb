/*
 * Checks what the search form decides when its browser is about to navigate: let the navigation
 * go, cancel it, or open a drawing page in its place. A table puts single addresses straight to
 * the handler, and two further tests go through the fake browser. CancelSearchNav is the state in
 * play: a finished search sets it, and the next navigation of frame SEARCH uses it up.
 */
#include "frmSearch_fixture.h"
#include "files.h"

#include "sub_Declare.h"
#include "named_rows.h"

namespace searchtest {
namespace {

struct RuleCase {
    const char *name;
    bool flag;          // CancelSearchNav before
    std::string url;    // "@" stands for the work folder
    const char *target;
    bool cancelled;
    bool flagAfter;
};

// The first three rows show that the flag acts on SEARCH alone: there it cancels even an existing
// file and is cleared, while for RESULT it stays set and the file check decides. Without the flag
// the address decides: about: passes in any letter case, and a file passes if it exists once the
// anchor is cut off and %20 is decoded, its name matched without regard to case.
const RuleCase kRules[] = {
    {"SubmissionAfterSearchCancelled", true, "file://@/tmpORVA.HTM", "SEARCH", true, false},
    {"OtherFrameKeepsTheFlag", true, "file://@/tmpORVA.HTM", "RESULT", false, true},
    {"FlagOtherFrameMissingFile", true, "file://@/missing.htm", "RESULT", true, true},
    {"SearchFrameWithoutFlag", false, "file://@/tmpORVA.HTM", "SEARCH", false, false},
    {"AboutBlank", false, "about:blank", "", false, false},
    {"AboutAnyCase", false, "ABOUT:Home", "", false, false},
    {"ExistingFile", false, "file://@/tmpORVA.HTM", "", false, false},
    {"ExistingFileWithAnchor", false, "file://@/tmpORVA.HTM#771010", "", false, false},
    {"MissingFile", false, "file://@/missing.htm", "", true, false},
    {"MissingFileWithAnchor", false, "file://@/missing.htm#771010", "", true, false},
    {"EscapedBlanks", false, "file://@/with%20blank.htm", "", false, false},
    {"EscapedBlanksWithAnchor", false, "file://@/with%20blank.htm#a", "", false, false},
    {"PlainPathWithAnchor", false, "@/tmpORVA.HTM#12", "", false, false},
    {"PlainMissingPath", false, "@/nothing.HTM#12", "", true, false},
    {"FileNameInOtherCase", false, "file://@/TMPORVA.htm", "", false, false},
    {"ResultLink", false, "file://@/PG(R211 1 1A0001)", "", true, false},
    // Names from links are names, never patterns: a wildcard finds no file,
    // not even one of that very name; a folder's name is taken as it is.
    {"StarMatchesNothing", false, "file://@/tmp*.HTM", "", true, false},
    {"QuestionMarkMatchesNothing", false, "file://@/tmpORV?.HTM#1", "", true, false},
    {"FileNamedWithAStar", false, "file://@/a*b.htm", "", true, false},
    {"FolderNamedWithWildcards", false, "file://@/q?*/page.htm", "", false, false},
};

using testsupport::PrintTo;

class Rules : public SearchTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(Rules, Decide)
{
    const RuleCase &row = GetParam();
    // The same four files are made for every row. Since a*b.htm really exists, its row is
    // cancelled because of the star in the name and not because the file is missing.
    testsupport::writeFile(work / "tmpORVA.HTM", "x");
    testsupport::writeFile(work / "with blank.htm", "x");
    testsupport::writeFile(work / "a*b.htm", "x");
    testsupport::writeFile(work / "q?*" / "page.htm", "x");
    std::string url = row.url;
    if (const auto at = url.find('@'); at != std::string::npos)
        url.replace(at, 1, platform::textFromPath(work));
    form->CancelSearchNav = row.flag;
    // The third member follows from the target, true when it is empty, so a row cannot state the
    // two at odds.
    platform::BeforeNavigate event{url, row.target, std::string(row.target).empty(), false};
    form->WebBrowser1_BeforeNavigate2(event);
    EXPECT_EQ(event.cancel, row.cancelled);
    EXPECT_EQ(form->CancelSearchNav, row.flagAfter);
}

INSTANTIATE_TEST_SUITE_P(Navigation, Rules, ::testing::ValuesIn(kRules),
                         [](const auto &info) { return std::string(info.param.name); });

// A result link opens its page: over the search window when the main window
// opened it, in the waiting page window (the search window hiding) otherwise.
TEST_F(SearchTest, ResultLinkSetsThePositionAndOpensThePage)
{
    const struct {
        const char *name;
        bool pageVisible;
        std::vector<std::string> calls;
        int hides;
    } rows[] = {{"FromMainWindow", false, {"Show_Page", "Show"}, 0},
                {"FromPageWindow", true, {"Show_Page"}, 1}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        page->calls.clear();
        page->pages.clear();
        page->isVisible = row.pageVisible;
        host.hides = 0;
        std::string captionMeanwhile;
        // The caption is read while Show runs, because it is back to its usual text once the click
        // is over.
        page->onShow = [&] { captionMeanwhile = caption.caption(); };
        // A value the link does not carry, so the "1" expected below can only have come from the
        // link.
        sub_Declare.Position.GRP = "9";
        // The engine reports the relative link as a file address in the
        // work folder, its blanks decoded.
        browser.clickLink("file://" + platform::textFromPath(work) + "/pg(R211%201%201A0001)", true);
        browser.drain();
        EXPECT_EQ(page->calls, row.calls);
        ASSERT_EQ(page->pages.size(), 1u);
        // The code "R211 1 1A0001" is split into R211, 1, 1A0 and 001. CODMOD is not a separate
        // part of the link, yet it must be filled too.
        const orva::NavPosition &p = page->pages[0];
        EXPECT_EQ(p.SMOD, "R211");
        EXPECT_EQ(p.GRP, "1");
        EXPECT_EQ(p.SGRP, "1A0");
        EXPECT_EQ(p.RUB, "001");
        EXPECT_EQ(p.CODMOD, "R21");
        EXPECT_EQ(host.hides, row.hides);
        // With the page window already visible there is no Show call, so onShow does not run and
        // no caption was recorded.
        if (!row.pageVisible) {
            EXPECT_EQ(captionMeanwhile, sub_Declare.WAIT);
        }
        EXPECT_EQ(caption.caption(), "Recherche ORVA");
    }
}

// Sends SEARCH to the same address twice after one search: the first time is cancelled and uses up
// the flag, the second goes through.
TEST_F(SearchTest, SubmissionCancelledOnceAfterASearch)
{
    openKind("btFais", {"NUMPR", "NUMFAIS"});
    confirm({{"NUMFAIS", "F036"}});
    ASSERT_TRUE(form->CancelSearchNav);
    const std::string formPage = platform::textFromPath(work) + "/tmpORVA.HTM";
    browser.navigateFrame(formPage, "SEARCH");
    browser.drain();
    EXPECT_FALSE(form->CancelSearchNav);
    // Cancelled: the form stays, with its button bound.
    EXPECT_TRUE(browser.hasClickHandler("btnValid", "SEARCH"));
    // The button losing its click handler is the sign that this time the page really was loaded
    // anew.
    browser.navigateFrame(formPage, "SEARCH");
    browser.drain();
    EXPECT_FALSE(browser.hasClickHandler("btnValid", "SEARCH"));
}

} // namespace
} // namespace searchtest
