#include "webengine_browser.h"

#include "browser_log.h"
#include "cp1252.h"
#include "files.h"
#include "qt_language.h"
#include "qt_text.h"
#include "webengine_setup.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <vector>

#include <unistd.h>

static const QLoggingCategory &lcBrowser() { return platform::browserLog(); }

namespace platform {

namespace {

// A JavaScript string literal.
QString jsString(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'"' || u == u'\\') {
            out += QLatin1Char('\\');
            out += c;
        } else if (u < 0x20 || u == 0x2028 || u == 0x2029) {
            out += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
        } else {
            out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

QString jsText(const std::string &cp1252)
{
    return jsString(toQString(cp1252));
}

// Command links and the forwarder's clicks never load anything: the request
// fails here, after the navigation handler has cancelled it.
class RefusingSchemeHandler : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob *job) override
    {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
    }
};

// Addresses the interceptor below redirected to, not yet seen as a navigation
// (requests of a page's resources are never seen: the oldest go).
class CaseRedirects {
public:
    void add(const QUrl &url)
    {
        const std::lock_guard lock(m_mutex);
        m_urls.push_back(url);
        if (m_urls.size() > 32)
            m_urls.pop_front();
    }
    // True, and forgotten, when url is one of them.
    bool take(const QUrl &url)
    {
        const std::lock_guard lock(m_mutex);
        const auto it = std::find(m_urls.begin(), m_urls.end(), url);
        if (it == m_urls.end())
            return false;
        m_urls.erase(it);
        return true;
    }

private:
    std::mutex m_mutex;
    std::deque<QUrl> m_urls;
};

CaseRedirects &caseRedirects()
{
    static CaseRedirects redirects;
    return redirects;
}

std::function<std::vector<std::filesystem::path>()> &pageFolders()
{
    static std::function<std::vector<std::filesystem::path>()> folders;
    return folders;
}

// True when path, its links followed, lies in one of the folders that pages
// may read, or when no folders were given.
bool mayLoad(const std::filesystem::path &path)
{
    if (!pageFolders())
        return true;
    std::error_code ec;
    const std::filesystem::path file = std::filesystem::weakly_canonical(path, ec);
    if (ec)
        return false;
    for (const std::filesystem::path &folder : pageFolders()()) {
        if (folder.empty())
            continue;
        const std::filesystem::path root = std::filesystem::weakly_canonical(folder, ec);
        if (ec)
            continue;
        const auto [rootEnd, fileAt] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
        if (rootEnd == root.end() || (std::next(rootEnd) == root.end() && rootEnd->empty()))
            return true;
    }
    return false;
}

// Pages may read files only in the folders given to setPageFolders. Pages on
// a disc name their files in any case, and the pages the programs write carry
// letters outside cp1252 as escapes: a file request whose path does not exist
// goes to the file that it names once the escapes are undone, looked up
// case-blind.
class FileRequestInterceptor : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        const QUrl url = info.requestUrl();
        if (!url.isLocalFile())
            return;
        const std::filesystem::path path = pathFromQString(url.toLocalFile());
        std::error_code ec;
        if (std::filesystem::is_directory(path, ec)) {
            // Never a folder's listing: the page of a file that cannot be
            // found (a name longer than any file system allows).
            QUrl missing = QUrl::fromLocalFile(url.toLocalFile() + QStringLiteral("/") + QString(300, u'_'));
            caseRedirects().add(missing);
            info.redirect(missing);
            return;
        }
        const auto found = std::filesystem::exists(path, ec)
                               ? std::optional(path)
                               : resolveCaseBlind(pathFromText(textFromEngineFile(url.toLocalFile())));
        if (!mayLoad(found.value_or(path))) {
            qCDebug(lcBrowser) << "refused" << url;
            info.block(true);
            return;
        }
        if (!found || *found == path)
            return;
        QUrl target = QUrl::fromLocalFile(qStringFromPath(*found));
        target.setQuery(url.query());
        target.setFragment(url.fragment());
        caseRedirects().add(target);
        info.redirect(target);
    }
};

// Waits in a nested event loop until done() holds or ms have passed.
constexpr int kPostDelayMs = 5;

