#include "webengine_browser.h"

#include "browser_log.h"
#include "cp1252.h"
#include "files.h"
#include "qt_language.h"
#include "qt_text.h"
#include "webengine_setup.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QPrintDialog>
#include <QRandomGenerator>
#include <QScopedValueRollback>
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
#include <map>
#include <mutex>
#include <utility>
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
        // A folder the settings write in another case than the disc's is
        // found as the files are.
        const std::filesystem::path root =
            std::filesystem::weakly_canonical(resolveCaseBlind(folder).value_or(folder), ec);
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

} // namespace

// An action that post() queues as an event.
class PostedAction : public QEvent {
public:
    static inline const QEvent::Type kType = QEvent::Type(QEvent::registerEventType());
    explicit PostedAction(std::function<void()> run) : QEvent(kType), action(std::move(run)) {}
    std::function<void()> action;
};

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
        if (!m_browser->frameLoadEnded(message))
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
    : m_view(new QWebEngineView(parent)),
      // Console lines of the page that carry this mark end frame loads; a page
      // cannot guess it.
      m_frameMark(QStringLiteral("orva-frame-%1:").arg(QRandomGenerator::global()->generate64(), 0, 36))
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

namespace {

QUrl literalFile(const std::string &path)
{
    return QUrl::fromLocalFile(toQString(path));
}

// The address of a file address in the reported form ("file://" and a path):
// the path is literal whatever it holds ("?", "#", "%"); a query or anchor
// after it is one only where the path before it names a file.
QUrl fileUrl(const std::string &path)
{
    std::error_code ec;
    if (path.find_first_of("?#") == std::string::npos || std::filesystem::exists(pathFromText(path), ec))
        return literalFile(path);
    for (auto at = path.find_last_of("?#"); at != std::string::npos && at > 0; at = path.find_last_of("?#", at - 1)) {
        if (!std::filesystem::is_regular_file(pathFromText(path.substr(0, at)), ec))
            continue;
        QUrl url = literalFile(path.substr(0, at));
        const std::string tail = path.substr(at);
        const auto hash = tail.find('#');
        if (tail.front() == '?')
            url.setQuery(toQString(tail.substr(1, hash == std::string::npos ? hash : hash - 1)), QUrl::DecodedMode);
        if (hash != std::string::npos)
            url.setFragment(toQString(tail.substr(hash + 1)), QUrl::DecodedMode);
        return url;
    }
    return literalFile(path);
}

} // namespace

QUrl WebEngineBrowser::toQUrl(const std::string &pathOrUrl)
{
    // In the form the engine reports it: "dir/../x" as "x", so that the
    // navigation is known for the load it belongs to.
    constexpr std::string_view kFile = "file://";
    if (pathOrUrl.starts_with(kFile) && !isCommandUrl(pathOrUrl))
        return fileUrl(pathOrUrl.substr(kFile.size())).adjusted(QUrl::NormalizePathSegments);
    if (urlForPath(pathOrUrl) == pathOrUrl)
        return QUrl(toQString(pathOrUrl)).adjusted(QUrl::NormalizePathSegments);
    return literalFile(pathOrUrl).adjusted(QUrl::NormalizePathSegments);
}

void WebEngineBrowser::navigate(const std::string &pathOrUrl)
{
    awaitRefusalEnd();
    endLoadUnderWay();
    m_ownLoadUrl = toQUrl(pathOrUrl);
    m_ledger.askLoad(reportedUrl(m_ownLoadUrl));
    m_page->load(m_ownLoadUrl);
}

