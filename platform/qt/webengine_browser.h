#pragma once

#include "browser.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QWebEngineView>

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

private:
    friend class WebEnginePage;

    bool acceptNavigation(const QUrl &url, int type, bool isMainFrame);
    void onLoadingChanged(const QWebEngineLoadingInfo &info);
    std::optional<QVariant> runScript(const QString &script);
    std::optional<QVariant> runOnElement(const std::string &id, const std::string &frameName, const QString &body);
    std::optional<QVariant> runOnBody(const std::string &frameName, const QString &body);
    void refreshFrameLoads();
    void dropClicks(const std::string &frameName, bool all);

    struct BoundClick {
        std::string frameName;
        std::shared_ptr<ClickHandler> handler;
    };
    struct FrameLoad {
        std::string url; // reported form
        std::string frameName;
        int serial = 0;
        bool accepted = false;
    };

    FrameLoad *frameLoadFor(const std::string &url);
    void dropFrameLoad(int serial);
    // Waits (a little at most) for the engine to end the refused navigation.
    void awaitRefusalEnd();
    // Ends the load of the whole view under way, and waits (up to the script
    // time limit) for the engine to report its end. A load asked for while
    // another is under way is never reported: the engine reports the end of
    // the old one, or the new one's end under the old one's start, and then
    // shows the new page without a word.
    void endLoadUnderWay();
    // Asks once more for the own load that the engine dropped without an
    // error; true when it did.
    bool askOwnLoadAgain(const QWebEngineLoadingInfo &info);

    QPointer<QWebEngineView> m_view;
    WebEnginePage *m_page = nullptr;
    BeforeNavigateHandler m_handler;
    int m_scriptTimeout = 5000;

    std::deque<std::string> m_expected; // program loads of the whole view not yet seen
    int m_backPending = 0;
    int m_backTarget = 0;               // history index the last Back goes to
    bool m_loadInFlight = false;        // an accepted load of the whole view not yet finished
    // A refused navigation of the whole view whose end the engine has not
    // reported yet: the engine ends it by stopping the view's loading, which
    // would also stop a load asked for before that.
    std::optional<std::string> m_refused;
    // The program's last load of the whole view while it may still be asked
    // again: right after a refused navigation the engine sometimes drops the
    // next load without an error; it is then asked once more, as the same
    // navigation (the handler is not asked again).
    struct OwnLoad {
        QUrl url;
        std::string reported;    // url as the engine reports it
        bool askedAgain = false; // it was asked once more
        bool pending = false;    // and the engine has not yet begun that navigation
    };
    std::optional<OwnLoad> m_ownLoad;
    std::deque<std::string> m_cancelled; // cancelled addresses whose engine events are ignored
    std::vector<FrameLoad> m_frameLoads; // in the order asked for
    int m_frameSerial = 0;

    std::map<int, BoundClick> m_clicks;
    int m_nextClick = 1;
};

} // namespace platform