template <typename Done> bool waitFor(Done done, int ms)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(ms);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(5);
    loop.exec();
    return done();
}

} // namespace

// The page: hands navigations to the browser and refuses new windows.
class WebEnginePage : public QWebEnginePage {
public:
    WebEnginePage(QWebEngineProfile *profile, WebEngineBrowser *browser)
        : QWebEnginePage(profile, browser), m_browser(browser)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        return m_browser->acceptNavigation(url, int(type), isMainFrame);
    }

    QWebEnginePage *createWindow(WebWindowType) override
    {
        return nullptr;
    }

    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &message, int line,
                                  const QString &source) override
    {
        qCDebug(lcBrowser) << source << line << message;
    }

private:
    WebEngineBrowser *m_browser;
};

void WebEngineBrowser::setPageFolders(std::function<std::vector<std::filesystem::path>()> folders)
{
    pageFolders() = std::move(folders);
}

QWebEngineProfile *WebEngineBrowser::sharedProfile()
{
    static QPointer<QWebEngineProfile> profile;
    if (profile)
        return profile;
    profile = new QWebEngineProfile(QCoreApplication::instance());
    for (const char *scheme : {kNavigationScheme, kKillScheme, kForwardScheme})
        profile->installUrlSchemeHandler(QByteArray(scheme), new RefusingSchemeHandler(profile));
    profile->setUrlRequestInterceptor(new FileRequestInterceptor(profile));
    QWebEngineSettings *settings = profile->settings();
    settings->setDefaultTextEncoding(QStringLiteral("windows-1252"));
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    return profile;
}

WebEngineBrowser::WebEngineBrowser(QWidget *parent)
    : m_view(new QWebEngineView(parent))
{
    m_page = new WebEnginePage(sharedProfile(), this);
    m_view->setPage(m_page);
    connect(m_page, &QWebEnginePage::loadingChanged, this, &WebEngineBrowser::onLoadingChanged);
}

WebEngineBrowser::~WebEngineBrowser()
{
    if (m_view)
        m_view->setPage(nullptr);
    delete m_page;
    m_page = nullptr;
    delete m_view.data();
}

std::string WebEngineBrowser::reportedUrl(const QUrl &url)
{
    if (url.isLocalFile()) {
        std::string out = "file://";
        out += textFromEngineFile(url.toLocalFile());
        if (url.hasQuery())
            out.append(1, '?').append(fromQString(url.query(QUrl::FullyDecoded)));
        if (url.hasFragment())
            out.append(1, '#').append(fromQString(url.fragment(QUrl::FullyDecoded)));
        return out;
    }
    return decodeCommandUrl(fromQString(url.toString(QUrl::FullyEncoded)));
}

QUrl WebEngineBrowser::toQUrl(const std::string &pathOrUrl)
{
    // In the form the engine reports it: "dir/../x" as "x", so that the
    // navigation is known for the load it belongs to.
    if (urlForPath(pathOrUrl) == pathOrUrl)
        return QUrl(toQString(pathOrUrl)).adjusted(QUrl::NormalizePathSegments);
    return QUrl::fromLocalFile(toQString(pathOrUrl)).adjusted(QUrl::NormalizePathSegments);
}

void WebEngineBrowser::navigate(const std::string &pathOrUrl)
{
    awaitRefusalEnd();
    endLoadUnderWay();
    const QUrl url = toQUrl(pathOrUrl);
    m_ownLoad = OwnLoad{url, reportedUrl(url)};
    m_expected.push_back(m_ownLoad->reported);
    m_page->load(url);
}

bool WebEngineBrowser::navigateFrame(const std::string &pathOrUrl, const std::string &frameName)
{
    awaitRefusalEnd();
    const QUrl url = toQUrl(pathOrUrl);
    const int serial = ++m_frameSerial;
    // The frame element's load event marks the end of the load; the host polls
    // for the mark while it waits.
    const QString script = QStringLiteral(
                               "(function(n,u,s){var w=window.frames[n];if(!w)return false;"
                               "var el=null;try{el=w.frameElement;}catch(e){}"
                               "if(el)el.addEventListener('load',function(){"
                               "window.__orvaFrameDone=window.__orvaFrameDone||{};"
                               "window.__orvaFrameDone[n]=s;},{once:true});"
                               "w.location.href=u;return true;})(%1,%2,%3)")
                               .arg(jsText(frameName), jsString(url.toString(QUrl::FullyEncoded)))
                               .arg(serial);
    // Loads asked for one after the other keep their own entries: the engine
    // may report the first after the second was asked for.
    m_frameLoads.push_back(FrameLoad{reportedUrl(url), frameName, serial, false});
    const auto result = runScript(script);
    if (!result || !result->toBool()) {
        dropFrameLoad(serial);
        return false;
    }
    return true;
}

