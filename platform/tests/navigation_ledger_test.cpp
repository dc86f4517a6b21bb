/*
 * Plays both the program and the engine against a NavigationLedger, so no browser is needed. A
 * usual turn is an ask, then classify and decide for the navigation, then the engine's reports,
 * and the two helpers bundle the later stages. The table rows look at nothing but busy() once
 * their steps have run, while the separate tests check the values returned along the way. Each row
 * and test has a ledger of its own, so the order of calls matters within one but not between them.
 */
#include "navigation_ledger.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using platform::LoadReport;
using platform::NavigationCause;
using platform::NavigationLedger;

// The capitals matter: ClassifiesOwnLoadsAndFrameLoads passes this address in lower case with a
// typed cause and expects it to count as the own load.
const std::string kPage = "file:///disc/FR/Main.HTM";
const std::string kOther = "file:///disc/FR/Other.HTM";
const std::string kLink = "navigation:CATALOG(AB)";
const std::string kRight = "file:///work/tmpGROUPS.HTM";

// One navigation the engine asks about, answered as the handler would.
NavigationLedger::Replaced navigation(NavigationLedger &ledger, const std::string &url, bool cancel = false,
                                      NavigationCause cause = NavigationCause::Other, bool isMainFrame = true)
{
    // classify has to come first, as decide works on the request it returns. The last argument of
    // decide stays false here; the check marked as an anchor further down is the one that sets it.
    const auto request = ledger.classify(url, cause, isMainFrame);
    return ledger.decide(request, cancel, false);
}

// A load of the whole view as the engine goes through it.
void loads(NavigationLedger &ledger, const std::string &url, int historyIndex = 0)
{
    navigation(ledger, url);
    ledger.report(url, LoadReport::Started, historyIndex);
    ledger.report(url, LoadReport::Finished, historyIndex);
}

// The steps get a fresh ledger and return nothing, so a row can't check values on the way. That is
// what the separate tests are for.
struct Case {
    const char *name;
    std::function<void(NavigationLedger &)> steps;
    bool busy;
};

