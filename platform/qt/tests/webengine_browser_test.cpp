/*
 * Drives a real WebEngineBrowser through pages written into a fresh folder and checks what it
 * shows, what it reports to the before-navigate handler and what it refuses. A load is asked for,
 * the test waits until the browser is complete and no longer busy, and only then reads the address
 * and the element values. The handler set by the fixture records a copy of the event in m_events
 * and then lets m_decide cancel it, so a test steers the browser by swapping m_decide. The page
 * folders and ORVA_PRINT_PDF reach beyond one browser object, so the tests that set them undo
 * them. The two address tests near the end need no browser, as they compare strings only.
 */
#include "webengine_browser.h"
#include "files.h"

#include "clsForward.h"
#include "log_capture.h"
#include "test_paths.h"
#include "wait_until.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

using testsupport::waitUntil;

// Upper bound for one script's answer, in milliseconds. When it runs out runScriptIn returns no
// value, so a slow machine only costs time here, while a script that is never answered still ends
// the wait.
constexpr int kScriptLimitMs = 20000;

using platform::BeforeNavigate;
using platform::WebEngineBrowser;

class WebEngineBrowserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = testsupport::freshDir("webengine_browser");
        m_browser = std::make_unique<WebEngineBrowser>();
        m_browser->view()->resize(800, 600);
        m_browser->view()->show();
        // The event is copied into m_events before m_decide sees it, so a recorded event keeps the
        // cancel flag it arrived with and not the test's decision. The recording must stay first:
        // a cancelled load is then found in the list too.
        m_browser->setBeforeNavigate([this](BeforeNavigate &event) {
            m_events.push_back(event);
            // Most tests set no decision, and calling an empty std::function throws. Without one
            // the event goes back as it came and the load proceeds.
            if (m_decide)
                m_decide(event);
        });
    }

    std::string page(const std::string &name, const std::string &html)
    {
        testsupport::writeFile(m_dir / name, html);
        return platform::textFromPath(m_dir / name);
    }

    // The path must already be spelled as the browser will report it, since it is compared with
    // documentUrl. Tests that ask by another case or through ".." therefore call navigate
    // themselves. A failed assertion returns from this helper only; the test that called it goes
    // on.
    void load(const std::string &path)
    {
        m_browser->navigate(path);
        ASSERT_TRUE(waitReady());
        ASSERT_EQ(m_browser->documentUrl(), "file://" + path);
    }

    // Both conditions must hold in the same poll. The result is false when the wait gives up, so
    // callers assert it before they read anything from the page.
    bool waitReady()
    {
        return waitUntil([this] {
            return m_browser->readyState() == platform::kReadyStateComplete && !m_browser->busy();
        });
    }

    // Asserts that an answer came back, not what it was: a click yields no useful value, yet the
    // optional is filled. What the click sets off may still be under way on return, so callers
    // wait for its effect separately.
    void runScript(const QString &script)
    {
        ASSERT_TRUE(platform::runScriptIn(m_browser->view()->page(), script, kScriptLimitMs));
    }

    // Finds the first event with exactly this reported address, or null when the handler never
    // heard of it. The pointer goes into m_events and is invalid once another event is appended or
    // the list is cleared, so use it before waiting again.
    const BeforeNavigate *eventFor(const std::string &url) const
    {
        for (const auto &event : m_events)
            if (event.url == url)
                return &event;
        return nullptr;
    }

    std::filesystem::path m_dir;
    std::unique_ptr<WebEngineBrowser> m_browser;
    // Events in order of arrival, from the first load of the test on. A test that judges later
    // loads only clears the list after its starting page is up.
    std::vector<BeforeNavigate> m_events;
    std::function<void(BeforeNavigate &)> m_decide;
};

bool isCommand(const BeforeNavigate &event)
{
    return platform::isCommandUrl(event.url);
}

TEST_F(WebEngineBrowserTest, CancelledCommandLinkReachesHandlerDecodedAndPageStays)
{
    const std::string index = page("index.htm", "<html><body><a id=\"lnk\" href=\"navigation:PR(1234 56)\">part</a>"
                                                "<input id=\"txt\" value=\"caf\xE9\"></body></html>");
    // In place before the first load, so the page itself passes through it as well: isCommand is
    // false for its file address and that load proceeds, while the link's command is cancelled.
    m_decide = [](BeforeNavigate &event) { event.cancel = isCommand(event); };
    load(index);

    runScript(QStringLiteral("document.getElementById('lnk').click();"));
    // The script's answer does not mean that the navigation has been reported, so the event itself
    // is waited for. The link is matched with a plain blank between 1234 and 56, not with %20.
    ASSERT_TRUE(waitUntil([&] { return eventFor("navigation:PR(1234 56)") != nullptr; }));
    EXPECT_TRUE(eventFor("navigation:PR(1234 56)")->isMainFrame);

    ASSERT_TRUE(waitReady());
    EXPECT_EQ(m_browser->documentUrl(), "file://" + index);
    EXPECT_EQ(m_browser->elementValue("txt"), "caf\xE9"); // still the page, read as windows-1252
}