void WebEngineBrowser::setBeforeNavigate(BeforeNavigateHandler handler)
{
    m_handler = std::move(handler);
}

bool WebEngineBrowser::acceptNavigation(const QUrl &url, int type, bool isMainFrame)
{
    if (url.scheme() == QLatin1String(kForwardScheme)) {
        const auto it = m_clicks.find(url.path().toInt());
        if (it != m_clicks.end()) {
            // The bound procedure may replace this page: run it after the
            // engine's callback, holding the handler until it returns.
            std::shared_ptr<ClickHandler> handler = it->second.handler;
            post([handler] { handler->invoke(); });
        }
        if (isMainFrame)
            m_refused = reportedUrl(url);
        return false;
    }

    // A redirect of the interceptor (the file in its case on disk, a folder's
    // page that cannot be found): part of a navigation the handler has
    // already decided on.
    if (type == QWebEnginePage::NavigationTypeRedirect && url.isLocalFile() && caseRedirects().take(url))
        return true;
    // The own load asked once more: decided on already.
    if (isMainFrame && m_ownLoad && m_ownLoad->pending && reportedUrl(url) == m_ownLoad->reported) {
        m_ownLoad->pending = false;
        m_loadInFlight = true;
        return true;
    }

    BeforeNavigate event;
    event.url = reportedUrl(url);
    event.isMainFrame = isMainFrame;

    bool programLoad = false;
    int frameSerial = 0;
    if (isMainFrame) {
        auto it = std::find(m_expected.begin(), m_expected.end(), event.url);
        if (it == m_expected.end() && type == QWebEnginePage::NavigationTypeTyped && !m_expected.empty())
            it = m_expected.begin();
        if (it != m_expected.end()) {
            // Loads asked for before this one were replaced by it.
            m_expected.erase(m_expected.begin(), it + 1);
            programLoad = true;
        } else if (type == QWebEnginePage::NavigationTypeBackForward && m_backPending > 0) {
            --m_backPending;
            programLoad = true;
        }
    } else {
        if (const FrameLoad *load = frameLoadFor(event.url)) {
            event.targetFrameName = load->frameName;
            frameSerial = load->serial;
        }
    }
    qCDebug(lcBrowser) << "navigation" << url << type << isMainFrame << programLoad;

    // The handler may process events, so the frame entry is looked up again after it.
    const std::string frameName = event.targetFrameName;
    if (m_handler)
        m_handler(event);
    const auto found = std::find_if(m_frameLoads.begin(), m_frameLoads.end(),
                                    [&](const FrameLoad &load) { return frameSerial && load.serial == frameSerial; });
    FrameLoad *frameLoad = found == m_frameLoads.end() ? nullptr : &*found;

    if (event.cancel) {
        if (isMainFrame) {
            m_refused = event.url;
            m_cancelled.push_back(event.url);
            if (m_cancelled.size() > 32)
                m_cancelled.pop_front();
        }
        if (frameLoad)
            dropFrameLoad(frameSerial);
        return false;
    }
    if (isMainFrame) {
        const QUrl current = m_page->url();
        const bool sameDocument = url.hasFragment() && url.adjusted(QUrl::RemoveFragment) ==
                                                           current.adjusted(QUrl::RemoveFragment);
        if (!sameDocument) {
            if (!m_ownLoad || m_ownLoad->reported != event.url)
                m_ownLoad.reset();
            m_loadInFlight = true;
            dropClicks({}, true);
            m_frameLoads.clear();
        }
        // A page started again after a cancel of the same address is a new load.
        std::erase(m_cancelled, event.url);
    } else if (frameLoad) {
        frameLoad->accepted = true;
        dropClicks(frameName, false);
    }
    return true;
}