// Each row: what the program asked for and what the engine reported, and
// whether the browser is still busy after it.
const Case kCases[] = {
    {"NothingAsked", [](NavigationLedger &) {}, false},
    {"OwnLoadAskedIsBusyBeforeTheEngineSeesIt", [](NavigationLedger &l) { l.askLoad(kPage); }, true},
    {"OwnLoadEnds",
     [](NavigationLedger &l) {
         l.askLoad(kPage);
         loads(l, kPage);
     },
     false},
    {"OwnLoadStartedNotEnded",
     [](NavigationLedger &l) {
         l.askLoad(kPage);
         navigation(l, kPage);
         l.report(kPage, LoadReport::Started, 0);
     },
     true},
    {"LoadReplacedBeforeTheEngineTookItUpEndsWithTheNext",
     [](NavigationLedger &l) {
         // kPage gets neither a navigation nor a report. The finish of kOther alone must therefore
         // clear both asks, or the ledger would stay busy for good.
         l.askLoad(kPage);
         l.askLoad(kOther);
         loads(l, kOther);
     },
     false},
    {"BlankPageNeverAskedAboutEndsByItsReport",
     [](NavigationLedger &l) {
         // There is no navigation() step here: the ask has to be matched from the reports alone,
         // without classify or decide having seen the address.
         l.askLoad("about:blank");
         l.report("about:blank", LoadReport::Started, 0);
         l.report("about:blank", LoadReport::Finished, 0);
     },
     false},
    {"CancelledLinkReportLeavesTheQueuedLoadWaiting",
     [](NavigationLedger &l) {
         // The failure of the cancelled link arrives after kOther was asked for. It must be
         // charged to the link by its address; counted against kOther, it would end a load that
         // hasn't begun.
         navigation(l, kLink, true);
         l.askLoad(kOther);
         l.report(kLink, LoadReport::Failed, 0);
     },
     true},
    {"CancelledLinkThenQueuedLoadEnds",
     [](NavigationLedger &l) {
         navigation(l, kLink, true);
         l.askLoad(kOther);
         l.report(kLink, LoadReport::Failed, 0);
         loads(l, kOther);
     },
     false},
    {"FrameLoadAskedIsBusy", [](NavigationLedger &l) { l.askFrameLoad(kRight, "droite"); }, true},
    {"FrameLoadEndsWhenItsFrameMarksItsSerial",
     [](NavigationLedger &l) {
         // askFrameLoad returns the serial that identifies this one load, and framesFinished takes
         // pairs of frame name and serial.
         const int serial = l.askFrameLoad(kRight, "droite");
         l.framesFinished({{"droite", serial}});
     },
     false},
    {"FrameMarkOfAnEarlierLoadLeavesTheLaterWaiting",
     [](NavigationLedger &l) {
         const int first = l.askFrameLoad(kOther, "droite");
         l.askFrameLoad(kRight, "droite");
         l.framesFinished({{"droite", first}});
     },
     true},
    {"FrameMarkOfAnotherFrameLeavesItWaiting",
     [](NavigationLedger &l) {
         // The serial is right but the name is not, so a match needs both.
         const int serial = l.askFrameLoad(kRight, "droite");
         l.framesFinished({{"gauche", serial}});
     },
     true},
    {"CancelledFrameLoadEnds",
     [](NavigationLedger &l) {
         // The cancel is enough by itself: no mark from the frame follows, so waiting for one
         // would never end.
         l.askFrameLoad(kRight, "droite");
         navigation(l, kRight, true, NavigationCause::Other, false);
     },
     false},
    {"FrameLoadWithoutItsFrameEnds", [](NavigationLedger &l) { l.dropFrameLoad(l.askFrameLoad(kRight, "x")); },
     false},
    {"NewPageEndsTheFrameLoadsOfTheOld",
     [](NavigationLedger &l) {
         // The frame load gets no mark of its own. Finishing the whole page has to clear it, as
         // the frame it was meant for belonged to the page before.
         l.askFrameLoad(kRight, "droite");
         l.askLoad(kPage);
         loads(l, kPage);
     },
     false},
    {"BackIsBusyUntilItLands", [](NavigationLedger &l) { l.askBack(0); }, true},
    {"BackLandsOnItsEntry",
     [](NavigationLedger &l) {
         // The argument of askBack is the history index to reach, and the finished report carries
         // the index reached: 0 asked and 0 reported ends the wait.
         l.askBack(0);
         navigation(l, kPage, false, NavigationCause::BackForward);
         l.report(kPage, LoadReport::Finished, 0);
     },
     false},
    {"BackLandsShortOfItsEntry",
     [](NavigationLedger &l) {
         // Entry 1 was asked for but the finish is reported at 2, so the ledger goes on waiting.
         l.askBack(1);
         l.report(kPage, LoadReport::Finished, 2);
     },
     true},
    {"BackEndedByAStop",
     [](NavigationLedger &l) {
         l.askBack(1);
         l.endBack();
     },
     false},
    {"BackReplacesLoadNotYetBegun",
     [](NavigationLedger &l) {
         // The one finish at index 0 settles the Back and the load of kOther that it displaced.
         l.askLoad(kOther);
         l.askBack(0);
         l.report(kPage, LoadReport::Finished, 0);
     },
     false},
    {"DroppedOwnLoadIsAskedAgainAndWaitedFor",
     [](NavigationLedger &l) {
         // A first drop doesn't end the wait, since the same load is expected to be asked for once
         // more.
         l.askLoad(kPage);
         navigation(l, kPage);
         l.report(kPage, LoadReport::Dropped, 0);
     },
     true},
    {"OwnLoadAskedAgainEnds",
     [](NavigationLedger &l) {
         l.askLoad(kPage);
         navigation(l, kPage);
         l.report(kPage, LoadReport::Dropped, 0);
         // This call takes up the repeat. The finish that follows then ends the load, even with no
         // second started report.
         l.isOwnLoadAskedAgain(kPage, true);
         l.report(kPage, LoadReport::Finished, 0);
     },
     false},
    {"OwnLoadDroppedTwiceEnds",
     [](NavigationLedger &l) {
         // One repeat is allowed per ask, so the second drop ends the load instead of leaving the
         // ledger busy.
         l.askLoad(kPage);
         navigation(l, kPage);
         l.report(kPage, LoadReport::Dropped, 0);
         l.report(kPage, LoadReport::Dropped, 0);
     },
     false},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const Case &c, std::ostream *out)
{
    *out << c.name;
}

class LedgerBusy : public ::testing::TestWithParam<Case> {};

TEST_P(LedgerBusy, AfterSteps)
{
    NavigationLedger ledger;
    GetParam().steps(ledger);
    EXPECT_EQ(ledger.busy(), GetParam().busy);
}

