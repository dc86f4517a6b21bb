#include "frmMainWindow.h"

#include "failures.h"
#include "qt_text.h"
#include "sub_Commun_exit.h"
#include "sub_Commun_text.h"
#include "sub_Declare.h"
#include "sub_Routines_main.h"
#include "webengine_browser.h"
#include "webengine_setup.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QSizePolicy>
#include <QToolBar>
#include <QWebEngineView>

#include <exception>

namespace orva {

namespace {

// Design sizes in twips, at 15 twips a pixel.
constexpr int px(int twips)
{
    return twips / 15;
}

// The buttons' faces: the images are the implementer's; words stand in.
const char *const kFaces[] = {"?", "Home", "<", "Search", "Cars", "", "", "", "Print", "", "", "Quit"};

// A window made on its first showing.
class FirstShowWindow : public ModalWindow {
public:
    explicit FirstShowWindow(std::function<std::shared_ptr<ModalWindow>()> make) : m_make(std::move(make)) {}
    void Show() override
    {
        if (!m_window)
            m_window = m_make();
        m_window->Show();
    }

private:
    std::function<std::shared_ptr<ModalWindow>()> m_make;
    std::shared_ptr<ModalWindow> m_window;
};

} // namespace

FrmMainWindow::FrmMainWindow(frmMainServices services)
{
    setWindowTitle(QStringLiteral("Tavelon"));
    resize(px(11880), px(8595));
    buildToolbar();
    m_central = new QWidget(this);
    setCentralWidget(m_central);
    m_strip = std::make_unique<platform::WebEngineBrowser>(m_central);
    m_page = std::make_unique<platform::WebEngineBrowser>(m_central);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_tick)
            Guarded(m_tick);
    });
    m_form = std::make_shared<frmMain>(
        frmMainControls{*this, *m_page, *m_strip, m_picVehi, *this, m_caption, m_pointer, *this}, std::move(services));
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

FrmMainWindow::~FrmMainWindow()
{
    m_page->setBeforeNavigate({});
}

void FrmMainWindow::buildToolbar()
{
    m_toolbar = addToolBar(QStringLiteral("tbMenu"));
    m_toolbar->setMovable(false);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (std::size_t i = 0; i < kToolbarKeys.size(); ++i) {
        const std::string key = kToolbarKeys[i];
        QAction *button = m_toolbar->addAction(QString::fromLatin1(kFaces[i]));
        button->setObjectName(QString::fromLatin1(key.c_str()));
        connect(button, &QAction::triggered, this, [this, key] { Guarded([&] { m_form->tbMenu_ButtonClick(key); }); });
        m_actions[key] = button;
    }
    auto *spring = new QWidget(m_toolbar);
    spring->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_toolbar->addWidget(spring);
    m_badge = new QLabel(m_toolbar);
    m_badge->setObjectName(QStringLiteral("picVehi"));
    m_badge->installEventFilter(this);
    m_picVehi.label = m_badge;
    m_toolbar->addWidget(m_badge);
}

QAction *FrmMainWindow::action(const std::string &key) const
{
    const auto it = m_actions.find(key);
    if (it == m_actions.end())
        throw VbError(35601, "Element not found");
    return it->second;
}

int FrmMainWindow::count() const
{
    return int(kToolbarKeys.size());
}

std::string FrmMainWindow::keyAt(int index) const
{
    if (index < 1 || index > count())
        throw VbError(35600, "Index out of bounds");
    return kToolbarKeys[std::size_t(index - 1)];
}

bool FrmMainWindow::enabled(const std::string &key) const
{
    return action(key)->isEnabled();
}

void FrmMainWindow::setEnabled(const std::string &key, bool enabled)
{
    action(key)->setEnabled(enabled);
}

void FrmMainWindow::setPlaceholder(const std::string &key)
{
    QAction *button = action(key);
    auto *gap = new QWidget(m_toolbar);
    gap->setFixedWidth(px(585));
    m_toolbar->insertWidget(button, gap);
    button->setVisible(false);
}

void FrmMainWindow::setToolTip(int index, const std::string &text)
{
    action(keyAt(index))->setToolTip(platform::toQString(text));
}

void FrmMainWindow::setToolbarEnabled(bool enabled)
{
    m_toolbar->setEnabled(enabled);
}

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
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void FrmMainWindow::Badge::setVisible(bool visible)
{
    label->setVisible(visible);
}

bool FrmMainWindow::Badge::loadPicture(const std::filesystem::path &file)
{
    QPixmap picture;
    if (!picture.load(QString::fromStdString(file.string())))
        return false;
    label->setPixmap(picture);
    label->adjustSize();
    return true;
}

void FrmMainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    const int w = m_central->width();
    const int h = m_central->height();
    const int pageTop = px(720);
    m_strip->view()->setGeometry(0, px(120), w + px(1200), px(615));
    m_page->view()->setGeometry(0, pageTop, w, std::max(0, h - pageTop));
}

void FrmMainWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    m_form->Form_Unload();
}

bool FrmMainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_badge && event->type() == QEvent::MouseButtonDblClick) {
        Guarded([&] { m_form->picVehi_DblClick(); });
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

std::unique_ptr<FrmMainWindow> Make_Main_Window(const ViewerWindows &windows)
{
    frmMainServices services;
    if (windows.page)
        services.frmPage = std::make_shared<FirstShowWindow>(windows.page);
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
    platform::prepareWebEngine({.disableGpu = true});
    QApplication app(argc, argv);
    platform::QtMessageBox messageBox;
    platform::QtScreenCursor screenCursor;
    platform::setMessageBox(&messageBox);
    platform::setScreenCursor(&screenCursor);

    std::unique_ptr<FrmMainWindow> window;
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
    platform::setMessageBox(nullptr);
    platform::setScreenCursor(nullptr);
    return code;
}

} // namespace orva