// The frame load that a frame navigation belongs to: the first asked for at
// that address and not yet seen.
WebEngineBrowser::FrameLoad *WebEngineBrowser::frameLoadFor(const std::string &url)
{
    for (FrameLoad &load : m_frameLoads) {
        if (!load.accepted && load.url == url)
            return &load;
    }
    return nullptr;
}

bool WebEngineBrowser::askOwnLoadAgain(const QWebEngineLoadingInfo &info)
{
    const bool dropped = info.status() == QWebEngineLoadingInfo::LoadFailedStatus &&
                         info.errorDomain() == QWebEngineLoadingInfo::NoErrorDomain;
    if (!dropped || !m_ownLoad || m_ownLoad->askedAgain || m_ownLoad->reported != reportedUrl(info.url()))
        return false;
    qCDebug(lcBrowser) << "asking again for" << m_ownLoad->url;
    m_ownLoad->askedAgain = true;
    m_ownLoad->pending = true;
    m_page->load(m_ownLoad->url);
    return true;
}

void WebEngineBrowser::awaitRefusalEnd()
{
    // The engine reports the end within a few milliseconds; a report that
    // never comes costs this much once.
    constexpr int kRefusalEndMs = 1000;
    if (m_refused && !waitFor([this] { return !m_refused; }, kRefusalEndMs))
        qCWarning(lcBrowser) << "no end reported for the refused" << toQString(*m_refused);
    m_refused.reset();
}

void WebEngineBrowser::endLoadUnderWay()
{
    if (!m_loadInFlight)
        return;
    // What is still to come of the old page is not wanted: stopping it ends a
    // load that waits for its files, but not the reading of a page already
    // received, which the engine finishes first.
    m_page->triggerAction(QWebEnginePage::Stop);
    if (!waitFor([this] { return !m_loadInFlight; }, m_scriptTimeout))
        qCWarning(lcBrowser) << "no end reported for the load under way";
    // A Back under way ends here too, short of its entry.
    m_backPending = 0;
}

void WebEngineBrowser::dropFrameLoad(int serial)
{
    std::erase_if(m_frameLoads, [serial](const FrameLoad &load) { return load.serial == serial; });
}

void WebEngineBrowser::onLoadingChanged(const QWebEngineLoadingInfo &info)
{
    const std::string url = reportedUrl(info.url());
    qCDebug(lcBrowser) << "loading" << info.url() << info.status() << info.errorCode() << info.errorDomain()
                       << info.errorString();
    if (m_refused && info.status() != QWebEngineLoadingInfo::LoadStartedStatus && url == *m_refused)
        m_refused.reset();
    // A forwarded click never loads anything (its navigation is always
    // refused), however late the engine reports it: a report that came after
    // the page its procedure loads had started would end that page's wait.
    if (info.url().scheme() == QLatin1String(kForwardScheme))
        return;
    const auto cancelled = std::find(m_cancelled.begin(), m_cancelled.end(), url);
    if (cancelled != m_cancelled.end()) {
        // The engine's report of a navigation the handler cancelled: the page
        // shown is still the old one.
        if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus)
            m_cancelled.erase(cancelled);
        return;
    }
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
        m_loadInFlight = true;
        // A new top document ends every frame load of the old one, also
        // when the load never passed the navigation check (about:blank).
        m_frameLoads.clear();
        return;
    }
    if (askOwnLoadAgain(info))
        return;
    if (m_ownLoad && m_ownLoad->reported == url)
        m_ownLoad.reset();
    m_loadInFlight = false;
    // A Back ends wherever it lands, about:blank included.
    if (m_backPending > 0 && m_page->history()->currentItemIndex() <= m_backTarget)
        m_backPending = 0;
    // Some loads (about:blank) never pass the navigation check: their end,
    // and the end of any load that replaced them, settles what was asked for.
    const auto done = std::find(m_expected.begin(), m_expected.end(), url);
    if (done != m_expected.end())
        m_expected.erase(m_expected.begin(), done + 1);
}