TEST_F(WebEngineBrowserTest, LoadQueuedAfterCancelIsWaitedFor)
{
    // The engine's report of the cancelled link comes after the handler has
    // queued the next page; the wait must not take it for that page's end.
    const std::string index =
        page("index.htm", "<html><body><a id=\"lnk\" href=\"navigation:CATALOG(AB)\">x</a></body></html>");
    // The field stands before the 3000 paragraphs that make the load a long one. The address and
    // the value "two" are checked only after the wait, so a wait that ended on the cancelled link
    // would still find the index page.
    std::string big = "<html><body><input id=\"p2\" value=\"two\">";
    for (int i = 0; i < 3000; ++i)
        big += "<p>line " + std::to_string(i) + "</p>";
    const std::string second = page("second.htm", big + "</body></html>");
    bool queued = false;
    m_decide = [&](BeforeNavigate &event) {
        if (isCommand(event)) {
            event.cancel = true;
            // The navigation is posted, so it runs after the handler has returned with its cancel
            // and not inside it. The posted function refers to locals of the test; the wait on
            // queued further down makes sure it has run while they still exist.
            m_browser->post([&] {
                m_browser->navigate(second);
                queued = true;
            });
        }
    };
    load(index);

    runScript(QStringLiteral("document.getElementById('lnk').click();"));
    ASSERT_TRUE(waitUntil([&] { return eventFor("navigation:CATALOG(AB)") != nullptr; }));
    // Waiting on the queued load itself: a poll of busy() can miss a load that
    // starts and ends within one slice.
    ASSERT_TRUE(waitUntil([&] { return queued; }));
    ASSERT_TRUE(waitReady());
    EXPECT_EQ(m_browser->documentUrl(), "file://" + second);
    EXPECT_EQ(m_browser->elementValue("p2"), "two");
}

TEST_F(WebEngineBrowserTest, FrameLoadReachesHandlerWithFrameName)
{
    // The frameset names its right frame's file in another case than the disc.
    page("left.htm", "<html><body>left</body></html>");
    page("right.htm", "<html><body><input id=\"r1\" value=\"right\"></body></html>");
    const std::string second = page("second.htm", "<html><body><input id=\"p2\" value=\"two\"></body></html>");
    const std::string main = page("Main.HTM", "<html><frameset cols=\"30%,*\"><frame name=\"gauche\" src=\"left.htm\">"
                                              "<frame name=\"droite\" src=\"RIGHT.HTM\"></frameset></html>");
    load(main);
    EXPECT_EQ(m_browser->elementValue("r1", "droite"), "right");

    // True means that the frame was found. The load then goes through the same handler as a page
    // load, with the frame's name in the event and isMainFrame false.
    ASSERT_TRUE(m_browser->navigateFrame(second, "droite"));
    ASSERT_TRUE(waitReady());
    const BeforeNavigate *event = eventFor("file://" + second);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->targetFrameName, "droite");
    EXPECT_FALSE(event->isMainFrame);
    EXPECT_EQ(m_browser->elementValue("p2", "droite"), "two");
    // Loading a frame changes the frame's document only; the browser's address remains that of the
    // frameset.
    EXPECT_EQ(m_browser->documentUrl(), "file://" + main);

    EXPECT_FALSE(m_browser->navigateFrame(second, "nosuchframe"));
}

TEST_F(WebEngineBrowserTest, CancelledFrameLoadLeavesFrame)
{
    page("right.htm", "<html><body><input id=\"r1\" value=\"right\"></body></html>");
    const std::string second = page("second.htm", "<html><body><input id=\"p2\" value=\"two\"></body></html>");
    const std::string main =
        page("main.htm", "<html><frameset cols=\"*\"><frame name=\"droite\" src=\"right.htm\"></frameset></html>");
    load(main);
    // Set once the frameset is up, so the decision meets only loads asked for from here on and
    // right.htm is already in its frame.
    m_decide = [](BeforeNavigate &event) { event.cancel = event.targetFrameName == "droite"; };
    ASSERT_TRUE(m_browser->navigateFrame(second, "droite"));
    ASSERT_TRUE(waitReady());
    // The recorded event shows that the load was asked for and then cancelled. Without this check
    // an unchanged frame could also mean that nothing had been tried.
    ASSERT_NE(eventFor("file://" + second), nullptr);
    EXPECT_EQ(m_browser->elementValue("r1", "droite"), "right");
}

