// What every browser of the windows does, the engine adapter and the fake
// alike: one suite over both, so that the fake the windows' tests run on
// cannot report what the engine does not.
#include "webengine_browser.h"

#include "fake_browser.h"
#include "files.h"
#include "test_paths.h"
#include "wait_until.h"

#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using platform::BeforeNavigate;
using platform::Browser;

// The longest wait, in milliseconds, for the real engine to reach a state or answer a script.
constexpr int kLimitMs = 20000;

// A page of the suite: element values by id, a body colour, and frames by
// name, each showing another page of the suite.
struct PageContent {
    std::map<std::string, std::string> values;
    std::string bgColor;
    // When this is not empty, the engine's page is a frameset alone, and its values, colour and
    // link are not written.
    std::map<std::string, std::string> frames; // frame name -> page name
    std::string link;                          // the address of a link with id "lnk"
};

PageContent values(std::map<std::string, std::string> values, std::string bgColor = {})
{
    PageContent content;
    content.values = std::move(values);
    content.bgColor = std::move(bgColor);
    return content;
}

PageContent frameset(std::map<std::string, std::string> frames)
{
    PageContent content;
    content.frames = std::move(frames);
    return content;
}

PageContent withLink(std::string link)
{
    PageContent content = values({{"a", "1"}});
    content.link = std::move(link);
    return content;
}

// One implementation under test: makes its browser, gives it pages, and
// plays the user.
class Harness {
public:
    virtual ~Harness() = default;
    virtual Browser &browser() = 0;
    // The path of a page of that name.
    virtual std::string page(const std::string &name, const PageContent &content) = 0;
    // Clicks the link of the page shown. Tests wait for the effect with pumpUntil, since the
    // navigation may come after the call.
    virtual void clickLink() = 0;
    // False when the page has no element of that id.
    virtual bool clickElement(const std::string &id) = 0;
    // Lets the browser work until done holds.
    virtual bool pumpUntil(const std::function<bool()> &done) = 0;
};

// Keeps documents by page name, for use in frames, and links by URL, for the click. No file is
// written.
class FakeHarness : public Harness {
public:
    Browser &browser() override { return m_browser; }
    std::string page(const std::string &name, const PageContent &content) override
    {
        const std::string path = "/disc/" + name;
        testsupport::FakeDocument document;
        document.values = content.values;
        // The link gets an element entry too, so that its id exists in the fake as it does in the
        // engine's HTML.
        if (!content.link.empty())
            document.values["lnk"] = "";
        document.bgColor = content.bgColor;
        // The frame's document is looked up now, so its page must have been defined before the
        // frameset. An unknown name would put an empty document in the frame.
        for (const auto &[frame, file] : content.frames)
            document.frames[frame] = m_documents[file];
        m_documents[name] = document;
        // Keyed by the URL rather than the path, because clickLink looks the link up by what
        // documentUrl() reports.
        m_links[platform::urlForPath(path)] = content.link;
        m_browser.definePage(path, document);
        return path;
    }
    void clickLink() override { m_browser.clickLink(m_links[m_browser.documentUrl()]); }
    bool clickElement(const std::string &id) override { return m_browser.clickElement(id); }
    bool pumpUntil(const std::function<bool()> &done) override
    {
        // Bounded by rounds and not by time: at most 100 calls of processEvents, stopping early
        // once done holds.
        for (int i = 0; i < 100 && !done(); ++i)
            m_browser.processEvents();
        return done();
    }

private:
    testsupport::FakeBrowser m_browser;
    std::map<std::string, testsupport::FakeDocument> m_documents;
    std::map<std::string, std::string> m_links;
};

