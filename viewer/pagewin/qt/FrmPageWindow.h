#pragma once

#include "frmPage.h"
#include "keyed_toolbar.h"
#include "vbuSplitter2.h"

#include <QDialog>
#include <QLabel>
#include <QTimer>

#include <memory>
#include <vector>

class QAction;

namespace platform {
class Browser;
class WebEngineBrowser;
}

namespace orva {

// The splitter control on Qt: its model lays out the child widgets given as
// panes; the bar is dragged with the mouse. Twips are 15 to a pixel. The
// bar's hit area and the ghost bar of a drag lie in front of the panes.
class SplitterWidget : public QWidget {
    Q_OBJECT

public:
    explicit SplitterWidget(QWidget *parent = nullptr);
    ~SplitterWidget() override;
    vbuSplitter2 &model() { return m_model; }
    void addPane(QWidget *pane);
    // Runs after each arrangement of the panes.
    void onResize(std::function<void()> resize) { m_resize = std::move(resize); }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    class Bar;
    void placeBar();
    void barPress(const QPointF &at);
    void barMove(const QPointF &at);
    void barRelease();

    vbuSplitter2 m_model;
    std::vector<std::unique_ptr<SplitterPane>> m_panes;
    Bar *m_bar = nullptr;
    QWidget *m_ghost = nullptr;
    std::function<void()> m_resize;
};

class FrmPageWindow;

// A drawing pane in place of the picture Image1: its widget is laid out as
// the window's drawing pane, and its logic, made over the window's toolbar
// and host, takes the window's drawing calls.
struct DrawingPaneParts {
    QWidget *widget = nullptr;
    std::function<std::unique_ptr<DrawingPane>(FrmPageWindow &window)> make;
};

// The drawing page window on Qt; frmPage's logic runs on these controls.
class FrmPageWindow : public QDialog,
                      public PageWindowHost,
                      public platform::OneShotTimer,
                      public platform::WindowCaption,
                      public platform::MouseCursor {
    Q_OBJECT

public:
    // Without a drawing pane the drawing is shown as a picture that the mouse
    // pans.
    explicit FrmPageWindow(QWidget *owner = nullptr, frmPageServices services = {}, DrawingPaneParts drawing = {});
    ~FrmPageWindow() override;

    frmPage &form() { return *m_form; }
    platform::ToolbarControl &toolbar() { return *m_tbMenu; }

    // PageWindowHost
    double scaleWidth() const override;
    double scaleHeight() const override;
    double toolbarHeight() const override;
    void placeSplitter(double top, double width, double height) override;
    void showModal() override;
    void hide() override;
    void close() override;
    bool visible() const override;
    void setBrowsersVisible(bool visible) override;
    void processEvents() override;
    void setDrawingSplit(double left) override;
    // OneShotTimer
    void start(std::chrono::milliseconds interval, std::function<void()> tick) override;
    void stop() override;
    // WindowCaption
    std::string caption() const override;
    void setCaption(const std::string &text) override;
    // MouseCursor
    platform::CursorShape shape() const override { return m_shape; }
    void setShape(platform::CursorShape shape) override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    class Image;
    class Pane;
    class FormFields;

    platform::KeyedToolbar *m_toolbar = nullptr;
    std::unique_ptr<platform::KeyedToolbarControl> m_tbMenu;
    SplitterWidget *m_outer = nullptr;
    SplitterWidget *m_inner = nullptr;
    QWidget *m_dessin = nullptr;
    std::unique_ptr<platform::WebEngineBrowser> m_header;
    std::unique_ptr<platform::WebEngineBrowser> m_parts;
    std::unique_ptr<platform::WebEngineBrowser> m_shortcut;
    std::unique_ptr<FormFields> m_partsFields;
    std::unique_ptr<Image> m_image;
    std::unique_ptr<Pane> m_dessinPane;
    std::unique_ptr<Pane> m_shortcutPane;
    std::unique_ptr<sub_Commun::PictureControl> m_badge;
    std::unique_ptr<DrawingPane> m_drawingPane;
    QTimer m_timer;
    std::function<void()> m_tick;
    platform::CursorShape m_shape = platform::CursorShape::Normal;
    bool m_closing = false;
    std::unique_ptr<frmPage> m_form;
    frmPage *m_formPtr = nullptr;
};

// The one page window of an edition in the process, made on first use over
// the active window.
class PageWindowInstance {
public:
    using Maker = std::function<std::unique_ptr<FrmPageWindow>(QWidget *owner, frmPageServices services)>;
    explicit PageWindowInstance(Maker make) : m_make(std::move(make)) {}

    // What the main window shows through Show(); services take effect when
    // the window is made.
    std::shared_ptr<platform::ModalWindow> window(frmPageServices services);
    frmPage &form();

private:
    Maker m_make;
    frmPageServices m_services;
    std::unique_ptr<FrmPageWindow> m_window;
};

// The one page window of the process, made on first use over the active
// window; the main window shows it through Show().
std::shared_ptr<platform::ModalWindow> Page_Window(frmPageServices services = {});
// Its logic, for the search window (Show_Page, Load, Unload, visible).
frmPage &Page_Window_Form();

} // namespace orva