// A page reads only the folders it is given: its frames there load, files
// elsewhere (named or reached through a link) do not.
TEST_F(WebEngineBrowserTest, PagesReadOnlyTheGivenFolders)
{
    const std::filesystem::path disc = m_dir / "disc", work = m_dir / "work", outside = m_dir / "outside";
    testsupport::writeFile(outside / "secret.htm", "<html><body><input id=\"s1\" value=\"secret\"></body></html>");
    // The length is passed because the data holds zero bytes, at which a string built from the
    // bare literal would end.
    testsupport::writeFile(outside / "pic.gif", std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00"
                                                            "\x00\x00!\xf9\x04\x01\x00\x00\x00\x00,\x00\x00\x00\x00"
                                                            "\x01\x00\x01\x00\x00\x02\x02D\x01\x00;",
                                                            43));
    // Makes an image whose outcome is written into the page's own "probe" field. The field starts
    // empty, so there are three states: empty for undecided, "read" for loaded and "refused" for
    // failed.
    const auto probe = [](const std::string &src) {
        return "<img src=\"" + src + "\" onload=\"document.getElementById('probe').value='read'\""
               " onerror=\"document.getElementById('probe').value='refused'\">";
    };
    // The pages carry native (UTF-8) paths.
    const std::string head = "<html><head><meta charset=\"utf-8\"></head>";
    testsupport::writeFile(disc / "left.htm", head + "<body><input id=\"probe\" value=\"\">" +
                                                  probe("file://" + (outside / "pic.gif").string()) + "</body></html>");
    // Asks for PIC.GIF while the file is pic.gif, so an allowed folder must also be read when the
    // case differs. The frameset does the same with LEFT.HTM.
    testsupport::writeFile(disc / "own.htm", head + "<body><input id=\"probe\" value=\"\">" +
                                                 probe("PIC.GIF") + "</body></html>");
    // Neither the copy nor the link creates a folder, so both come after the pages whose writing
    // has made disc and outside.
    std::filesystem::copy_file(outside / "pic.gif", disc / "pic.gif");
    std::filesystem::create_symlink(outside / "secret.htm", disc / "link.htm");
    testsupport::writeFile(work / "top.htm",
                           head + "<frameset cols=\"25%,25%,25%,*\"><frame name=\"gauche\" src=\"file://" +
                               (disc / "LEFT.HTM").string() + "\"><frame name=\"own\" src=\"file://" +
                               (disc / "own.htm").string() + "\"><frame name=\"droite\" src=\"file://" +
                               (outside / "secret.htm").string() + "\"><frame name=\"lien\" src=\"file://" +
                               (disc / "link.htm").string() + "\"></frameset></html>");
    // The list ends with an empty path, which must not open the rest of the disc: the files in
    // outside still have to be refused. The function refers to the local paths disc and work, and
    // the setting belongs to the class and not to this browser, so it is cleared at the end of the
    // test.
    WebEngineBrowser::setPageFolders([&] { return std::vector<std::filesystem::path>{disc, work, {}}; });
    load(platform::textFromPath(work / "top.htm"));
    // A frame's image is decided some time after the page is ready, so this polls until the field
    // is no longer empty. If the wait gives up, the result is the last value read or an empty
    // string, which matches neither expected word.
    const auto probed = [&](const char *frame) {
        std::optional<std::string> value;
        waitUntil([&] {
            value = m_browser->elementValue("probe", frame);
            return value && !value->empty();
        });
        return value.value_or("");
    };
    EXPECT_EQ(probed("gauche"), "refused");
    EXPECT_EQ(probed("own"), "read");
    // An absent element gives nullopt, which also differs from "secret". The check thus holds
    // whatever the refused frame shows instead; the same goes for the frame that leads there
    // through the link.
    EXPECT_NE(m_browser->elementValue("s1", "droite"), std::optional<std::string>("secret"));
    EXPECT_NE(m_browser->elementValue("s1", "lien"), std::optional<std::string>("secret"));
    WebEngineBrowser::setPageFolders(nullptr);
}

// A destination with nothing but its table of named procedures, which is what a forwarder needs to
// find the one to run.
class Window : public orva::NamedProcedures {};