// Writes each page as an HTML file into a fresh folder and lets the real engine load it in a shown
// view.
class EngineHarness : public Harness {
public:
    EngineHarness() : m_dir(testsupport::freshDir("browser_contract"))
    {
        m_browser.view()->resize(600, 400);
        m_browser.view()->show();
    }
    Browser &browser() override { return m_browser; }
    std::string page(const std::string &name, const PageContent &content) override
    {
        std::string html = "<html>";
        if (!content.frames.empty()) {
            html += "<frameset cols=\"50%,*\">";
            // The src is a bare file name, which the engine resolves against the frameset's own
            // folder; page() puts all files into that one folder.
            for (const auto &[frame, file] : content.frames)
                html += "<frame name=\"" + frame + "\" src=\"" + file + "\">";
            html += "</frameset>";
        } else {
            html += "<body bgcolor=\"" + content.bgColor + "\">";
            // Ids and values go into the HTML unescaped, so the pages of the suite must not use
            // quotes or markup in them.
            for (const auto &[id, value] : content.values)
                html += "<input id=\"" + id + "\" value=\"" + value + "\">";
            if (!content.link.empty())
                html += "<a id=\"lnk\" href=\"" + content.link + "\">link</a>";
            html += "</body>";
        }
        testsupport::writeFile(m_dir / name, html + "</html>");
        return platform::textFromPath(m_dir / name);
    }
    // The result is dropped; a missing link shows up as a wait that runs out in the test.
    void clickLink() override { clickElement("lnk"); }
    bool clickElement(const std::string &id) override
    {
        // The id lands inside a quoted script string and so must not contain an apostrophe. No
        // answer from the script counts as not clicked, like a missing element.
        const auto clicked = platform::runScriptIn(
            m_browser.view()->page(),
            QStringLiteral("(function(){var e=document.getElementById('%1');if(!e)return false;e.click();return true;})()")
                .arg(QString::fromStdString(id)),
            kLimitMs);
        return clicked && clicked->toBool();
    }
    bool pumpUntil(const std::function<bool()> &done) override { return testsupport::waitUntil(done, kLimitMs, 5); }

private:
    std::filesystem::path m_dir;
    platform::WebEngineBrowser m_browser;
};

// Runs each test against a new harness of type H. Every navigation reported is recorded in
// m_events, and a test that wants to cancel sets m_decide.
template <class H> class BrowserContract : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_harness = std::make_unique<H>();
        browser().setBeforeNavigate([this](BeforeNavigate &event) {
            // Recorded before m_decide runs, so the copy holds the event as the browser reported
            // it, without the test's decision.
            m_events.push_back(event);
            if (m_decide)
                m_decide(event);
        });
    }
    Browser &browser() { return m_harness->browser(); }
    std::string page(const std::string &name, const PageContent &content) { return m_harness->page(name, content); }
    // Both conditions are needed: a navigation just asked for makes the browser busy while the old
    // page may still be the complete one.
    bool ready()
    {
        return browser().readyState() == platform::kReadyStateComplete && !browser().busy();
    }
    bool waitReady()
    {
        return m_harness->pumpUntil([this] { return ready(); });
    }
    // Leaves the events of the load in m_events, which is why tests that count later ones clear it
    // first. The assertions end this helper only; the calling test goes on after a failure.
    void load(const std::string &path)
    {
        browser().navigate(path);
        ASSERT_TRUE(waitReady());
        ASSERT_EQ(browser().documentUrl(), "file://" + path);
    }
    std::vector<std::string> eventUrls() const
    {
        std::vector<std::string> urls;
        for (const BeforeNavigate &event : m_events)
            urls.push_back(event.url);
        return urls;
    }

    std::unique_ptr<Harness> m_harness;
    std::vector<BeforeNavigate> m_events;
    // Empty by default, which leaves events unchanged. Tests set it after loading their first
    // page, or that load would be subject to it too.
    std::function<void(BeforeNavigate &)> m_decide;
};

// Names for the two implementations in the test list.
class HarnessNames {
public:
    // Gives test names such as BrowserContract/Fake and BrowserContract/Engine instead of numbers.
    template <class H> static std::string GetName(int)
    {
        return std::is_same_v<H, FakeHarness> ? "Fake" : "Engine";
    }
};

using Harnesses = ::testing::Types<FakeHarness, EngineHarness>;
TYPED_TEST_SUITE(BrowserContract, Harnesses, HarnessNames);

TYPED_TEST(BrowserContract, LoadReachesTheHandlerAfterTheCallInItsReportedForm)
{
    const std::string first = this->page("first.htm", values({{"a", "1"}}));
    this->browser().navigate(first);
    EXPECT_TRUE(this->m_events.empty()); // not inside the call
    // Busy must hold as soon as navigate returns, or waitReady could succeed before the load has
    // begun.
    EXPECT_TRUE(this->browser().busy());
    ASSERT_TRUE(this->waitReady());
    ASSERT_EQ(this->eventUrls(), std::vector<std::string>{"file://" + first});
    EXPECT_TRUE(this->m_events[0].isMainFrame);
    EXPECT_EQ(this->m_events[0].targetFrameName, "");
    EXPECT_EQ(this->browser().documentUrl(), "file://" + first);
    EXPECT_EQ(this->browser().elementValue("a"), "1");
}

