#pragma once

#include "browser.h"
#include "navigation_ledger.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QWebEngineView>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QEventLoop;
class QWebEngineLoadingInfo;
class QWebEnginePage;
class QWebEngineProfile;

class QWidget;

namespace platform {

class WebEnginePage;

// Runs script in page's main frame and waits up to ms for its value; nothing
// when it did not answer in time. An answer that comes later finds nothing
// of the caller's left to write to.
std::optional<QVariant> runScriptIn(QWebEnginePage *page, const QString &script, int ms);

// The browser over Qt WebEngine. prepareWebEngine() must have run before the
// application object was made. Every instance shares one profile, which
// refuses remote content, resolves file names without regard to case and
// shows pages without a charset as windows-1252.
class WebEngineBrowser : public QObject, public Browser {
    Q_OBJECT

public:
    explicit WebEngineBrowser(QWidget *parent = nullptr);
    ~WebEngineBrowser() override;

    QWebEngineView *view() const { return m_view; }

    // How long a document read or write, a print, a frame check or a new load
    // (for the end of the one under way) waits for the engine (milliseconds).
    void setScriptTimeout(int ms) { m_scriptTimeout = ms; }

    void navigate(const std::string &pathOrUrl) override;
    bool navigateFrame(const std::string &pathOrUrl, const std::string &frameName) override;
    void setBeforeNavigate(BeforeNavigateHandler handler) override;
    int readyState() override;
    bool busy() override;
    std::string documentUrl() override;
    std::optional<std::string> elementValue(const std::string &id, const std::string &frameName = {}) override;
    bool setElementValue(const std::string &id, const std::string &value, const std::string &frameName = {}) override;
    bool setElementClick(const std::string &id, std::shared_ptr<ClickHandler> handler,
                         const std::string &frameName = {}) override;
    std::optional<std::string> bodyAttribute(BodyAttribute attribute, const std::string &frameName = {}) override;
    bool setBodyAttribute(BodyAttribute attribute, const std::string &value,
                          const std::string &frameName = {}) override;
    BrowserStatus queryPrintStatus(int32_t &status) override;
    BrowserStatus print() override;
    void goBack() override;
    void processEvents() override;
    void post(std::function<void()> action) override;

    // The reported form of an engine address (see browser.h).
    static std::string reportedUrl(const QUrl &url);
    // The address for a path or URL given by the program.
    static QUrl toQUrl(const std::string &pathOrUrl);
    // The profile all browsers share.
    static QWebEngineProfile *sharedProfile();
    // The folders whose files (links followed) pages may load, asked for at
    // each file request; a file elsewhere is refused. Until set, any file.
    static void setPageFolders(std::function<std::vector<std::filesystem::path>()> folders);

protected:
    bool event(QEvent *event) override;

private:
    friend class WebEnginePage;

    bool acceptNavigation(const QUrl &url, int type, bool isMainFrame);
    void onLoadingChanged(const QWebEngineLoadingInfo &info);
    std::optional<QVariant> runScript(const QString &script);
    std::optional<QVariant> runOnElement(const std::string &id, const std::string &frameName, const QString &body);
    std::optional<QVariant> runOnBody(const std::string &frameName, const QString &body);
    // A console line of the page that ends a frame load; false for any other.
    bool frameLoadEnded(const QString &message);
    void dropClicks(const std::string &frameName, bool all);
    void wake();

    struct BoundClick {
        std::string frameName;
        std::shared_ptr<ClickHandler> handler;
    };

    // Waits (a little at most) for the engine to end the refused navigation.
    void awaitRefusalEnd();
    // Ends the load of the whole view under way, and waits (up to the script
    // time limit) for the engine to report its end. A load asked for while
    // another is under way is never reported: the engine reports the end of
    // the old one, or the new one's end under the old one's start, and then
    // shows the new page without a word.
    void endLoadUnderWay();
    // Waits in a nested event loop until done() holds or ms have passed,
    // looking again each time the engine reports a load.
    template <typename Done> bool waitFor(Done done, int ms);

    QPointer<QWebEngineView> m_view;
    WebEnginePage *m_page = nullptr;
    BeforeNavigateHandler m_handler;
    int m_scriptTimeout = 5000;

    NavigationLedger m_ledger;
    QString m_frameMark;
    QUrl m_ownLoadUrl; // the program's last load of the whole view, for asking it again
    QEventLoop *m_waiting = nullptr;
    bool m_inNavigation = false; // inside the engine's navigation callback

    std::map<int, BoundClick> m_clicks;
    int m_nextClick = 1;
};

} // namespace platform