TEST_F(WebEngineBrowserTest, ForwardedClickRunsProcedureThatReplacesItsPage)
{
    const std::string ask = page("ask.htm", "<html><body><input type=\"button\" id=\"btnValid\" value=\"OK\">"
                                            "</body></html>");
    const std::string next = page("next.htm", "<html><body><input id=\"n\" value=\"next\"></body></html>");
    load(ask);

    auto window = std::make_shared<Window>();
    int calls = 0;
    // Registered as "Cancel_CD" and asked for as "cancel_cd" below: the call is found only if the
    // lookup ignores case.
    window->addProcedure("Cancel_CD", [&] {
        ++calls;
        // The procedure loads another page and waits for it, as the check
        // procedures do.
        m_browser->navigate(next);
        // This wait runs inside the click's procedure, while the page whose element holds the
        // forwarder is being replaced. The forwarder must survive until the procedure returns,
        // although its page goes away in between.
        EXPECT_TRUE(waitReady());
    });
    auto forwarder = std::make_shared<clsForward>();
    forwarder->Set_Destination(window, "cancel_cd");
    ASSERT_TRUE(m_browser->setElementClick("btnValid", forwarder));
    // The weak pointer watches the lifetime without prolonging it. Once the test's own pointer is
    // reset, only the browser's hold on behalf of the element keeps the forwarder alive.
    std::weak_ptr<clsForward> held = forwarder;
    forwarder.reset();
    EXPECT_FALSE(held.expired()); // the element holds it

    runScript(QStringLiteral("document.getElementById('btnValid').click();"));
    ASSERT_TRUE(waitUntil([&] { return calls == 1; }));
    ASSERT_TRUE(waitReady());
    EXPECT_EQ(m_browser->documentUrl(), "file://" + next);
    EXPECT_TRUE(held.expired()); // released with its page
    // Counted again after the new page is ready, so a second delivery of the same click would show
    // up here.
    EXPECT_EQ(calls, 1);
    // A forwarded click must not also appear as a jump to an empty anchor of the page, which would
    // be reported as the address with "#" at its end.
    EXPECT_EQ(eventFor("file://" + ask + "#"), nullptr);

    EXPECT_FALSE(m_browser->setElementClick("missing", std::make_shared<clsForward>()));
}

TEST_F(WebEngineBrowserTest, DocumentReadsAndWrites)
{
    const std::string index = page("index.htm", "<html><body bgcolor=\"white\"><input id=\"txt\" value=\"a\">"
                                                "<div id=\"d\">x</div></body></html>");
    load(index);
    EXPECT_EQ(m_browser->elementValue("txt"), "a");
    // Quotation marks, a backslash and a byte above ASCII must come back byte for byte, so the
    // value may not be altered by quoting or by the change of encoding on either way.
    EXPECT_TRUE(m_browser->setElementValue("txt", "\"quoted\"\\ and \xE9"));
    EXPECT_EQ(m_browser->elementValue("txt"), "\"quoted\"\\ and \xE9");
    // Reading tells "nothing there" from "empty": nullopt stands for a missing element, a missing
    // frame or an element without a value, and an empty string remains a real value. Writing to a
    // missing element returns false.
    EXPECT_EQ(m_browser->elementValue("missing"), std::nullopt);
    EXPECT_FALSE(m_browser->setElementValue("missing", "v"));
    EXPECT_EQ(m_browser->elementValue("d"), std::nullopt); // no value property

    EXPECT_EQ(m_browser->bodyAttribute(platform::BodyAttribute::BgColor), "white");
    EXPECT_TRUE(m_browser->setBodyAttribute(platform::BodyAttribute::BgColor, "#00308F"));
    EXPECT_TRUE(m_browser->setBodyAttribute(platform::BodyAttribute::Text, "#42599C"));
    EXPECT_TRUE(m_browser->setBodyAttribute(platform::BodyAttribute::InnerHtml, "<b id=\"s\">INDEX</b>"));
    EXPECT_EQ(m_browser->bodyAttribute(platform::BodyAttribute::BgColor), "#00308F");
    EXPECT_EQ(m_browser->bodyAttribute(platform::BodyAttribute::Text), "#42599C");
    EXPECT_EQ(m_browser->bodyAttribute(platform::BodyAttribute::InnerHtml), "<b id=\"s\">INDEX</b>");
    EXPECT_EQ(m_browser->bodyAttribute(platform::BodyAttribute::Text, "nosuchframe"), std::nullopt);
}

TEST_F(WebEngineBrowserTest, NewWindowIsRefused)
{
    const std::string other = page("other.htm", "<html><body>other</body></html>");
    const std::string index = page("index.htm", "<html><body><a id=\"nw\" target=\"_blank\" href=\"other.htm\">x</a>"
                                                "<input id=\"txt\" value=\"a\"></body></html>");
    load(index);
    runScript(QStringLiteral("document.getElementById('nw').click();"));
    ASSERT_TRUE(waitReady());
    EXPECT_EQ(m_browser->documentUrl(), "file://" + index);
    EXPECT_EQ(m_browser->elementValue("txt"), "a");
    // The handler is not asked about the new window at all, so a refused window leaves no event
    // that a handler could take for a page load.
    EXPECT_EQ(eventFor("file://" + other), nullptr);
}