TYPED_TEST(BrowserContract, PathThroughParentFolderIsReportedResolved)
{
    const std::string first = this->page("first.htm", values({{"a", "1"}}));
    const std::string folder = first.substr(0, first.rfind('/'));
    this->browser().navigate(folder + "/sub/../first.htm");
    ASSERT_TRUE(this->waitReady());
    EXPECT_EQ(this->eventUrls(), std::vector<std::string>{"file://" + first});
    EXPECT_EQ(this->browser().documentUrl(), "file://" + first);
}

TYPED_TEST(BrowserContract, BlankPageNeverReachesTheHandler)
{
    this->load(this->page("first.htm", values({{"a", "1"}})));
    // Drops the event of the first load, so that an empty list speaks for the blank page alone.
    this->m_events.clear();
    this->browser().navigate("about:blank");
    ASSERT_TRUE(this->waitReady());
    EXPECT_EQ(this->browser().documentUrl(), "about:blank");
    EXPECT_TRUE(this->m_events.empty());
}

TYPED_TEST(BrowserContract, CancelledLoadLeavesThePageShown)
{
    const std::string first = this->page("first.htm", values({{"a", "1"}}));
    const std::string second = this->page("second.htm", values({{"a", "2"}}));
    this->load(first);
    // Set after first is loaded, so that only the load of second is cancelled.
    this->m_decide = [](BeforeNavigate &event) { event.cancel = true; };
    this->browser().navigate(second);
    ASSERT_TRUE(this->m_harness->pumpUntil([&] { return !this->m_events.empty() && this->ready(); }));
    // The load of first has left its own event in the list, so the last one is the one looked at.
    EXPECT_EQ(this->eventUrls().back(), "file://" + second);
    EXPECT_EQ(this->browser().documentUrl(), "file://" + first);
    EXPECT_EQ(this->browser().elementValue("a"), "1");
}

TYPED_TEST(BrowserContract, CommandLinkReachesTheHandlerDecoded)
{
    const std::string first = this->page("first.htm", withLink("navigation:PR(1234%2056)"));
    this->load(first);
    this->m_events.clear();
    // Cancels commands only; an ordinary address would go through.
    this->m_decide = [](BeforeNavigate &event) { event.cancel = platform::isCommandUrl(event.url); };
    this->m_harness->clickLink();
    // The click may not have taken effect yet and the old page is still ready, so readiness alone
    // could hold too early. The event, expected with %20 turned into a space, shows that the click
    // arrived.
    ASSERT_TRUE(this->m_harness->pumpUntil([&] { return !this->m_events.empty() && this->ready(); }));
    EXPECT_EQ(this->eventUrls(), std::vector<std::string>{"navigation:PR(1234 56)"});
    EXPECT_TRUE(this->m_events[0].isMainFrame);
    EXPECT_EQ(this->browser().documentUrl(), "file://" + first);
}

TYPED_TEST(BrowserContract, FrameLoadNamesItsFrameAndShowsInIt)
{
    // Defined before main.htm, which the fake needs in order to fill the frame.
    this->page("right.htm", values({{"r", "right"}}));
    const std::string other = this->page("other.htm", values({{"r", "other"}}));
    const std::string main = this->page("main.htm", frameset({{"droite", "right.htm"}}));
    this->load(main);
    EXPECT_EQ(this->browser().elementValue("r", "droite"), "right");
    // Loading the frameset may report its frames as well; only the navigation that follows is
    // under test.
    this->m_events.clear();
    ASSERT_TRUE(this->browser().navigateFrame(other, "droite"));
    EXPECT_TRUE(this->browser().busy());
    ASSERT_TRUE(this->waitReady());
    ASSERT_EQ(this->eventUrls(), std::vector<std::string>{"file://" + other});
    EXPECT_EQ(this->m_events[0].targetFrameName, "droite");
    EXPECT_FALSE(this->m_events[0].isMainFrame);
    EXPECT_EQ(this->browser().elementValue("r", "droite"), "other");
    // A load inside a frame leaves the address of the main document as it was.
    EXPECT_EQ(this->browser().documentUrl(), "file://" + main);
    // An unknown frame name is refused at once and starts nothing, so the browser stays idle.
    EXPECT_FALSE(this->browser().navigateFrame(other, "nosuchframe"));
    EXPECT_FALSE(this->browser().busy());
}