bool WebEngineBrowser::navigateFrame(const std::string &pathOrUrl, const std::string &frameName)
{
    awaitRefusalEnd();
    const QUrl url = toQUrl(pathOrUrl);
    const int serial = m_ledger.askFrameLoad(reportedUrl(url), frameName);
    // The frame element's load event tells the host through the console that
    // the load has ended. The script is built in one pass: the address holds
    // escapes ("%3F") that a second pass would read as markers.
    const QString script = QStringLiteral(
                               "(function(n,u,s,m){var w=window.frames[n];if(!w)return false;"
                               "var el=null;try{el=w.frameElement;}catch(e){}"
                               "if(el)el.addEventListener('load',function(){console.log(m+s+' '+n);},{once:true});"
                               "w.location.href=u;return true;})(%1,%2,%3,%4)")
                               .arg(jsText(frameName), jsString(url.toString(QUrl::FullyEncoded)),
                                    QString::number(serial), jsString(m_frameMark));
    // A frame the document is known to hold is loaded without waiting for
    // the script's answer; the first load of each frame asks whether it is there.
    if (m_ledger.holdsFrame(frameName)) {
        m_page->runJavaScript(script, [self = QPointer(this), serial, frameName](const QVariant &loaded) {
            if (self && !loaded.toBool())
                self->m_ledger.dropFrameLoad(serial);
        });
        return true;
    }
    const auto result = runScript(script);
    if (!result || !result->toBool()) {
        m_ledger.dropFrameLoad(serial);
        return false;
    }
    m_ledger.frameHeld(frameName);
    return true;
}

bool WebEngineBrowser::frameLoadEnded(const QString &message)
{
    if (!message.startsWith(m_frameMark))
        return false;
    const QStringView rest = QStringView(message).mid(m_frameMark.size());
    const qsizetype blank = rest.indexOf(u' ');
    if (blank < 0)
        return false;
    m_ledger.framesFinished({{fromQString(rest.mid(blank + 1).toString()), rest.left(blank).toInt()}});
    return true;
}

void WebEngineBrowser::setBeforeNavigate(BeforeNavigateHandler handler)
{
    m_handler = std::move(handler);
}

namespace {

NavigationCause causeOf(int type)
{
    switch (type) {
    case QWebEnginePage::NavigationTypeTyped:
        return NavigationCause::Typed;
    case QWebEnginePage::NavigationTypeBackForward:
        return NavigationCause::BackForward;
    default:
        return NavigationCause::Other;
    }
}

} // namespace

bool WebEngineBrowser::acceptNavigation(const QUrl &url, int type, bool isMainFrame)
{
    const QScopedValueRollback inNavigation(m_inNavigation, true);
    if (url.scheme() == QLatin1String(kForwardScheme)) {
        if (isMainFrame)
            m_ledger.refuse(reportedUrl(url));
        const auto it = m_clicks.find(url.path().toInt());
        if (it != m_clicks.end()) {
            // The bound procedure may replace this page: run it after the
            // engine's callback, holding the handler until it returns.
            std::shared_ptr<ClickHandler> handler = it->second.handler;
            post([handler] { handler->invoke(); });
        }
        return false;
    }

    // A redirect of the interceptor (the file in its case on disk, a folder's
    // page that cannot be found): part of a navigation the handler has
    // already decided on.
    if (type == QWebEnginePage::NavigationTypeRedirect && url.isLocalFile() && caseRedirects().take(url))
        return true;
    const std::string reported = reportedUrl(url);
    if (m_ledger.isOwnLoadAskedAgain(reported, isMainFrame))
        return true;

    const NavigationLedger::Request request = m_ledger.classify(reported, causeOf(type), isMainFrame);
    qCDebug(lcBrowser) << "navigation" << url << type << isMainFrame << request.ownLoad;
    BeforeNavigate event{reported, request.frameName, isMainFrame, false};
    if (m_handler)
        m_handler(event);
    const QUrl current = m_page->url();
    const bool sameDocument =
        url.hasFragment() && url.adjusted(QUrl::RemoveFragment) == current.adjusted(QUrl::RemoveFragment);
    switch (m_ledger.decide(request, event.cancel, sameDocument)) {
    case NavigationLedger::Replaced::Document:
        dropClicks({}, true);
        break;
    case NavigationLedger::Replaced::Frame:
        dropClicks(request.frameName, false);
        break;
    case NavigationLedger::Replaced::Nothing:
        break;
    }
    return !event.cancel;
}

void WebEngineBrowser::awaitRefusalEnd()
{
    // The engine reports the end within a few milliseconds; a report that
    // never comes costs this much once.
    constexpr int kRefusalEndMs = 1000;
    if (m_ledger.refused() && !waitFor([this] { return !m_ledger.refused(); }, kRefusalEndMs))
        qCWarning(lcBrowser) << "no end reported for the refused" << toQString(*m_ledger.refused());
    m_ledger.forgetRefused();
}