TEST_F(WebEngineBrowserTest, PrintsToPdfFile)
{
    const std::string index = page("index.htm", "<html><body><h1>Picking list 4711</h1></body></html>");
    load(index);
    const std::filesystem::path pdf = m_dir / "out.pdf";
    // Names the file that print writes to. The variable holds for the whole process, so it is
    // removed right after printing and before the first assertion that could leave the test early.
    setenv("ORVA_PRINT_PDF", pdf.c_str(), 1);
    int32_t status = 0;
    EXPECT_EQ(m_browser->queryPrintStatus(status).number, 0);
    EXPECT_TRUE(status & platform::kCommandEnabled);
    const platform::BrowserStatus printed = m_browser->print();
    unsetenv("ORVA_PRINT_PDF");
    EXPECT_EQ(printed.number, 0) << printed.text;
    ASSERT_TRUE(std::filesystem::exists(pdf));
    // A size above 1000 bytes rules out an empty or barely begun file; the five characters checked
    // next are the mark every PDF file starts with.
    EXPECT_GT(std::filesystem::file_size(pdf), 1000u);
    EXPECT_EQ(testsupport::readFile(pdf).substr(0, 5), "%PDF-");
}

TEST_F(WebEngineBrowserTest, FailedPdfPrintNamesTheFileAndWhy)
{
    load(page("index.htm", "<html><body><h1>Picking list 4711</h1></body></html>"));
    // The folder is never created, so opening the file fails with the system's "No such file or
    // directory". Both that reason and the full path must appear in the status text.
    const std::filesystem::path pdf = m_dir / "no such folder" / "out.pdf";
    setenv("ORVA_PRINT_PDF", pdf.c_str(), 1);
    const platform::BrowserStatus printed = m_browser->print();
    unsetenv("ORVA_PRINT_PDF");
    EXPECT_EQ(printed.number, platform::kPrintFailed);
    EXPECT_NE(printed.text.find(platform::textFromPath(pdf)), std::string::npos) << printed.text;
    EXPECT_NE(printed.text.find("No such file or directory"), std::string::npos) << printed.text;
}

TEST_F(WebEngineBrowserTest, GoBackShowsPreviousPage)
{
    const std::string first = page("first.htm", "<html><body><input id=\"a\" value=\"1\"></body></html>");
    const std::string second = page("second.htm", "<html><body><input id=\"a\" value=\"2\"></body></html>");
    load(first);
    load(second);
    m_browser->goBack();
    ASSERT_TRUE(waitReady());
    EXPECT_EQ(m_browser->documentUrl(), "file://" + first);
    // Both pages use the id "a" with different values, so this shows that the document itself went
    // back and not just the address.
    EXPECT_EQ(m_browser->elementValue("a"), "1");
}

TEST_F(WebEngineBrowserTest, BlankPageAndReplacedLoadsLeaveTheBrowserReady)
{
    const std::string first = page("first.htm", "<html><body>first</body></html>");
    const std::string second = page("second.htm", "<html><body>second</body></html>");
    m_browser->navigate("about:blank");
    ASSERT_TRUE(waitUntil([this] { return !m_browser->busy(); }));
    EXPECT_EQ(m_browser->documentUrl(), "about:blank");
    // A load replaced before the engine took it up must not keep the browser busy.
    m_browser->navigate(first);
    m_browser->navigate(second);
    ASSERT_TRUE(waitUntil([this] { return !m_browser->busy(); }));
    EXPECT_EQ(m_browser->documentUrl(), "file://" + second);
    // The blank page is there once the browser is ready: what is written into it stays.
    m_browser->navigate("about:blank");
    ASSERT_TRUE(waitUntil([this] { return !m_browser->busy(); }));
    ASSERT_TRUE(m_browser->setBodyAttribute(platform::BodyAttribute::InnerHtml, "strip"));
    EXPECT_EQ(m_browser->bodyAttribute(platform::BodyAttribute::InnerHtml), "strip");
}

