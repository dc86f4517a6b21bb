#include "navigation_ledger.h"

#include <algorithm>

namespace platform {

namespace {

// Cancelled addresses kept at most: the engine reports each soon, or never.
constexpr std::size_t kCancelledKept = 32;

} // namespace

void NavigationLedger::askLoad(const std::string &url)
{
    m_ownLoad = OwnLoad{url};
    m_expected.push_back(url);
}

int NavigationLedger::askFrameLoad(const std::string &url, const std::string &frameName)
{
    // Loads asked for one after the other keep their own entries: the engine
    // may report the first after the second was asked for.
    const int serial = ++m_frameSerial;
    m_frameLoads.push_back(FrameLoad{url, frameName, serial, false});
    return serial;
}

void NavigationLedger::dropFrameLoad(int serial)
{
    std::erase_if(m_frameLoads, [serial](const FrameLoad &load) { return load.serial == serial; });
}

void NavigationLedger::askBack(int targetIndex)
{
    m_expected.clear();
    m_ownLoad.reset();
    ++m_backPending;
    m_backTarget = targetIndex;
}

bool NavigationLedger::isOwnLoadAskedAgain(const std::string &url, bool isMainFrame)
{
    if (!isMainFrame || !m_ownLoad || !m_ownLoad->pending || m_ownLoad->url != url)
        return false;
    m_ownLoad->pending = false;
    m_loadInFlight = true;
    return true;
}

NavigationLedger::Request NavigationLedger::classify(const std::string &url, NavigationCause cause, bool isMainFrame)
{
    Request request;
    request.url = url;
    request.isMainFrame = isMainFrame;
    if (!isMainFrame) {
        // The frame load it belongs to: the first asked for at that address
        // and not yet seen.
        const auto load = std::find_if(m_frameLoads.begin(), m_frameLoads.end(),
                                       [&](const FrameLoad &l) { return !l.accepted && l.url == url; });
        if (load != m_frameLoads.end()) {
            request.frameSerial = load->serial;
            request.frameName = load->frameName;
        }
        return request;
    }
    auto it = std::find(m_expected.begin(), m_expected.end(), url);
    // A typed load the engine reports under another spelling is the oldest asked for.
    if (it == m_expected.end() && cause == NavigationCause::Typed && !m_expected.empty())
        it = m_expected.begin();
    if (it != m_expected.end()) {
        // Loads asked for before this one were replaced by it.
        m_expected.erase(m_expected.begin(), it + 1);
        request.ownLoad = true;
    } else if (cause == NavigationCause::BackForward && m_backPending > 0) {
        --m_backPending;
        request.ownLoad = true;
    }
    return request;
}

NavigationLedger::FrameLoad *NavigationLedger::frameLoad(int serial)
{
    const auto found = std::find_if(m_frameLoads.begin(), m_frameLoads.end(),
                                    [&](const FrameLoad &load) { return serial && load.serial == serial; });
    return found == m_frameLoads.end() ? nullptr : &*found;
}

void NavigationLedger::cancelled(const std::string &url)
{
    m_refused = url;
    m_cancelled.push_back(url);
    if (m_cancelled.size() > kCancelledKept)
        m_cancelled.pop_front();
}

NavigationLedger::Replaced NavigationLedger::decide(const Request &request, bool cancel, bool sameDocument)
{
    // The handler may have processed events: the frame load is looked up again.
    FrameLoad *load = frameLoad(request.frameSerial);
    if (cancel) {
        if (request.isMainFrame)
            cancelled(request.url);
        if (load)
            dropFrameLoad(request.frameSerial);
        return Replaced::Nothing;
    }
    if (!request.isMainFrame) {
        if (!load)
            return Replaced::Nothing;
        load->accepted = true;
        return Replaced::Frame;
    }
    // A page started again after a cancel of the same address is a new load.
    std::erase(m_cancelled, request.url);
    if (sameDocument)
        return Replaced::Nothing;
    if (m_ownLoad && m_ownLoad->url != request.url)
        m_ownLoad.reset();
    m_loadInFlight = true;
    m_frameLoads.clear();
    m_frames.clear();
    return Replaced::Document;
}

bool NavigationLedger::report(const std::string &url, LoadReport report, int historyIndex)
{
    if (m_refused && report != LoadReport::Started && url == *m_refused)
        m_refused.reset();
    const auto cancelled = std::find(m_cancelled.begin(), m_cancelled.end(), url);
    if (cancelled != m_cancelled.end()) {
        // The engine's report of a navigation the handler cancelled: the page
        // shown is still the old one.
        if (report != LoadReport::Started)
            m_cancelled.erase(cancelled);
        return false;
    }
    if (report == LoadReport::Started) {
        m_loadInFlight = true;
        // A new top document ends every frame load of the old one, also when
        // the load never passed the navigation check (about:blank).
        m_frameLoads.clear();
        m_frames.clear();
        return false;
    }
    if (m_ownLoad && m_ownLoad->url == url) {
        if (report == LoadReport::Dropped && !m_ownLoad->askedAgain) {
            m_ownLoad->askedAgain = true;
            m_ownLoad->pending = true;
            return true;
        }
        m_ownLoad.reset();
    }
    m_loadInFlight = false;
    // A Back ends wherever it lands, about:blank included.
    if (m_backPending > 0 && historyIndex <= m_backTarget)
        m_backPending = 0;
    // Some loads (about:blank) never pass the navigation check: their end, and
    // the end of any load that replaced them, settles what was asked for.
    const auto done = std::find(m_expected.begin(), m_expected.end(), url);
    if (done != m_expected.end())
        m_expected.erase(m_expected.begin(), done + 1);
    return false;
}

void NavigationLedger::framesFinished(const std::map<std::string, int> &lastSerials)
{
    // The serial of the last load a frame finished ends the loads asked for
    // that frame before it too.
    std::erase_if(m_frameLoads, [&](const FrameLoad &load) {
        const auto it = lastSerials.find(load.frameName);
        return it != lastSerials.end() && it->second >= load.serial;
    });
}

bool NavigationLedger::busy() const
{
    return !m_expected.empty() || m_backPending > 0 || m_loadInFlight || !m_frameLoads.empty();
}

} // namespace platform