void WebEngineBrowser::refreshFrameLoads()
{
    if (m_frameLoads.empty())
        return;
    const auto done = runScript(QStringLiteral("window.__orvaFrameDone||{}"));
    if (!done)
        return;
    // The serial of the last load each frame finished; it ends the loads asked
    // for that frame before it too.
    const QVariantMap finished = done->toMap();
    std::erase_if(m_frameLoads, [&](const FrameLoad &load) {
        const auto it = finished.constFind(toQString(load.frameName));
        return it != finished.constEnd() && it->toInt() >= load.serial;
    });
}

int WebEngineBrowser::readyState()
{
    return busy() ? kReadyStateLoading : kReadyStateComplete;
}

bool WebEngineBrowser::busy()
{
    refreshFrameLoads();
    return !m_expected.empty() || m_backPending > 0 || m_loadInFlight || !m_frameLoads.empty();
}

std::string WebEngineBrowser::documentUrl()
{
    return reportedUrl(m_page->url());
}

std::optional<QVariant> runScriptIn(QWebEnginePage *page, const QString &script, int ms)
{
    // Shared with the engine's callback, which may come after this returned.
    struct State {
        bool done = false;
        QVariant value;
        QEventLoop *waiting = nullptr;
    };
    auto state = std::make_shared<State>();
    page->runJavaScript(script, [state](const QVariant &value) {
        state->value = value;
        state->done = true;
        if (state->waiting)
            state->waiting->quit();
    });
    if (!state->done) {
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        timer.start(ms);
        state->waiting = &loop;
        loop.exec();
        state->waiting = nullptr;
    }
    if (!state->done) {
        qCWarning(lcBrowser) << "script did not answer in time";
        return std::nullopt;
    }
    return state->value;
}

std::optional<QVariant> WebEngineBrowser::runScript(const QString &script)
{
    return runScriptIn(m_page, script, m_scriptTimeout);
}

std::optional<QVariant> WebEngineBrowser::runOnBody(const std::string &frameName, const QString &body)
{
    const QString script = QStringLiteral("(function(f){var d=document;if(f!==''){var w=window.frames[f];"
                                          "if(!w)return null;try{d=w.document;}catch(e){return null;}}"
                                          "var b=d.body;if(!b)return null;%1})(%2)")
                               .arg(body, jsText(frameName));
    auto result = runScript(script);
    if (!result || !result->isValid() || result->isNull())
        return std::nullopt;
    return result;
}

std::optional<QVariant> WebEngineBrowser::runOnElement(const std::string &id, const std::string &frameName,
                                                       const QString &body)
{
    // Like the document's All collection: the element of that id, else the
    // first of that name.
    return runOnBody(frameName, QStringLiteral("var e=d.getElementById(%1)||d.getElementsByName(%1)[0];"
                                               "if(!e)return null;%2")
                                    .arg(jsText(id), body));
}

std::optional<std::string> WebEngineBrowser::elementValue(const std::string &id, const std::string &frameName)
{
    const auto value = runOnElement(id, frameName, QStringLiteral("return ('value' in e)?String(e.value):null;"));
    if (!value)
        return std::nullopt;
    return fromQString(value->toString());
}

bool WebEngineBrowser::setElementValue(const std::string &id, const std::string &value,
                                       const std::string &frameName)
{
    return runOnElement(id, frameName, QStringLiteral("e.value=%1;return true;").arg(jsText(value))).has_value();
}

bool WebEngineBrowser::setElementClick(const std::string &id, std::shared_ptr<ClickHandler> handler,
                                       const std::string &frameName)
{
    const int token = m_nextClick++;
    const QString body = QStringLiteral("e.onclick=function(){window.location.href='%1:%2';return false;};"
                                        "return true;")
                             .arg(QLatin1String(kForwardScheme))
                             .arg(token);
    if (!runOnElement(id, frameName, body))
        return false;
    m_clicks[token] = BoundClick{frameName, std::move(handler)};
    return true;
}

void WebEngineBrowser::dropClicks(const std::string &frameName, bool all)
{
    std::erase_if(m_clicks, [&](const auto &entry) { return all || entry.second.frameName == frameName; });
}