// Waits that must end well before any limit: each case is one way the ready
// state once stayed false until the caller gave up.
TEST_F(WebEngineBrowserTest, ReadyStateEndsWithoutWaitingOutALimit)
{
    constexpr int kWellUnderLimitMs = 4000;
    std::string big = "<html><body>";
    // With 20000 paragraphs ahead of the field, a load of this page is still pending when the next
    // step of a case replaces it.
    for (int i = 0; i < 20000; ++i)
        big += "<p>line " + std::to_string(i) + "</p>";
    const std::string slow = page("slow.htm", big + "<input id=\"p2\" value=\"two\"></body></html>");
    const std::string other = page("other.htm", "<html><body><input id=\"p2\" value=\"other\"></body></html>");
    page("right.htm", "<html><body>right</body></html>");
    const std::string main =
        page("main.htm", "<html><frameset cols=\"*\"><frame name=\"droite\" src=\"right.htm\"></frameset></html>");
    const std::string first = page("first.htm", "<html><body>first</body></html>");
    const std::string upperOther = platform::textFromPath(m_dir / "OTHER.HTM");
    // A page shown and still being read when the next load is asked for: its
    // script holds the engine's reading for a while.
    const std::string held = page("held.htm", "<html><body><input id=\"p2\" value=\"held\"><script>"
                                              "var t=Date.now();while(Date.now()-t<1000){}</script></body></html>");
    // Brings the browser to the point where held.htm is already the reported address but its
    // script still spins for a second. The busy check proves that this moment was caught; without
    // it a case could pass on a page that had finished loading.
    const auto startHeld = [&] {
        m_browser->navigate(held);
        ASSERT_TRUE(waitUntil([&] { return m_browser->documentUrl() == "file://" + held; }, kWellUnderLimitMs, 1));
        ASSERT_TRUE(m_browser->busy());
    };

    // act starts from the loaded frameset and returns with its last request still open. shown is
    // the address that must stand once the browser is ready again.
    struct Case {
        const char *name;
        std::function<void()> act;
        std::string shown;
    };
    const Case cases[] = {
        {"BlankReplacesPageWithFrameLoadPending",
         [&] {
             // The frame's load is pending when the page that holds the frame is replaced. The
             // browser must become ready on the new page's account and not go on waiting for a
             // frame that no longer exists.
             ASSERT_TRUE(m_browser->navigateFrame(slow, "droite"));
             m_browser->navigate("about:blank");
         },
         "about:blank"},
        {"PageReplacesPageWithFrameLoadPending",
         [&] {
             ASSERT_TRUE(m_browser->navigateFrame(slow, "droite"));
             m_browser->navigate(first);
         },
         "file://" + first},
        {"FrameLoadInAnotherCase", [&] { ASSERT_TRUE(m_browser->navigateFrame(upperOther, "droite")); },
         "file://" + main},
        {"BlankReplacesPageStillLoading",
         [&] {
             // A failed assertion inside startHeld returns from startHeld only. This wrapper
             // passes the failure on, so the case does not go on from the wrong state.
             ASSERT_NO_FATAL_FAILURE(startHeld());
             m_browser->navigate("about:blank");
         },
         "about:blank"},
        {"PageReplacesPageStillLoading",
         [&] {
             ASSERT_NO_FATAL_FAILURE(startHeld());
             m_browser->navigate(other);
         },
         "file://" + other},
        {"BackWhilePageStillLoading",
         [&] {
             // The held page has already taken its place in the history when it is left, so one
             // step back from it leads to the frameset.
             ASSERT_NO_FATAL_FAILURE(startHeld());
             m_browser->goBack();
         },
         "file://" + main},
        {"BackReplacesLoadNotYetBegun",
         [&] {
             // The load of held.htm is replaced before it begins, so it leaves no entry in the
             // history. The entries are main and then first, and going back from first shows main;
             // had held.htm counted, the result would be first.
             load(first);
             m_browser->navigate(held);
             m_browser->goBack();
         },
         "file://" + main},
        {"BackOntoBlank",
         [&] {
             m_browser->navigate("about:blank");
             ASSERT_TRUE(waitReady());
             load(first);
             m_browser->goBack();
         },
         "about:blank"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one browser, so each starts from the same loaded frameset whatever the
        // case before it left behind.
        load(main);
        m_events.clear();
        // Begins after the starting page is loaded, so only warnings from the case itself are
        // counted.
        testsupport::LogCapture log;
        c.act();
        EXPECT_TRUE(waitUntil(
            [this] { return m_browser->readyState() == platform::kReadyStateComplete && !m_browser->busy(); }));
        // No wait of the adapter ran to its limit.
        EXPECT_EQ(log.warnings("orva.browser"), "");
        EXPECT_EQ(m_browser->documentUrl(), c.shown);
        // The document in the view is that page's, not the one before.
        const auto href = platform::runScriptIn(m_browser->view()->page(), QStringLiteral("location.href"), kScriptLimitMs);
        ASSERT_TRUE(href);
        // location.href is the engine's own spelling of the address; reportedUrl brings it into
        // the form that documentUrl and shown use, so that the two can be compared.
        EXPECT_EQ(WebEngineBrowser::reportedUrl(QUrl(href->toString())), c.shown);
    }
}

TEST_F(WebEngineBrowserTest, FrameLoadsAskedInARowEachKeepTheirFrame)
{
    // As after a search: the handler cancels the next load of the frame, and
    // the window asks for two loads of it one after the other, the first by a
    // path through "..".
    page("right.htm", "<html><body>right</body></html>");
    page("first.htm", "<html><body><input id=\"p2\" value=\"first\"></body></html>");
    const std::string first = platform::textFromPath(m_dir / "sub" / ".." / "first.htm");
    const std::string second = page("second.htm", "<html><body><input id=\"p2\" value=\"second\"></body></html>");
    const std::string main =
        page("main.htm", "<html><frameset cols=\"*\"><frame name=\"droite\" src=\"right.htm\"></frameset></html>");
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        load(main);
        m_events.clear();
        bool cancelNext = true;
        // Cancels the first load reported for the frame and lets the next one through: first.htm
        // is stopped, second.htm loads. The flag lives in the body of the loop, so m_decide is
        // emptied at the end of the round, before the next round's load could reach a flag that is
        // gone.
        m_decide = [&](BeforeNavigate &event) {
            if (cancelNext && event.targetFrameName == "droite") {
                cancelNext = false;
                event.cancel = true;
            }
        };
        testsupport::LogCapture log;
        ASSERT_TRUE(m_browser->navigateFrame(first, "droite"));
        ASSERT_TRUE(m_browser->navigateFrame(second, "droite"));
        ASSERT_TRUE(waitReady());
        EXPECT_EQ(log.warnings("orva.browser"), "");
        EXPECT_EQ(m_browser->elementValue("p2", "droite"), "second");
        // The cancelled load and the one that replaced it must both carry the frame's name. A name
        // kept for only one request at a time would be missing from one of them.
        for (const BeforeNavigate &event : m_events) {
            SCOPED_TRACE(event.url);
            EXPECT_EQ(event.targetFrameName, "droite");
        }
        m_decide = nullptr;
    }
}

