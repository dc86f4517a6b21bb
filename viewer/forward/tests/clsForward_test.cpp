/*
 * Checks the path from a page's button through the forwarder to a window procedure, on a fake
 * browser. The fixture loads a page with two buttons, and bind puts a forwarder on one of them.
 * Clicks are queued, so a test has to drain the browser before it looks at the window's log. Other
 * tests follow ownership: the page holds the forwarder, and the forwarder holds the window.
 */
#include "clsForward.h"

#include "fake_browser.h"
#include "failures.h"
#include "log_capture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A window with two procedures that log their calls.
struct Window : orva::NamedProcedures {
    // The lambdas keep a bare this, so a Window must not be copied: the copy's procedures would
    // log into the original.
    Window()
    {
        addProcedure("Rech_Fais", [this] { calls.push_back("Rech_Fais"); });
        addProcedure("Cancel_CD", [this] { calls.push_back("Cancel_CD"); });
    }
    std::vector<std::string> calls;
};

class ForwarderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::FakeDocument ask;
        ask.values = {{"btnValid", "OK"}, {"btnCancel", "Cancel"}};
        browser.definePage("/disc/FR/ask.htm", ask);
        browser.navigate("/disc/FR/ask.htm");
        // Finishes the load, so the buttons exist before a test binds to them.
        browser.drain();
    }

    // The page shares the forwarder through its click handler, so a caller may drop the returned
    // pointer and the button still works.
    std::shared_ptr<clsForward> bind(const std::string &id, std::shared_ptr<orva::NamedProcedures> target,
                                     const std::string &name)
    {
        auto forwarder = std::make_shared<clsForward>();
        forwarder->Set_Destination(std::move(target), name);
        EXPECT_TRUE(browser.setElementClick(id, forwarder));
        return forwarder;
    }

    testsupport::FakeBrowser browser;
    std::shared_ptr<Window> window = std::make_shared<Window>();
};

TEST_F(ForwarderTest, EachClickCallsProcedureOnceWhateverTheCase)
{
    struct Case {
        const char *name;
        const char *method;
        const char *called;
    };
    // The expected text is the registered spelling, because each procedure logs its own name and
    // not the one it was called by.
    const Case cases[] = {
        {"SameCase", "Cancel_CD", "Cancel_CD"},
        {"OtherCase", "rech_fais", "Rech_Fais"},
        {"UpperCase", "RECH_FAIS", "Rech_Fais"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        window->calls.clear();
        // Rebinds the same button for each row; a handler left over from the row before would show
        // up as extra calls.
        bind("btnValid", window, c.method);
        ASSERT_TRUE(browser.clickElement("btnValid"));
        EXPECT_TRUE(window->calls.empty()); // runs after the click's own event
        browser.drain();
        ASSERT_TRUE(browser.clickElement("btnValid"));
        browser.drain();
        // Two clicks, two entries: the first click does not use up the handler.
        EXPECT_EQ(window->calls, (std::vector<std::string>{c.called, c.called}));
    }
}

TEST_F(ForwarderTest, UnknownNameDoesNothingInTheViewer)
{
    auto forwarder = bind("btnValid", window, "No_Such_Proc");
    // The inner catch checks the number and rethrows, because EXPECT_THROW sees only the type. The
    // click further down takes the same failure through invoke, which must not let it out.
    EXPECT_THROW(
        {
            try {
                forwarder->My_Default_Method();
            } catch (const platform::VbError &error) {
                EXPECT_EQ(error.number(), 438);
                throw;
            }
        },
        platform::VbError);
    ASSERT_TRUE(browser.clickElement("btnValid"));
    browser.drain();
    EXPECT_TRUE(window->calls.empty());
}

TEST_F(ForwarderTest, FailingHandlerEndsInTheIgnoredLogWithItsName)
{
    window->addProcedure("Rech_Pays", [] { throw platform::VbError(91, "Object variable not set"); });
    auto forwarder = bind("btnValid", window, "Rech_Pays");
    // The rule switches on debug messages for the ignored categories and has to be in place before
    // the failing call.
    testsupport::LogCapture log("orva.ignored*.debug=true");
    forwarder->invoke();
    const std::vector<std::string> logged = log.texts("orva.ignored.forward");
    ASSERT_EQ(logged.size(), 1u) << log.warnings("");
    EXPECT_NE(logged[0].find("clsForward.cpp:"), std::string::npos) << logged[0];
    EXPECT_NE(logged[0].find("click handler Rech_Pays: Object variable not set"), std::string::npos) << logged[0];
}

TEST_F(ForwarderTest, UnarmedForwarderDoesNothing)
{
    clsForward forwarder;
    forwarder.My_Default_Method();
    forwarder.invoke();
    EXPECT_TRUE(window->calls.empty());
}

TEST_F(ForwarderTest, SecondDestinationReplacesFirst)
{
    auto other = std::make_shared<Window>();
    auto forwarder = bind("btnValid", window, "Cancel_CD");
    // Both the window and the name change on a forwarder that is already bound, and the first
    // window must hear nothing.
    forwarder->Set_Destination(other, "Rech_Fais");
    forwarder->My_Default_Method();
    EXPECT_TRUE(window->calls.empty());
    EXPECT_EQ(other->calls, std::vector<std::string>{"Rech_Fais"});
}

TEST_F(ForwarderTest, ReplacedPageReleasesForwardersAndWindow)
{
    std::weak_ptr<Window> held = window;
    // Only weak pointers are kept here, so once each statement ends the page is the sole owner of
    // its forwarder.
    std::weak_ptr<clsForward> valid = bind("btnValid", window, "Rech_Fais");
    std::weak_ptr<clsForward> cancel = bind("btnCancel", window, "Cancel_CD");
    window.reset();
    EXPECT_FALSE(held.expired()); // the forwarders keep the window

    // Loading another page drops the handlers, these release the forwarders, and the last
    // forwarder releases the window.
    browser.navigate("/disc/FR/CATALOGS.HTM");
    browser.drain();
    EXPECT_TRUE(valid.expired());
    EXPECT_TRUE(cancel.expired());
    EXPECT_TRUE(held.expired());
}

TEST_F(ForwarderTest, ProcedureMayReplaceThePageHoldingItsForwarder)
{
    int calls = 0;
    // The procedure replaces the page while its own click is still running, which releases the
    // forwarder in the middle of the call. The nested drain must not run the click a second time,
    // hence the count of exactly one.
    window->addProcedure("Verif_ORVA", [&] {
        ++calls;
        browser.navigate("/disc/FR/Main.HTM");
        browser.drain();
    });
    bind("btnValid", window, "verif_orva");
    ASSERT_TRUE(browser.clickElement("btnValid"));
    browser.drain();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(browser.documentUrl(), "file:///disc/FR/Main.HTM");
    EXPECT_FALSE(browser.hasClickHandler("btnValid"));
}

TEST(NamedProcedures, LaterEntryOfSameNameReplaces)
{
    orva::NamedProcedures window;
    int which = 0;
    window.addProcedure("Cancel_CD", [&] { which = 1; });
    window.addProcedure("CANCEL_cd", [&] { which = 2; });
    window.callByName("cancel_CD");
    EXPECT_EQ(which, 2);
    EXPECT_TRUE(window.hasProcedure("CANCEL_CD"));
    // Names match as a whole; the beginning of one is not enough.
    EXPECT_FALSE(window.hasProcedure("Cancel"));
}

} // namespace
