/*
 * Checks the web helpers that read navigation links, build the breadcrumb strip, wait for a
 * browser and print. The link tests are pure text in, text out. The breadcrumb and print tests
 * also go through the global sub_Declare, so their fixtures reset it before and after each test.
 * The wait and print tests drive a fake browser whose loads move on only while events are
 * processed, which lets them count pumps, prints and logged warnings.
 */
#include "sub_Web.h"

#include "fake_browser.h"
#include "log_capture.h"
#include "sub_Commun_text.h"
#include "sub_Declare.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ParseNavigationUrl, ReadsKeywordAndValue)
{
    struct Case {
        const char *name;
        const char *url;
        const char *value;
        const char *keyword;
    };
    // The value runs from behind "KEYWORD(" to the end of the address, less one character,
    // whatever that character is: "RUBRIQUE(A12001)/" loses the slash and keeps the bracket.
    // Keywords are tried in a fixed order, so PR(1)GROUP(2) yields GROUP with "2". SGROUP has to
    // come before GROUP, because "GROUP(" is also found inside "SGROUP(". The marker matches in
    // either case, the keyword only in capitals.
    const Case cases[] = {
        {"LowerCaseMarker", "navigation:CATALOG(ABCD)", "ABCD", "CATALOG"},
        {"UpperCaseMarkerKeepsBlank", "NAVIGATION:PR(1234 56)", "1234 56", "PR"},
        {"EncodedBlankKept", "NAVIGATION:PR(1234%2056)", "1234%2056", "PR"},
        {"SubGroupBeforeGroup", "navigation:SGROUP(123.2)", "123.2", "SGROUP"},
        {"LowerCaseKeywordUnknown", "navigation:catalog(ABCD)", "", "???"},
        {"BlankPage", "about:blank", "", "???"},
        {"NoMarker", "file:///disc/FR/CATALOG(AB).htm", "", "???"},
        {"MarkerAfterOtherText", "x-navigation:CD(FR:PR)", "FR:PR", "CD"},
        {"TableOrderNotUrlOrder", "navigation:PR(1)GROUP(2)", "2", "GROUP"},
        {"LanguageFirstOfAll", "navigation:CD(LANGUAGE(FR))", "FR)", "LANGUAGE"},
        {"OnlyLastCharacterDropped", "navigation:RUBRIQUE(A12001)/", "A12001)", "RUBRIQUE"},
        {"EmptyValue", "navigation:CD()", "", "CD"},
        {"MarkerWithoutKeyword", "navigation:NOTHING(1)", "", "???"},
        {"ModelWithText", "navigation:MODEL(AB12 x)", "AB12 x", "MODEL"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A starting text that no row expects, so a parse that leaves the keyword unwritten is
        // noticed.
        std::string keyword = "before";
        EXPECT_EQ(sub_Web::Parse_Navigation_Url(c.url, keyword), c.value);
        EXPECT_EQ(keyword, c.keyword);
    }
}

TEST(ParseNavigationUrl, NothingAfterKeywordFailsWithUnknownKeyword)
{
    std::string keyword;
    try {
        sub_Web::Parse_Navigation_Url("navigation:CD(", keyword);
        // FAIL returns from the test, so the keyword check at the end runs only after the expected
        // error.
        FAIL() << "no failure";
    } catch (const platform::VbError &error) {
        EXPECT_EQ(error.number(), 5);
    }
    EXPECT_EQ(keyword, "???");
}

TEST(GetArgument, MissingKeyGivesEmptyText)
{
    EXPECT_EQ(sub_Web::Get_Argument("navigation:CD(FR:PR)", "PR("), "");
    // The first "CD(" starts the value and only the last character goes, so a second "CD(" stays
    // in the text.
    EXPECT_EQ(sub_Web::Get_Argument("navigation:CD(FR:PR)CD(X)", "CD("), "FR:PR)CD(X");
}

class BuildBreadcrumb : public ::testing::Test {
protected:
    void SetUp() override { orva::resetDeclare(); }
    void TearDown() override { orva::resetDeclare(); }
};

TEST_F(BuildBreadcrumb, RefillsListAndShowsStrip)
{
    struct Case {
        const char *name;
        const char *breadcrumb;
        std::vector<std::string> list;
        const char *shown;
        const char *stored;
    };
    // The list leaves out the leading INDEX, and the strip drops the trailing " / " that the
    // stored text keeps. Escaping touches the page alone: list and stored text stay raw, and an
    // "&amp;" already in a name is shown as "&amp;amp;".
    const Case cases[] = {
        {"ThreeLevels", "INDEX / PR / SMOD / GRP / ", {"PR", "SMOD", "GRP"}, "INDEX / PR / SMOD / GRP",
         "INDEX / PR / SMOD / GRP / "},
        {"FirstItemOnly", "INDEX / ", {}, "INDEX", "INDEX / "},
        {"EmptyBecomesIndex", "", {}, "INDEX", "INDEX / "},
        {"DiscCodeEscaped", "INDEX / <img src=x onerror=\"a()\">&amp; / ", {"<img src=x onerror=\"a()\">&amp;"},
         "INDEX / &lt;img src=x onerror=&quot;a()&quot;&gt;&amp;amp;", "INDEX / <img src=x onerror=\"a()\">&amp; / "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        sub_Declare.Breadcrumb = c.breadcrumb;
        // The old entry must be gone afterwards, which proves the list is replaced and not
        // appended to.
        std::vector<std::string> lstArbo = {"stale"};
        const std::string html = sub_Web::Build_Breadcrumb(lstArbo);
        EXPECT_EQ(lstArbo, c.list);
        EXPECT_EQ(sub_Declare.Breadcrumb, c.stored);
        // The carriage return before and the closing tags behind pin the whole strip text; a
        // longer breadcrumb that merely contains the expected one would not match.
        EXPECT_NE(html.find(std::string("\r") + c.shown + "</font></small>\r"), std::string::npos) << html;
    }
}

TEST_F(BuildBreadcrumb, WholePageJoinedByCarriageReturns)
{
    sub_Declare.Breadcrumb = "INDEX / PR / ";
    std::vector<std::string> lstArbo;
    // Pins the page to the character: parts are joined by a bare carriage return, with no line
    // feed and nothing after the closing html tag.
    EXPECT_EQ(sub_Web::Build_Breadcrumb(lstArbo),
              "<html>\r<head>\r<title></title>\r</head>\r"
              "<body topmargin=\"0\" leftmargin=\"0\" bgcolor=\"#00308F\" text=\"#FFFF00\">\r"
              "<small><font face=\"Arial,Helvetica,sans-serif\">\rINDEX / PR</font></small>\r</body>\r</html>");
}

TEST(WaitReady, ProcessesEventsUntilLoadCompletes)
{
    testsupport::FakeBrowser browser;
    std::vector<std::string> seen;
    browser.setBeforeNavigate([&](platform::BeforeNavigate &event) { seen.push_back(event.url); });
    browser.navigate("/disc/FR/CATALOGS.HTM");
    EXPECT_TRUE(seen.empty()); // the engine reports it later
    // Capturing starts before the wait, since a load that finishes in time must leave no warning.
    testsupport::LogCapture log;
    EXPECT_TRUE(sub_Web::Wait_Ready(browser));
    EXPECT_EQ(log.warnings("orva.browser"), "");
    EXPECT_EQ(seen, std::vector<std::string>{"file:///disc/FR/CATALOGS.HTM"});
    EXPECT_EQ(browser.documentUrl(), "file:///disc/FR/CATALOGS.HTM");
    EXPECT_EQ(browser.readyStateReads(), browser.busyReads()); // both read on every pass
}

TEST(WaitReady, ReadyBrowserReturnsWithoutProcessingEvents)
{
    // A browser that was never navigated counts as ready, so the wait must return without a single
    // pump.
    testsupport::FakeBrowser browser;
    EXPECT_TRUE(sub_Web::Wait_Ready(browser));
    EXPECT_EQ(browser.pumps(), 0);
}

TEST(WaitReady, GivesUpAtItsLimit)
{
    testsupport::FakeBrowser browser;
    browser.setLoadsNeverFinish(true);
    browser.navigate("/disc/FR/CATALOGS.HTM");
    testsupport::LogCapture log;
    // The warning names the place of the caller, so this line has to stay directly above the call
    // it counts to.
    const int line = __LINE__ + 1;
    EXPECT_FALSE(sub_Web::Wait_Ready(browser, std::chrono::milliseconds(30)));
    EXPECT_GT(browser.pumps(), 0);
    // The wait that ran out says so in the browsers' log, with its place.
    const std::vector<std::string> warned = log.texts("orva.browser", QtWarningMsg);
    // Fatal on purpose: the checks below index the first warning and must not run on an empty
    // list.
    ASSERT_EQ(warned.size(), 1u);
    EXPECT_NE(warned[0].find("sub_Web_test.cpp:" + std::to_string(line) + ": not ready after 30 ms"), std::string::npos)
        << warned[0];
    EXPECT_NE(warned[0].find("CATALOGS.HTM"), std::string::npos) << warned[0];
}

// Zero and negative counts both mean no wait; the test passes by coming back without an exception.
TEST(WaitSeconds, NothingToWaitReturns)
{
    sub_Web::Wait_Seconds(0);
    sub_Web::Wait_Seconds(-3);
}

class PrintDocument : public ::testing::Test {
protected:
    void SetUp() override
    {
        orva::resetDeclare();
        // Seeds a recognisable earlier failure, so a test can tell a record that was overwritten
        // from one that was left alone.
        sub_Declare.LastErrNumber = 77;
        sub_Declare.LastErrText = "earlier";
    }
    void TearDown() override { orva::resetDeclare(); }
    testsupport::FakeBrowser browser;
};

TEST_F(PrintDocument, RecordsOutcome)
{
    struct Case {
        const char *name;
        int32_t status;
        platform::BrowserStatus query;
        platform::BrowserStatus print;
        int prints;
        int32_t result;
        const char *text;
    };
    // The enabled bit alone is enough to print, as the second row shows. A failed query stops
    // before printing, and its own number and text become the result. Success writes 0 and an
    // empty text over the seeded 77.
    const Case cases[] = {
        {"Printed", platform::kCommandSupported | platform::kCommandEnabled, {}, {}, 1, 0, ""},
        {"PrintFailed", platform::kCommandEnabled, {}, {482, "Printer error"}, 1, 482, "Printer error"},
        {"QueryFailed", platform::kCommandEnabled, {5, "no document"}, {}, 0, 5, "no document"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Hides the fixture's browser, so the print count starts at zero for each row.
        testsupport::FakeBrowser browser;
        browser.setPrintStatus(c.status, c.query);
        browser.setPrintResult(c.print);
        EXPECT_EQ(sub_Web::Print_Document(browser), c.result);
        EXPECT_EQ(browser.prints(), c.prints);
        EXPECT_EQ(sub_Declare.LastErrNumber, c.result);
        EXPECT_EQ(sub_Declare.LastErrText, c.text);
    }
}

TEST_F(PrintDocument, PrintPageThatDidNotPrintIsAFailure)
{
    struct Case {
        const char *name;
        bool neverLoads;
        int32_t status;
        platform::BrowserStatus print;
        int prints;
        int32_t result;
    };
    const int32_t enabled = platform::kCommandSupported | platform::kCommandEnabled;
    // Print_Loaded_Page reports a page that did not print as an error: a wait that runs out and a
    // command that is not enabled each have their own code, and neither reaches the print call.
    const Case cases[] = {
        {"Printed", false, enabled, {}, 1, 0},
        {"WaitRunsOut", true, enabled, {}, 0, sub_Web::kPrintNotLoaded},
        {"Refused", false, platform::kCommandSupported, {}, 0, sub_Web::kPrintRefused},
        {"PrintFails", false, enabled, {platform::kPrintFailed, "Printer error"}, 1, platform::kPrintFailed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::FakeBrowser page;
        page.setLoadsNeverFinish(c.neverLoads);
        page.setPrintStatus(c.status);
        page.setPrintResult(c.print);
        page.navigate("/work/tmpPrt.HTM");
        EXPECT_EQ(sub_Web::Print_Loaded_Page(page, std::chrono::milliseconds(30)), c.result);
        EXPECT_EQ(page.prints(), c.prints);
        EXPECT_EQ(sub_Declare.LastErrNumber, c.result);
        // The text must be empty exactly when the result is 0.
        EXPECT_EQ(sub_Declare.LastErrText.empty(), c.result == 0);
    }
}

// Here a disabled command returns 0 and keeps the earlier record, so 0 from Print_Document does
// not prove that a page was printed.
TEST_F(PrintDocument, DisabledCommandChangesNothing)
{
    browser.setPrintStatus(platform::kCommandSupported);
    EXPECT_EQ(sub_Web::Print_Document(browser), 0);
    EXPECT_EQ(browser.prints(), 0);
    EXPECT_EQ(sub_Declare.LastErrNumber, 77);
    EXPECT_EQ(sub_Declare.LastErrText, "earlier");
}

} // namespace
