/*
 * Puts the logic of frmMain on Qt widgets and runs the viewer as a program. The window builds the
 * toolbar, the two browsers and the timer, lends them to a shared frmMain, and passes clicks,
 * ticks, badge double clicks and the closing on to it; in return it serves the form as timer and
 * window host. Run_Viewer prepares the engine and the application, then calls the start procedure,
 * which makes the window through the Show_Main_Window hook. Only if that hook has run does the
 * event loop start.
 */
#include "frmMainWindow.h"

#include "end_signals.h"
#include "failures.h"
#include "files.h"
#include "folders.h"
#include "heap.h"
#include "qt_language.h"
#include "qt_text.h"
#include "sub_Commun_exit.h"
#include "sub_Commun_text.h"
#include "sub_Declare.h"
#include "sub_Routines_main.h"
#include "twips.h"
#include "webengine_browser.h"
#include "webengine_setup.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QScreen>
#include <QWebEngineView>

#include <exception>

using platform::Guarded;

namespace orva {

namespace {

// Design sizes are in twips.
constexpr auto px = platform::twipsToPixels;

// The picture of each button, in the order of the keys.
const char *const kPictures[] = {"Help",  "Home",      "Retour", "Search", "Cars", "ZoomP",
                                 "ZoomM", "ZoomEch", "Print",  "Raccourci", "Picage", "Quit"};

// A window made on its first showing.
class FirstShowWindow : public platform::ModalWindow {
public:
    explicit FirstShowWindow(std::function<std::shared_ptr<platform::ModalWindow>()> make) : m_make(std::move(make)) {}
    void Show() override
    {
        // Later calls show the same window again, so it keeps its state between showings.
        if (!m_window)
            m_window = m_make();
        m_window->Show();
    }

private:
    std::function<std::shared_ptr<platform::ModalWindow>()> m_make;
    std::shared_ptr<platform::ModalWindow> m_window;
};

} // namespace

// The order matters: the toolbar, the central widget and both browsers must exist before frmMain,
// which receives them by reference.
FrmMainWindow::FrmMainWindow(frmMainServices services)
{
    setWindowTitle(QStringLiteral("Tavelon"));
    resize(px(11880), px(8595));
    setWindowIcon(QIcon(QStringLiteral(":/icons/main.svg")));
    buildToolbar();
    m_central = new QWidget(this);
    setCentralWidget(m_central);
    m_strip = std::make_unique<platform::WebEngineBrowser>(m_central);
    m_page = std::make_unique<platform::WebEngineBrowser>(m_central);
    m_timer.setSingleShot(true);
    // The load timer ticks when its time is up, never before: a coarse timer
    // may tick 5% early or late.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_tick)
            Guarded(m_tick);
    });
    // The window passes itself twice, once as timer and once as window host. m_form is declared
    // last in the class and so is destroyed before the controls it refers to.
    m_form = std::make_shared<frmMain>(
        frmMainControls{*m_tbMenu, *m_page, *m_strip, *m_picVehi, *this, m_caption, m_pointer, *this}, std::move(services));
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

FrmMainWindow::~FrmMainWindow()
{
    // Members are destroyed after this body, the form first; without the reset, a navigation event
    // from the closing browser could still reach its handler.
    m_page->setBeforeNavigate({});
}

void FrmMainWindow::buildToolbar()
{
    m_toolbar = new platform::KeyedToolbar({.keys = kToolbarKeys, .height = px(330), .gapWidth = px(kToolbarGapWidth)}, this);
    addToolBar(m_toolbar);
    m_tbMenu = std::make_unique<platform::KeyedToolbarControl>(*m_toolbar);
    // Pictures are matched to keys by index, so kPictures needs an entry for every key, in the
    // same order.
    for (std::size_t i = 0; i < kToolbarKeys.size(); ++i)
        m_toolbar->setPicture(kToolbarKeys[i], kPictures[i]);
    // m_form does not exist yet at this point; the lambda reads it at the click, after the
    // constructor has finished.
    m_toolbar->onClick([this](const std::string &key) { Guarded([&] { m_form->tbMenu_ButtonClick(key); }); });
    m_toolbar->badge()->installEventFilter(this);
    m_picVehi = platform::toolbarBadge<sub_Commun::PictureControl>(*m_toolbar);
}

// Starting again while a tick is pending replaces both the callback and the time left, so at most
// one tick is due.
void FrmMainWindow::start(std::chrono::milliseconds interval, std::function<void()> tick)
{
    m_tick = std::move(tick);
    m_timer.start(int(interval.count()));
}