TYPED_TEST(BrowserContract, CancelledFrameLoadLeavesTheFrame)
{
    this->page("right.htm", values({{"r", "right"}}));
    const std::string other = this->page("other.htm", values({{"r", "other"}}));
    this->load(this->page("main.htm", frameset({{"droite", "right.htm"}})));
    // Tells frame loads from main ones, and is set after the frameset has loaded so that right.htm
    // can reach its frame first.
    this->m_decide = [](BeforeNavigate &event) { event.cancel = !event.isMainFrame; };
    ASSERT_TRUE(this->browser().navigateFrame(other, "droite"));
    ASSERT_TRUE(this->waitReady());
    EXPECT_EQ(this->browser().elementValue("r", "droite"), "right");
}

TYPED_TEST(BrowserContract, DocumentReadsAndWrites)
{
    this->load(this->page("first.htm", values({{"a", "1"}}, "white")));
    // A missing element reads as no value, which differs from an element whose value is empty.
    EXPECT_EQ(this->browser().elementValue("missing"), std::nullopt);
    EXPECT_FALSE(this->browser().setElementValue("missing", "v"));
    // The byte E9 is an accented e in cp1252, and the quotes would break a script that pasted the
    // text in unescaped. Both must come back unchanged.
    EXPECT_TRUE(this->browser().setElementValue("a", "caf\xE9 \"x\""));
    EXPECT_EQ(this->browser().elementValue("a"), "caf\xE9 \"x\"");
    EXPECT_EQ(this->browser().bodyAttribute(platform::BodyAttribute::BgColor), "white");
    EXPECT_TRUE(this->browser().setBodyAttribute(platform::BodyAttribute::BgColor, "#00308F"));
    EXPECT_EQ(this->browser().bodyAttribute(platform::BodyAttribute::BgColor), "#00308F");
    // The element exists in the main document, so no value here shows that a wrong frame name does
    // not fall back to it.
    EXPECT_EQ(this->browser().elementValue("a", "nosuchframe"), std::nullopt);
    EXPECT_EQ(this->browser().bodyAttribute(platform::BodyAttribute::BgColor, "nosuchframe"), std::nullopt);
}

// Counts its calls, so a test can tell one run from none or several.
class Counting : public platform::ClickHandler {
public:
    void invoke() override { ++calls; }
    int calls = 0;
};

TYPED_TEST(BrowserContract, ElementClickRunsItsHandlerAfterTheClickUntilThePageGoes)
{
    const std::string second = this->page("second.htm", values({{"a", "2"}}));
    this->load(this->page("first.htm", values({{"btn", "OK"}})));
    auto handler = std::make_shared<Counting>();
    EXPECT_FALSE(this->browser().setElementClick("missing", handler));
    ASSERT_TRUE(this->browser().setElementClick("btn", handler));
    ASSERT_TRUE(this->m_harness->clickElement("btn"));
    // The handler may run later than the click that triggers it, so the count is waited for.
    ASSERT_TRUE(this->m_harness->pumpUntil([&] { return handler->calls == 1; }));
    // The one event is that of loading first.htm.
    EXPECT_TRUE(this->m_events.size() == 1); // the click itself is no navigation
    this->load(second);
    // The test's own pointer must be the last one left; a browser that kept the handler after its
    // page had gone would hold the count above 1.
    EXPECT_EQ(handler.use_count(), 1); // released with its page
}

TYPED_TEST(BrowserContract, BackShowsThePreviousPage)
{
    const std::string first = this->page("first.htm", values({{"a", "1"}}));
    const std::string second = this->page("second.htm", values({{"a", "2"}}));
    this->load(first);
    this->load(second);
    this->browser().goBack();
    // Going back is a load like any other: busy at once, so the wait cannot end on the page still
    // shown.
    EXPECT_TRUE(this->browser().busy());
    ASSERT_TRUE(this->waitReady());
    EXPECT_EQ(this->browser().documentUrl(), "file://" + first);
    EXPECT_EQ(this->browser().elementValue("a"), "1");
}

TYPED_TEST(BrowserContract, PostedActionRunsAfterTheCall)
{
    bool ran = false;
    // The action refers to a local variable, so it has to run before the test ends; the wait below
    // gives it the chance.
    this->browser().post([&] { ran = true; });
    EXPECT_FALSE(ran);
    EXPECT_TRUE(this->m_harness->pumpUntil([&] { return ran; }));
}

} // namespace