void WebEngineBrowser::endLoadUnderWay()
{
    if (!m_ledger.loadInFlight())
        return;
    // What is still to come of the old page is not wanted: stopping it ends a
    // load that waits for its files, but not the reading of a page already
    // received, which the engine finishes first.
    m_page->triggerAction(QWebEnginePage::Stop);
    if (!waitFor([this] { return !m_ledger.loadInFlight(); }, m_scriptTimeout))
        qCWarning(lcBrowser) << "no end reported for the load under way";
    m_ledger.endBack();
}

template <typename Done> bool WebEngineBrowser::waitFor(Done done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        const qint64 left = ms - clock.elapsed();
        if (left <= 0)
            return false;
        QEventLoop loop;
        QTimer limit;
        limit.setSingleShot(true);
        connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        limit.start(int(left));
        QEventLoop *outer = std::exchange(m_waiting, &loop);
        loop.exec();
        m_waiting = outer;
        // What the outer wait looks for may have come while this one ran.
        if (outer)
            outer->quit();
    }
    return true;
}

void WebEngineBrowser::wake()
{
    if (m_waiting)
        m_waiting->quit();
}

namespace {

LoadReport reportOf(const QWebEngineLoadingInfo &info)
{
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        return LoadReport::Started;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        return LoadReport::Finished;
    default:
        return info.status() == QWebEngineLoadingInfo::LoadFailedStatus &&
                       info.errorDomain() == QWebEngineLoadingInfo::NoErrorDomain
                   ? LoadReport::Dropped
                   : LoadReport::Failed;
    }
}

} // namespace

void WebEngineBrowser::onLoadingChanged(const QWebEngineLoadingInfo &info)
{
    const std::string url = reportedUrl(info.url());
    qCDebug(lcBrowser) << "loading" << info.url() << info.status() << info.errorCode() << info.errorDomain()
                       << info.errorString();
    const LoadReport report = reportOf(info);
    // A forwarded click never loads anything (its navigation is always
    // refused), however late the engine reports it: a report that came after
    // the page its procedure loads had started would end that page's wait.
    if (info.url().scheme() == QLatin1String(kForwardScheme)) {
        if (report != LoadReport::Started && m_ledger.refused() == url)
            m_ledger.forgetRefused();
    } else if (m_ledger.report(url, report, m_page->history()->currentItemIndex())) {
        qCDebug(lcBrowser) << "asking again for" << m_ownLoadUrl;
        m_page->load(m_ownLoadUrl);
    }
    wake();
}

int WebEngineBrowser::readyState()
{
    return busy() ? kReadyStateLoading : kReadyStateComplete;
}

bool WebEngineBrowser::busy()
{
    return m_ledger.busy();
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
        qCWarning(lcBrowser) << "script did not answer in time:" << script.left(60);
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
    // New markup may take frames away.
    if (attribute == BodyAttribute::InnerHtml)
        m_ledger.forgetFrames();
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
                                      wake();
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
    *connection = connect(m_view, &QWebEngineView::printFinished, this, [this, state, printer, connection](bool ok) {
        *state = {true, ok};
        wake();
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
    m_ledger.askBack(m_page->history()->currentItemIndex() - 1);
    m_page->triggerAction(QWebEnginePage::Back);
}

void WebEngineBrowser::processEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void WebEngineBrowser::post(std::function<void()> action)
{
    if (!m_inNavigation) {
        QTimer::singleShot(0, this, std::move(action));
        return;
    }
    // Posted from the navigation callback: the engine has work of its own
    // queued for that navigation, which must run first; a load asked for
    // before it is dropped, and an action that waited on a page in a nested
    // loop would hold it off until its time limit. An event of low priority
    // comes after the engine's events already queued and those they queue.
    QCoreApplication::postEvent(this, new PostedAction(std::move(action)), Qt::LowEventPriority);
}

bool WebEngineBrowser::event(QEvent *event)
{
    if (event->type() != PostedAction::kType)
        return QObject::event(event);
    static_cast<PostedAction *>(event)->action();
    return true;
}

} // namespace platform