void FrmMainWindow::stop()
{
    m_timer.stop();
}

void FrmMainWindow::show()
{
    QMainWindow::show();
}

void FrmMainWindow::setBrowsersVisible(bool visible)
{
    m_page->view()->setVisible(visible);
    m_strip->view()->setVisible(visible);
}

void FrmMainWindow::waitForEvents()
{
    // Blocks until an event arrives, which lets the loop in Arbo_Page wait without spinning.
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Needs the central widget and both browsers. The constructor's own resize is no problem, since Qt
// holds back the resize event of a hidden widget until it is shown.
void FrmMainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    const int w = m_central->width();
    const int h = m_central->height();
    const int pageTop = px(720);
    // The strip reaches 1200 twips past the right edge. It ends at 120 + 615 = 735 twips, 15 below
    // the top of the page view at 720.
    m_strip->view()->setGeometry(0, px(120), w + px(1200), px(615));
    m_page->view()->setGeometry(0, pageTop, w, std::max(0, h - pageTop));
}

void FrmMainWindow::closeEvent(QCloseEvent *event)
{
    // The close is accepted before the form unloads, so Form_Unload has no say in whether the
    // window closes.
    event->accept();
    m_form->Form_Unload();
}

bool FrmMainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_toolbar->badge() && event->type() == QEvent::MouseButtonDblClick) {
        Guarded([&] { m_form->picVehi_DblClick(); });
        // The double click is consumed here; other events go on to the base class.
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

std::unique_ptr<FrmMainWindow> Make_Main_Window(const ViewerWindows &windows)
{
    // Pages read only the disc (its data folder when no disc path is set),
    // the program folder with the local pages (wherever the settings put
    // them) and the work folder.
    platform::WebEngineBrowser::setPageFolders([] {
        // Read when the folders are asked for, not when the window is made, so later changes of
        // these paths count.
        const orva::Declare &d = sub_Declare;
        return std::vector<std::filesystem::path>{platform::pathFromText(d.CDPath), platform::pathFromText(d.HtmlDir),
                                                  platform::programDir(), platform::pathFromText(d.HtmlDir_Local),
                                                  platform::pathFromText(d.TempDir)};
    });

    frmMainServices services;
    if (windows.page)
        services.frmPage = std::make_shared<FirstShowWindow>(windows.page);
    // The services are needed to construct the window that will own the search window. This shared
    // cell is filled once the window exists, and the factory reads it at the first showing.
    auto owner = std::make_shared<QWidget *>(nullptr);
    if (windows.search)
        services.frmSearch =
            std::make_shared<FirstShowWindow>([owner, make = windows.search] { return make(*owner); });
    auto window = std::make_unique<FrmMainWindow>(std::move(services));
    *owner = window.get();
    return window;
}

int Run_Viewer(int argc, char **argv, const ViewerWindows &windows)
{
    platform::keepFreedMemory();
    // Qt WebEngine has to be set up before the application object exists.
    platform::prepareWebEngine({.disableGpu = true});
    QApplication app(argc, argv);
    // A log-out or a kill ends the viewer as its Quit button does.
    platform::endOnSignals([] { sub_Commun::Clean_Up_And_End(); });
    platform::QtMessageBox messageBox;
    platform::QtScreenCursor screenCursor;
    platform::setMessageBox(&messageBox);
    platform::setScreenCursor(&screenCursor);
    platform::followQtLanguage([] { return sub_Declare.Lang; });
    // Declared after app and the message box and cursor objects, so on return the window is
    // destroyed before them; widgets must not outlive the QApplication.
    std::unique_ptr<FrmMainWindow> window;
    // The hook captures locals by reference and is valid only while this function runs.
    sub_Routines::Show_Main_Window = [&window, &windows] {
        window = Make_Main_Window(windows);
        window->form().Form_Load();
    };
    sub_Routines::Main();
    if (!window) {
        // The start failed before the window: nothing was written to the work
        // folder yet, so this only removes the empty folder and ends.
        sub_Commun::Clean_Up_And_End();
        return 0;
    }
    const int code = app.exec();
    // The registered objects are locals of this function, so their pointers are withdrawn before
    // they go out of scope.
    platform::setMessageBox(nullptr);
    platform::setScreenCursor(nullptr);
    return code;
}

} // namespace orva