TEST_F(WebEngineBrowserTest, RedirectedFrameLoadKeepsItsFrame)
{
    page("right.htm", "<html><body>right</body></html>");
    page("other.htm", "<html><body><input id=\"p2\" value=\"other\"></body></html>");
    const std::string main =
        page("main.htm", "<html><frameset cols=\"*\"><frame name=\"droite\" src=\"right.htm\"></frameset></html>");
    load(main);
    m_events.clear();
    // A handler that lets only the frames it asked for load.
    m_decide = [](BeforeNavigate &event) { event.cancel = !event.isMainFrame && event.targetFrameName.empty(); };
    ASSERT_TRUE(m_browser->navigateFrame(platform::textFromPath(m_dir / "OTHER.HTM"), "droite"));
    ASSERT_TRUE(waitReady());
    EXPECT_EQ(m_browser->elementValue("p2", "droite"), "other");
    // Without an event the loop below would check nothing and pass.
    ASSERT_FALSE(m_events.empty());
    for (const BeforeNavigate &event : m_events) {
        SCOPED_TRACE(event.url);
        EXPECT_EQ(event.targetFrameName, "droite");
    }
}

// A load whose file differs in case on disk is redirected to that file: the
// handler hears of the load once, as the engine reports it (".." resolved).
TEST_F(WebEngineBrowserTest, CaseRedirectOfALoadIsNoSecondNavigation)
{
    const std::string real = page("Real.htm", "<html><body><input id=\"a\" value=\"1\"></body></html>");
    // The test makes no folder "sub", so the path works only when ".." is resolved in the text
    // before the disc is asked: sub/../REAL.HTM becomes REAL.HTM, which is then matched to
    // Real.htm.
    const std::string asked = platform::textFromPath(m_dir / "sub" / ".." / "REAL.HTM");
    m_browser->navigate(asked);
    ASSERT_TRUE(waitReady());
    EXPECT_EQ(m_browser->elementValue("a"), "1");
    std::vector<std::string> seen;
    for (const auto &event : m_events)
        seen.push_back(event.url);
    // One entry, in the case that was asked for: the handler sees REAL.HTM, while the page that
    // opens is Real.htm.
    EXPECT_EQ(seen, std::vector<std::string>{"file://" + platform::textFromPath(m_dir / "REAL.HTM")});
}

// A script that answers after its wait gave up: the late answer lands in
// nothing of the caller's, and the next script gets its own answer.
TEST_F(WebEngineBrowserTest, LateScriptAnswerIsDropped)
{
    load(page("index.htm", "<html><body>x</body></html>"));
    QWebEnginePage *engine = m_browser->view()->page();
    // The script spins for 400 ms against a limit of 20 ms, so the wait gives up with no value
    // while the answer, 1, is still to come.
    EXPECT_EQ(platform::runScriptIn(engine, QStringLiteral("var t=Date.now();while(Date.now()-t<400){}1"), 20),
              std::nullopt);
    QElapsedTimer clock;
    clock.start();
    // Lets events run for 800 ms, twice the script's own time, so the late answer arrives before
    // the next script is started. If that answer were taken for the next script's, the value below
    // would be 1 and not 2.
    waitUntil([&] { return clock.elapsed() > 800; });
    const auto next = platform::runScriptIn(engine, QStringLiteral("2"), kScriptLimitMs);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->toInt(), 2);
}

