#pragma once

#include "frmMain.h"
#include "keyed_toolbar.h"
#include "qt_ui.h"

#include <QMainWindow>
#include <QTimer>

#include <functional>
#include <memory>

class QAction;

namespace platform {
class WebEngineBrowser;
}

namespace orva {

// The main window on Qt: toolbar of keyed buttons, badge, breadcrumb strip
// and page browser, the load timer; frmMain's logic runs on these controls.
class FrmMainWindow : public QMainWindow, public platform::OneShotTimer, public platform::WindowHost {
    Q_OBJECT

public:
    explicit FrmMainWindow(frmMainServices services = {});
    ~FrmMainWindow() override;

    frmMain &form() { return *m_form; }
    platform::WebEngineBrowser &pageBrowser() { return *m_page; }
    platform::WebEngineBrowser &stripBrowser() { return *m_strip; }

    // OneShotTimer
    void start(std::chrono::milliseconds interval, std::function<void()> tick) override;
    void stop() override;
    // WindowHost
    void show() override;
    void setBrowsersVisible(bool visible) override;
    void waitForEvents() override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildToolbar();

    platform::KeyedToolbar *m_toolbar = nullptr;
    std::unique_ptr<platform::KeyedToolbarControl> m_tbMenu;
    std::unique_ptr<sub_Commun::PictureControl> m_picVehi;
    QWidget *m_central = nullptr;
    std::unique_ptr<platform::WebEngineBrowser> m_strip;
    std::unique_ptr<platform::WebEngineBrowser> m_page;
    QTimer m_timer;
    std::function<void()> m_tick;
    platform::QtWindowCaption m_caption{*this};
    platform::QtWindowCursor m_pointer{*this};
    std::shared_ptr<frmMain> m_form;
};

// The other windows of an edition; an empty factory leaves the stand-in.
struct ViewerWindows {
    std::function<std::shared_ptr<platform::ModalWindow>()> page;
    std::function<std::shared_ptr<platform::ModalWindow>(QWidget *owner)> search;
};

// The main window with the windows of the edition, each made on its first
// showing (the search window owned by the main window). From then on pages
// read files only from the disc, the program folder and the work folder.
std::unique_ptr<FrmMainWindow> Make_Main_Window(const ViewerWindows &windows);

// The viewer's program: engine set-up, application, start procedure showing
// the main window, event loop.
int Run_Viewer(int argc, char **argv, const ViewerWindows &windows = {});

} // namespace orva
