#pragma once

#include "browser.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// A document of the fake: elements by id with their values, the body, and
// the documents of its frames by name.
struct FakeDocument {
    std::map<std::string, std::string> values;
    std::string bgColor;
    std::string text;
    std::string innerHtml;
    std::map<std::string, FakeDocument> frames;
};

// One load the program asked for.
struct FakeNavigation {
    std::string url; // reported form
    std::string frameName;

    bool operator==(const FakeNavigation &) const = default;
};

// A browser without an engine. Like the real one it tells the before-navigate
// handler about a navigation only after the call that caused it has returned:
// navigations, clicks and posted actions wait in a queue that processEvents()
// runs (each call runs what was queued before it started).
class FakeBrowser : public platform::Browser {
public:
    // The document that a load of url (any form navigate accepts) shows; an
    // address without one shows an empty document.
    void definePage(const std::string &url, FakeDocument document);

    // The user clicks a link of the document (or of a frame's document, with
    // inFrame): reaches the handler on the next pump, without a frame name.
    void clickLink(const std::string &url, bool inFrame = false);
    // The user clicks an element: its click handler runs on the next pump.
    // False when nothing is bound to it.
    bool clickElement(const std::string &id, const std::string &frameName = {});

    // Loads never complete (for the waits' limits).
    void setLoadsNeverFinish(bool never) { m_neverFinish = never; }

    // What the print command reports and does.
    void setPrintStatus(int32_t status, platform::BrowserStatus queryResult = {});
    void setPrintResult(platform::BrowserStatus result) { m_printResult = std::move(result); }

    // Runs the queue until it is empty (at most limit rounds).
    void drain(int limit = 100);

    const std::vector<FakeNavigation> &navigations() const { return m_navigations; }
    FakeDocument &document() { return m_document; }
    const std::vector<std::string> &handlerUrls() const { return m_handlerUrls; }
    int pumps() const { return m_pumps; }
    int readyStateReads() const { return m_readyStateReads; }
    int busyReads() const { return m_busyReads; }
    int prints() const { return m_prints; }
    int backs() const { return m_backs; }
    bool hasClickHandler(const std::string &id, const std::string &frameName = {}) const;

    // platform::Browser
    void navigate(const std::string &pathOrUrl) override;
    bool navigateFrame(const std::string &pathOrUrl, const std::string &frameName) override;
    void setBeforeNavigate(BeforeNavigateHandler handler) override { m_handler = std::move(handler); }
    int readyState() override;
    bool busy() override;
    std::string documentUrl() override { return m_url; }
    std::optional<std::string> elementValue(const std::string &id, const std::string &frameName = {}) override;
    bool setElementValue(const std::string &id, const std::string &value, const std::string &frameName = {}) override;
    bool setElementClick(const std::string &id, std::shared_ptr<platform::ClickHandler> handler,
                         const std::string &frameName = {}) override;
    std::optional<std::string> bodyAttribute(platform::BodyAttribute attribute,
                                             const std::string &frameName = {}) override;
    bool setBodyAttribute(platform::BodyAttribute attribute, const std::string &value,
                          const std::string &frameName = {}) override;
    platform::BrowserStatus queryPrintStatus(int32_t &status) override;
    platform::BrowserStatus print() override;
    void goBack() override;
    void processEvents() override;
    void post(std::function<void()> action) override;

private:
    void deliver(std::string url, std::string frameName, bool isMainFrame, bool programLoad, bool back);
    FakeDocument *documentOf(const std::string &frameName);
    FakeDocument pageFor(const std::string &url) const;
    void dropHandlers(const std::string &frameName, bool all);

    BeforeNavigateHandler m_handler;
    std::map<std::string, FakeDocument> m_pages;
    FakeDocument m_document;
    std::string m_url;
    std::vector<std::string> m_history;
    std::deque<std::function<void()>> m_queue;
    std::map<std::pair<std::string, std::string>, std::shared_ptr<platform::ClickHandler>> m_clicks;
    std::vector<FakeNavigation> m_navigations;
    std::vector<std::string> m_handlerUrls;
    int m_pendingLoads = 0;
    bool m_neverFinish = false;
    int32_t m_printStatus = platform::kCommandSupported | platform::kCommandEnabled;
    platform::BrowserStatus m_printQuery;
    platform::BrowserStatus m_printResult;
    int m_pumps = 0;
    int m_readyStateReads = 0;
    int m_busyReads = 0;
    int m_prints = 0;
    int m_backs = 0;
};

} // namespace testsupport