namespace {

QString bodyProperty(BodyAttribute attribute)
{
    switch (attribute) {
    case BodyAttribute::BgColor:
        return QStringLiteral("bgColor");
    case BodyAttribute::Text:
        return QStringLiteral("text");
    case BodyAttribute::InnerHtml:
        return QStringLiteral("innerHTML");
    }
    return {};
}

} // namespace

std::optional<std::string> WebEngineBrowser::bodyAttribute(BodyAttribute attribute, const std::string &frameName)
{
    const auto value = runOnBody(frameName, QStringLiteral("return String(b.%1);").arg(bodyProperty(attribute)));
    if (!value)
        return std::nullopt;
    return fromQString(value->toString());
}

bool WebEngineBrowser::setBodyAttribute(BodyAttribute attribute, const std::string &value,
                                        const std::string &frameName)
{
    return runOnBody(frameName, QStringLiteral("b.%1=%2;return true;").arg(bodyProperty(attribute), jsText(value)))
        .has_value();
}

BrowserStatus WebEngineBrowser::queryPrintStatus(int32_t &status)
{
    status = kCommandSupported;
    if (!m_page->url().isEmpty() && !busy())
        status |= kCommandEnabled;
    return {};
}

namespace {

// Why the PDF file cannot be written, from the file system: the file's own
// access, else its folder's.
std::string pdfFailure(const std::filesystem::path &pdf)
{
    std::error_code ec;
    const bool exists = std::filesystem::exists(pdf, ec);
    const std::filesystem::path probe = exists ? pdf : pdf.parent_path();
    int error = 0;
    if (::access(probe.empty() ? "." : probe.c_str(), exists ? W_OK : W_OK | X_OK) != 0)
        error = errno;
    const std::string reason = error ? utf8ToCp1252(std::strerror(error)) : "the engine could not write it";
    return "Printer error: " + textFromPath(pdf) + " : " + reason;
}

} // namespace

BrowserStatus WebEngineBrowser::print()
{
    constexpr int kPrintLimitMs = 60000;
    bool finished = false;
    bool success = false;
    if (const char *pdf = std::getenv("ORVA_PRINT_PDF"); pdf && *pdf) {
        auto connection = connect(m_page, &QWebEnginePage::pdfPrintingFinished, this,
                                  [&](const QString &, bool ok) {
                                      finished = true;
                                      success = ok;
                                  });
        const std::filesystem::path file(pdf);
        m_page->printToPdf(qStringFromPath(file));
        waitFor([&] { return finished; }, kPrintLimitMs);
        disconnect(connection);
        return success ? BrowserStatus{} : BrowserStatus{kPrintFailed, pdfFailure(file)};
    }
    // The engine works on the printer after print() returns: it lives until
    // the engine reports the end, even past the wait's limit.
    auto *printer = new QPrinter;
    applyQtLanguage();
    QPrintDialog dialog(printer, m_view);
    if (dialog.exec() != QDialog::Accepted) {
        delete printer;
        return {};
    }
    const BrowserStatus failed{kPrintFailed, "Printer error: " + fromQString(printer->printerName())};
    auto state = std::make_shared<std::pair<bool, bool>>(false, false);
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(m_view, &QWebEngineView::printFinished, this, [state, printer, connection](bool ok) {
        *state = {true, ok};
        delete printer;
        QObject::disconnect(*connection);
    });
    m_view->print(printer);
    waitFor([&] { return state->first; }, kPrintLimitMs);
    return state->first && state->second ? BrowserStatus{} : failed;
}

void WebEngineBrowser::goBack()
{
    if (!m_page->history()->canGoBack())
        return;
    awaitRefusalEnd();
    endLoadUnderWay();
    // Loads asked for and not yet begun are replaced by the Back.
    m_expected.clear();
    m_ownLoad.reset();
    ++m_backPending;
    m_backTarget = m_page->history()->currentItemIndex() - 1;
    m_page->triggerAction(QWebEnginePage::Back);
}

void WebEngineBrowser::processEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void WebEngineBrowser::post(std::function<void()> action)
{
    // After a navigation cancelled in the callback, the engine still has work
    // of its own queued behind our timer; an action that waited on the page
    // before that work ran would get no answer until its time limit. A short
    // delay lets the engine finish first.
    QTimer::singleShot(kPostDelayMs, this, std::move(action));
}

} // namespace platform