// Row names become part of the test names, as in Rows/LedgerBusy.AfterSteps/OwnLoadEnds.
// GoogleTest wants them unique and free of blanks or punctuation.
INSTANTIATE_TEST_SUITE_P(Rows, LedgerBusy, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

TEST(NavigationLedger, ClassifiesOwnLoadsAndFrameLoads)
{
    NavigationLedger ledger;
    EXPECT_FALSE(ledger.classify(kPage, NavigationCause::Other, true).ownLoad); // a link the page followed
    ledger.askLoad(kPage);
    EXPECT_TRUE(ledger.classify(kPage, NavigationCause::Other, true).ownLoad);
    // A typed load reported under another spelling is the oldest asked for.
    ledger.askLoad(kPage);
    EXPECT_TRUE(ledger.classify("file:///disc/fr/main.htm", NavigationCause::Typed, true).ownLoad);
    ledger.askBack(0);
    EXPECT_TRUE(ledger.classify(kPage, NavigationCause::BackForward, true).ownLoad);
    EXPECT_FALSE(ledger.classify(kPage, NavigationCause::BackForward, true).ownLoad); // only one Back asked

    // Two loads of one frame in a row each keep their own entry.
    const int first = ledger.askFrameLoad(kRight, "droite");
    const int second = ledger.askFrameLoad(kRight, "droite");
    const auto a = ledger.classify(kRight, NavigationCause::Other, false);
    EXPECT_EQ(a.frameSerial, first);
    EXPECT_EQ(a.frameName, "droite");
    EXPECT_EQ(ledger.decide(a, false, false), NavigationLedger::Replaced::Frame);
    // Address and frame are the same for both loads, so the order of asking is all that tells them
    // apart: the first serial comes out first, and the second once the first has been accepted.
    EXPECT_EQ(ledger.classify(kRight, NavigationCause::Other, false).frameSerial, second);
    // A frame navigation nobody asked for has no frame name.
    EXPECT_EQ(ledger.classify(kOther, NavigationCause::Other, false).frameName, "");
}

TEST(NavigationLedger, WhatAnAcceptedNavigationReplaces)
{
    NavigationLedger ledger;
    // One request is decided three ways. Just the plain acceptance, neither cancelled nor an
    // anchor, replaces the document.
    const auto request = ledger.classify(kPage, NavigationCause::Other, true);
    EXPECT_EQ(ledger.decide(request, false, true), NavigationLedger::Replaced::Nothing); // an anchor
    EXPECT_EQ(ledger.decide(request, true, false), NavigationLedger::Replaced::Nothing);
    EXPECT_EQ(ledger.decide(request, false, false), NavigationLedger::Replaced::Document);
    // Accepted like the frame load in the test above, but with no ask behind it, hence Nothing
    // rather than Frame.
    const auto unasked = ledger.classify(kRight, NavigationCause::Other, false);
    EXPECT_EQ(ledger.decide(unasked, false, false), NavigationLedger::Replaced::Nothing);
}

TEST(NavigationLedger, RefusalLastsUntilTheEngineEndsIt)
{
    NavigationLedger ledger;
    navigation(ledger, kLink, true);
    // An assertion that stops the test, because the later checks mean nothing unless the refusal
    // was recorded.
    ASSERT_EQ(ledger.refused(), kLink);
    // A started report for the refused address must not lift the refusal; the failed report does
    // that.
    ledger.report(kLink, LoadReport::Started, 0);
    EXPECT_EQ(ledger.refused(), kLink);
    ledger.report(kLink, LoadReport::Failed, 0);
    EXPECT_FALSE(ledger.refused());
    // A page started again after a cancel of the same address is a new load.
    navigation(ledger, kLink, true);
    // Accepting the same address replaces the earlier refusal. Otherwise the started report would
    // be taken for the cancelled navigation and no load would be in flight.
    navigation(ledger, kLink);
    ledger.report(kLink, LoadReport::Started, 0);
    EXPECT_TRUE(ledger.loadInFlight());
}

TEST(NavigationLedger, DroppedOwnLoadIsAskedAgainOnceWithoutTheHandler)
{
    NavigationLedger ledger;
    ledger.askLoad(kPage);
    navigation(ledger, kPage);
    // Nothing has been dropped yet, so there is no repeat to recognise.
    EXPECT_FALSE(ledger.isOwnLoadAskedAgain(kPage, true));
    EXPECT_FALSE(ledger.report(kOther, LoadReport::Dropped, 0)); // not the own load
    // True tells the caller to ask for the load again.
    EXPECT_TRUE(ledger.report(kPage, LoadReport::Dropped, 0));
    // With false as second argument the answer is no, and the pending repeat isn't used up: the
    // next call still gets it.
    EXPECT_FALSE(ledger.isOwnLoadAskedAgain(kPage, false));
    EXPECT_TRUE(ledger.isOwnLoadAskedAgain(kPage, true));
    EXPECT_FALSE(ledger.isOwnLoadAskedAgain(kPage, true)); // begun already
    EXPECT_FALSE(ledger.report(kPage, LoadReport::Dropped, 0));
    // A failure with an error of its own is never asked again.
    ledger.askLoad(kOther);
    navigation(ledger, kOther);
    EXPECT_FALSE(ledger.report(kOther, LoadReport::Failed, 0));
}

} // namespace