// Neither the program nor a link ever shows the listing of a folder, with
// its parent-folder link: the browser shows that the page cannot be found.
TEST_F(WebEngineBrowserTest, FolderIsNeverListed)
{
    std::filesystem::create_directories(m_dir / "disc/FR");
    const std::string index = page("disc/index.htm", "<html><body><a id=\"up\" href=\"FR/\">up</a></body></html>");
    // True when the page looks like a listing, either because its text names index.htm, which lies
    // in the folder, or because it has a link to the parent folder.
    const QString listed = QStringLiteral("(function(){var t=document.body?document.body.innerText:'';"
                                          "return t.indexOf('index.htm')>=0||!!document.querySelector('a[href=\"..\"],#parentDirLinkBox');})()");
    const auto shown = [&](const QString &script) {
        return platform::runScriptIn(m_browser->view()->page(), script, kScriptLimitMs).value_or(QVariant());
    };
    // The folder is asked for with and without a slash at the end, as both spellings name it.
    for (const std::string &folder : {platform::textFromPath(m_dir / "disc"), platform::textFromPath(m_dir / "disc/")}) {
        SCOPED_TRACE(folder);
        m_browser->navigate(folder);
        ASSERT_TRUE(waitReady());
        EXPECT_FALSE(shown(listed).toBool());
        // The folder is not answered with the index.htm inside it either: that page's link would
        // be found under this id, but the result would then also be nullopt, as a link has no
        // value.
        EXPECT_TRUE(m_browser->elementValue("up") == std::nullopt);
    }
    load(index);
    runScript(QStringLiteral("document.getElementById('up').click();"));
    // Right after the click the index page is still complete, so a wait for the ready state alone
    // could end on it. The change of address comes first, then the wait for the page that follows.
    ASSERT_TRUE(waitUntil([&] { return m_browser->documentUrl() != "file://" + index; }));
    ASSERT_TRUE(waitReady());
    // The folder FR is empty, so there is no file name to look for and only the links to the
    // parent folder can give a listing away.
    EXPECT_FALSE(shown(QStringLiteral("!!document.querySelector('a[href=\"..\"],a[href=\"../\"],#parentDirLinkBox')")).toBool());
}

TEST(ReportedUrl, OneFormForEveryAddress)
{
    struct Case {
        const char *name;
        QUrl url;
        std::string reported;
    };
    // The scheme becomes lower case and the rest keeps its case, so NAVIGATION:CATALOG(AB) is
    // reported as navigation:CATALOG(AB). Percent codes are decoded, %20 giving a blank, and a
    // file name comes out in the program's one-byte encoding: the UTF-8 pair C3 A9 is reported as
    // the single byte E9.
    const Case cases[] = {
        {"CommandLinkBlankDecoded", QUrl(QStringLiteral("navigation:PR(1234%2056)")), "navigation:PR(1234 56)"},
        {"SchemeLowerCasedKeywordKept", QUrl(QStringLiteral("NAVIGATION:CATALOG(AB)")), "navigation:CATALOG(AB)"},
        {"KillLink", QUrl(QStringLiteral("KILL:3")), "kill:3"},
        {"FilePathDecoded", QUrl::fromLocalFile(QStringLiteral("/data/my disc/Main.HTM")),
         "file:///data/my disc/Main.HTM"},
        {"RelativeResultLink", QUrl(QStringLiteral("file:///tmp/w/PG(A1%20%201%202%20345)")),
         "file:///tmp/w/PG(A1  1 2 345)"},
        {"FileAnchorKept", QUrl(QStringLiteral("file:///tmp/list.htm#1234")), "file:///tmp/list.htm#1234"},
        {"Blank", QUrl(QStringLiteral("about:blank")), "about:blank"},
        {"LatinFileName", QUrl::fromLocalFile(QString::fromUtf8("/tmp/caf\xC3\xA9.htm")), "file:///tmp/caf\xE9.htm"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WebEngineBrowser::reportedUrl(c.url), c.reported);
    }
    // What the program loads is reported in the form it asked for.
    for (const std::string path : {"/tmp/a b/x.htm", "/tmp/caf\xE9.htm"})
        EXPECT_EQ(WebEngineBrowser::reportedUrl(WebEngineBrowser::toQUrl(path)), platform::urlForPath(path));
    // Only command addresses are decoded by this function; a file address passes through with its
    // %20 intact, unlike in reportedUrl.
    EXPECT_EQ(platform::decodeCommandUrl("file:///a%20b.htm"), "file:///a%20b.htm");
}

} // namespace

TEST(NormalUrl, FileAddressesHaveOneSpelling)
{
    // Only the folder part of a file address is tidied: /opt/orva/../disc becomes /opt/disc, and a
    // doubled slash or "/./" becomes one slash. A ".." after the question mark stays, and so does
    // one inside a command's brackets, where PR(1/../2) is an argument and not a path. Addresses
    // that are not files come back unchanged.
    const std::pair<const char *, const char *> cases[] = {
        {"file:///opt/orva/../disc/DATA/INDEX.HTM", "file:///opt/disc/DATA/INDEX.HTM"},
        {"file:///opt//disc/./x.htm?a=../b#c", "file:///opt/disc/x.htm?a=../b#c"},
        {"file:///d/navigation:PR(1/../2)", "file:///d/navigation:PR(1/../2)"},
        {"about:blank", "about:blank"},
    };
    for (const auto &[given, normal] : cases) {
        SCOPED_TRACE(given);
        EXPECT_EQ(platform::normalUrl(given), normal);
    }
}
