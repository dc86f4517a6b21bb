#include "fake_browser.h"

namespace testsupport {

void FakeBrowser::definePage(const std::string &url, FakeDocument document)
{
    // Keyed in the form navigate produces, so a later lookup matches.
    m_pages[platform::urlForPath(url)] = std::move(document);
}

FakeDocument FakeBrowser::pageFor(const std::string &url) const
{
    const auto it = m_pages.find(url);
    return it == m_pages.end() ? FakeDocument{} : it->second;
}

void FakeBrowser::clickLink(const std::string &url, bool inFrame)
{
    // With inFrame neither branch of deliver applies, as the frame name is empty: the handler
    // hears of the click but no document changes.
    m_queue.push_back([this, url, inFrame] { deliver(url, {}, !inFrame, false, false); });
}

bool FakeBrowser::clickElement(const std::string &id, const std::string &frameName)
{
    const auto it = m_clicks.find({frameName, id});
    if (it == m_clicks.end())
        return false;
    // Keeps the handler alive in case a navigation queued earlier erases it from m_clicks first.
    std::shared_ptr<platform::ClickHandler> handler = it->second;
    m_queue.push_back([handler] { handler->invoke(); });
    return true;
}

bool FakeBrowser::hasClickHandler(const std::string &id, const std::string &frameName) const
{
    return m_clicks.count({frameName, id}) > 0;
}

void FakeBrowser::setPrintStatus(int32_t status, platform::BrowserStatus queryResult)
{
    m_printStatus = status;
    m_printQuery = std::move(queryResult);
}

void FakeBrowser::navigate(const std::string &pathOrUrl)
{
    const std::string url = platform::normalUrl(platform::urlForPath(pathOrUrl));
    m_navigations.push_back({url, {}});
    ++m_pendingLoads;
    m_queue.push_back([this, url] { deliver(url, {}, true, true, false); });
}

bool FakeBrowser::navigateFrame(const std::string &pathOrUrl, const std::string &frameName)
{
    if (!m_document.frames.count(frameName))
        return false;
    const std::string url = platform::normalUrl(platform::urlForPath(pathOrUrl));
    m_navigations.push_back({url, frameName});
    ++m_pendingLoads;
    m_queue.push_back([this, url, frameName] { deliver(url, frameName, false, true, false); });
    return true;
}

void FakeBrowser::deliver(std::string url, std::string frameName, bool isMainFrame, bool programLoad, bool back)
{
    platform::BeforeNavigate event{platform::decodeCommandUrl(url), frameName, isMainFrame, false};
    // As in the engine, a blank page is no navigation the handler hears of.
    if (url != "about:blank") {
        m_handlerUrls.push_back(event.url);
        if (m_handler)
            m_handler(event);
    }
    if (programLoad)
        --m_pendingLoads;
    if (event.cancel)
        return;
    if (isMainFrame) {
        if (back && !m_history.empty())
            m_history.pop_back();
        else if (!m_url.empty())
            m_history.push_back(m_url);
        m_url = url;
        m_document = pageFor(url);
        dropHandlers({}, true);
    } else if (!frameName.empty()) {
        m_document.frames[frameName] = pageFor(url);
        dropHandlers(frameName, false);
    }
}

void FakeBrowser::dropHandlers(const std::string &frameName, bool all)
{
    for (auto it = m_clicks.begin(); it != m_clicks.end();) {
        if (all || it->first.first == frameName)
            it = m_clicks.erase(it);
        else
            ++it;
    }
}

int FakeBrowser::readyState()
{
    ++m_readyStateReads;
    return (m_neverFinish || m_pendingLoads > 0) ? platform::kReadyStateLoading : platform::kReadyStateComplete;
}

bool FakeBrowser::busy()
{
    ++m_busyReads;
    return m_neverFinish || m_pendingLoads > 0;
}

FakeDocument *FakeBrowser::documentOf(const std::string &frameName)
{
    if (frameName.empty())
        return &m_document;
    // Looks at the main document's direct frames only; a frame inside a frame isn't found.
    const auto it = m_document.frames.find(frameName);
    return it == m_document.frames.end() ? nullptr : &it->second;
}

std::optional<std::string> FakeBrowser::elementValue(const std::string &id, const std::string &frameName)
{
    FakeDocument *doc = documentOf(frameName);
    if (!doc)
        return std::nullopt;
    const auto it = doc->values.find(id);
    if (it == doc->values.end())
        return std::nullopt;
    return it->second;
}

bool FakeBrowser::setElementValue(const std::string &id, const std::string &value, const std::string &frameName)
{
    FakeDocument *doc = documentOf(frameName);
    // An element exists only if it has an entry in values, so a test must define one even for a
    // button.
    if (!doc || !doc->values.count(id))
        return false;
    doc->values[id] = value;
    return true;
}

bool FakeBrowser::setElementClick(const std::string &id, std::shared_ptr<platform::ClickHandler> handler,
                                  const std::string &frameName)
{
    FakeDocument *doc = documentOf(frameName);
    if (!doc || !doc->values.count(id))
        return false;
    m_clicks[{frameName, id}] = std::move(handler);
    return true;
}

std::optional<std::string> FakeBrowser::bodyAttribute(platform::BodyAttribute attribute, const std::string &frameName)
{
    FakeDocument *doc = documentOf(frameName);
    if (!doc)
        return std::nullopt;
    switch (attribute) {
    case platform::BodyAttribute::BgColor:
        return doc->bgColor;
    case platform::BodyAttribute::Text:
        return doc->text;
    case platform::BodyAttribute::InnerHtml:
        return doc->innerHtml;
    }
    return std::nullopt;
}

bool FakeBrowser::setBodyAttribute(platform::BodyAttribute attribute, const std::string &value,
                                   const std::string &frameName)
{
    FakeDocument *doc = documentOf(frameName);
    if (!doc)
        return false;
    switch (attribute) {
    case platform::BodyAttribute::BgColor:
        doc->bgColor = value;
        break;
    case platform::BodyAttribute::Text:
        doc->text = value;
        break;
    case platform::BodyAttribute::InnerHtml:
        doc->innerHtml = value;
        break;
    }
    return true;
}

platform::BrowserStatus FakeBrowser::queryPrintStatus(int32_t &status)
{
    // On a failed query the caller's status is left untouched.
    if (m_printQuery.number == 0)
        status = m_printStatus;
    return m_printQuery;
}

platform::BrowserStatus FakeBrowser::print()
{
    ++m_prints;
    return m_printResult;
}

void FakeBrowser::goBack()
{
    ++m_backs;
    if (m_history.empty())
        return;
    // The entry stays in the history until delivery, so a cancelled step back keeps it.
    const std::string url = m_history.back();
    ++m_pendingLoads;
    m_queue.push_back([this, url] { deliver(url, {}, true, true, true); });
}

void FakeBrowser::processEvents()
{
    ++m_pumps;
    // The count is fixed up front: an action posted by a running one waits for the next call. The
    // empty check covers an action that pumps events itself and drains the queue.
    for (size_t n = m_queue.size(); n > 0 && !m_queue.empty(); --n) {
        auto action = std::move(m_queue.front());
        // Removed before it runs, so a nested pump can't run it again.
        m_queue.pop_front();
        action();
    }
}

void FakeBrowser::post(std::function<void()> action)
{
    m_queue.push_back(std::move(action));
}

void FakeBrowser::drain(int limit)
{
    // The limit ends the loop when actions keep queuing new ones.
    for (int i = 0; i < limit && !m_queue.empty(); ++i)
        processEvents();
}

} // namespace testsupport
