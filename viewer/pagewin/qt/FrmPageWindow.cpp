/*
 * Builds the drawing page window from Qt widgets and hands them to frmPage, which holds the logic,
 * through small control interfaces. Two nested splitters lay out the header, the drawing and the
 * part list; their models work in twips and the widgets in pixels, so the code converts at each
 * border. Mouse, key, resize, close and timer events are translated and forwarded to the form,
 * which calls back through the host interfaces the window implements. The form is made last in the
 * constructor, so callbacks that can run earlier test for it. One instance per process is made on
 * first use and destroyed before the application object.
 */
#include "FrmPageWindow.h"

#include "qt_text.h"
#include "twips.h"
#include "webengine_browser.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace orva {

namespace {

// Layouts are in twips.
constexpr auto px = platform::twipsToPixels;
constexpr auto twips = platform::pixelsToTwips;

// A child widget laid out by a splitter; its Tag is empty.
class WidgetPane : public SplitterPane {
public:
    explicit WidgetPane(QWidget *widget) : m_widget(widget) {}
    std::optional<std::string> tag() const override { return std::string(); }
    void move(double left, double top, double width, double height) override
    {
        // Sizes are clamped at zero, so a pane squeezed below nothing by the model becomes empty
        // rather than negative.
        m_widget->setGeometry(px(left), px(top), std::max(0, px(width)), std::max(0, px(height)));
    }

private:
    QWidget *m_widget;
};

} // namespace

// imgSplitter: the bar's hit area, invisible, in front of the panes so that
// the whole of it takes the mouse.
class SplitterWidget::Bar : public QWidget {
public:
    explicit Bar(SplitterWidget &owner) : QWidget(&owner), m_owner(owner)
    {
        setObjectName(QStringLiteral("imgSplitter"));
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override { m_owner.barPress(at(event)); }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        // Moves count only while a button is held.
        if (event->buttons() != Qt::NoButton)
            m_owner.barMove(at(event));
    }
    void mouseReleaseEvent(QMouseEvent *) override { m_owner.barRelease(); }

private:
    // Control coordinates in twips.
    QPointF at(const QMouseEvent *event) const
    {
        // Event positions are relative to the bar, which itself moves, so its position is added to
        // get splitter coordinates. A press 10 pixels into a bar at 367 gives 377 pixels, or 5655
        // twips.
        const QPointF p = event->position() + QPointF(pos());
        return {twips(p.x()), twips(p.y())};
    }
    SplitterWidget &m_owner;
};

// Makes the bar and the ghost as children in front of the panes and hooks the model, so that each
// layout it reports moves the bar before the owner's callback runs.
SplitterWidget::SplitterWidget(QWidget *parent) : QWidget(parent)
{
    m_bar = new Bar(*this);
    // picSplitter: the ghost bar, filled with the window frame's colour.
    m_ghost = new QWidget(this);
    m_ghost->setObjectName(QStringLiteral("picSplitter"));
    m_ghost->setAutoFillBackground(true);
    QPalette frame = m_ghost->palette();
    // Takes the frame colour from the palette's WindowText role and uses it as the ghost's
    // background.
    frame.setColor(QPalette::Window, frame.color(QPalette::WindowText));
    m_ghost->setPalette(frame);
    m_ghost->hide();
    m_model.Resize = [this] {
        placeBar();
        if (m_resize)
            m_resize();
    };
}

SplitterWidget::~SplitterWidget()
{
    // The callback captures this and uses the bar and ghost, so it is dropped before the members
    // begin to be destroyed.
    m_model.Resize = nullptr;
}

// The model keeps a raw pointer to the adapter, which m_panes owns. Panes are laid out in the
// order they are added, and the reparented widget belongs to the splitter.
void SplitterWidget::addPane(QWidget *pane)
{
    pane->setParent(this);
    m_panes.push_back(std::make_unique<WidgetPane>(pane));
    m_model.Panes.push_back(m_panes.back().get());
    m_model.Paint();
}

void SplitterWidget::resizeEvent(QResizeEvent *)
{
    m_model.Size(twips(width()), twips(height()));
}

void SplitterWidget::paintEvent(QPaintEvent *)
{
    m_model.Paint();
}

// Brings the bar and ghost into line with the model; called after each layout and each mouse step.
void SplitterWidget::placeBar()
{
    const DrawingRect bar = m_model.BarArea();
    // At least one pixel each way, so that a very thin bar can still be grabbed.
    const QRect area(px(bar.left), px(bar.top), std::max(1, px(bar.width)), std::max(1, px(bar.height)));
    m_bar->setGeometry(area);
    m_bar->setCursor(m_model.HorizontalBar() ? Qt::SizeVerCursor : Qt::SizeHorCursor);
    // Widgets added later would lie in front, so the bar is raised each time. The ghost goes above
    // it, which does not break a drag: Qt keeps sending moves to the widget that was pressed until
    // release.
    m_bar->raise();
    if (m_model.Dragging()) {
        const int ghost = px(m_model.GhostPosition());
        // The ghost is the bar's rectangle shifted along one axis. With a horizontal bar at 74
        // pixels and a ghost position of 1500 twips, that is 100 pixels, it moves down by 26.
        m_ghost->setGeometry(m_model.HorizontalBar() ? area.translated(0, ghost - area.top())
                                                     : area.translated(ghost - area.left(), 0));
    }
    m_ghost->setVisible(m_model.Dragging());
    m_ghost->raise();
}

void SplitterWidget::barPress(const QPointF &at)
{
    const DrawingRect bar = m_model.BarArea();
    // The model expects coordinates relative to the bar's own corner, so the corner is subtracted
    // again.
    m_model.Bar_MouseDown(at.x() - bar.left, at.y() - bar.top);
    placeBar();
}

void SplitterWidget::barMove(const QPointF &at)
{
    if (!m_model.Dragging())
        return;
    const DrawingRect bar = m_model.BarArea();
    m_model.Bar_MouseMove(at.x() - bar.left, at.y() - bar.top);
    placeBar();
}

void SplitterWidget::barRelease()
{
    m_model.Bar_MouseUp();
    placeBar();
}

// Image1: a label that stretches its picture; mouse presses and drags pan
// when it is given the form.
class FrmPageWindow::Image : public QLabel, public PictureView {
public:
    // Takes the address of the window's form pointer, not the form, because the picture is made
    // before the form exists. A null address means no panning and no hand cursor.
    Image(QWidget *parent, frmPage *const *form) : QLabel(parent), m_form(form)
    {
        setObjectName(QStringLiteral("Image1"));
        setScaledContents(true);
        if (m_form)
            setCursor(Qt::OpenHandCursor);
    }
    bool loadPicture(const std::filesystem::path &file) override
    {
        QPixmap picture;
        // On failure the previous picture stays in place.
        if (!picture.load(platform::qStringFromPath(file)))
            return false;
        setPixmap(picture);
        return true;
    }
    void clearPicture() override { clear(); }
    int pictureWidth() const override { return pixmap().isNull() ? 0 : pixmap().width(); }
    int pictureHeight() const override { return pixmap().isNull() ? 0 : pixmap().height(); }
    void setPlace(const DrawingRect &p) override
    {
        setGeometry(px(p.left), px(p.top), std::max(0, px(p.width)), std::max(0, px(p.height)));
    }
    void setVisible(bool visible) override { QLabel::setVisible(visible); }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // Both levels are tested: the address may be null, and the pointer behind it stays null
        // until the window's constructor ends.
        if (m_form && *m_form)
            (*m_form)->Image1_MouseDown(twips(event->position().x()), twips(event->position().y()));
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (m_form && *m_form)
            (*m_form)->Image1_MouseMove(event->buttons() != Qt::NoButton, twips(event->position().x()),
                                        twips(event->position().y()));
    }

private:
    frmPage *const *m_form;
};

// Lets the form measure, place and stack a widget in twips. It does not own the widget.
class FrmPageWindow::Pane : public PaneControl {
public:
    explicit Pane(QWidget *widget) : m_widget(widget) {}
    double width() const override { return twips(m_widget->width()); }
    double height() const override { return twips(m_widget->height()); }
    // isHidden reflects the widget's own state, whereas isVisible would also be false while the
    // window around it is not yet shown.
    bool visible() const override { return !m_widget->isHidden(); }
    void setVisible(bool visible) override { m_widget->setVisible(visible); }
    void setPlace(double left, double top, double width, double height) override
    {
        m_widget->setGeometry(px(left), px(top), px(width), px(height));
    }
    void sendToBack() override { m_widget->lower(); }
    void bringToFront() override { m_widget->raise(); }

private:
    QWidget *m_widget;
};

// The part-list browser, whose page's fields are read as "form.field" (form
// and element by name), as the picking-list page names them.
class FrmPageWindow::FormFields : public platform::Browser {
public:
    explicit FormFields(platform::WebEngineBrowser &b) : m_b(b) {}
    void navigate(const std::string &u) override { m_b.navigate(u); }
    bool navigateFrame(const std::string &u, const std::string &f) override { return m_b.navigateFrame(u, f); }
    void setBeforeNavigate(BeforeNavigateHandler h) override { m_b.setBeforeNavigate(std::move(h)); }
    int readyState() override { return m_b.readyState(); }
    bool busy() override { return m_b.busy(); }
    std::string documentUrl() override { return m_b.documentUrl(); }
    // A name such as list.qty, without a frame, is read as element qty of form list; the split is
    // at the first dot. Other names go to the wrapped browser. The result is nullopt when the form
    // or element is missing or the script gives no answer in time, while an empty field still
    // gives an empty string.
    std::optional<std::string> elementValue(const std::string &id, const std::string &frame = {}) override
    {
        const auto dot = id.find('.');
        if (dot == std::string::npos || !frame.empty())
            return m_b.elementValue(id, frame);
        const QString script = QStringLiteral("(function(){var f=document.forms[%1];if(!f)return null;"
                                              "var e=f.elements[%2];return e?String(e.value):null;})()")
                                   .arg(quoted(id.substr(0, dot)), quoted(id.substr(dot + 1)));
        constexpr int kScriptLimitMs = 5000;
        // Runs in the main page and waits for the answer, up to the limit of 5000 milliseconds.
        const auto result = platform::runScriptIn(m_b.view()->page(), script, kScriptLimitMs);
        if (!result || !result->isValid() || result->isNull())
            return std::nullopt;
        return platform::fromQString(result->toString());
    }
    bool setElementValue(const std::string &i, const std::string &v, const std::string &f = {}) override
    {
        return m_b.setElementValue(i, v, f);
    }
    bool setElementClick(const std::string &i, std::shared_ptr<platform::ClickHandler> h,
                         const std::string &f = {}) override
    {
        return m_b.setElementClick(i, std::move(h), f);
    }
    std::optional<std::string> bodyAttribute(platform::BodyAttribute a, const std::string &f = {}) override
    {
        return m_b.bodyAttribute(a, f);
    }
    bool setBodyAttribute(platform::BodyAttribute a, const std::string &v, const std::string &f = {}) override
    {
        return m_b.setBodyAttribute(a, v, f);
    }
    platform::BrowserStatus queryPrintStatus(int32_t &s) override { return m_b.queryPrintStatus(s); }
    platform::BrowserStatus print() override { return m_b.print(); }
    void goBack() override { m_b.goBack(); }
    void processEvents() override { m_b.processEvents(); }
    void post(std::function<void()> action) override { m_b.post(std::move(action)); }

private:
    // Makes a single-quoted JavaScript string. Backslashes are doubled first; done second, that
    // would also double the ones added before quotes.
    static QString quoted(const std::string &name)
    {
        QString q = platform::toQString(name);
        q.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
        return QLatin1Char('\'') + q + QLatin1Char('\'');
    }
    platform::WebEngineBrowser &m_b;
};

// Order matters here: widgets and adapters first, then the optional drawing pane, and the form
// last because it takes references to all of them.
FrmPageWindow::FrmPageWindow(QWidget *owner, frmPageServices services, DrawingPaneParts drawing) : QDialog(owner)
{
    // At 15 twips to a pixel this is 792 by 573 pixels.
    resize(px(11880), px(8595));
    setWindowIcon(QIcon(QStringLiteral(":/icons/page.svg")));
    m_toolbar = new platform::KeyedToolbar({.keys = kPageToolbarKeys,
                                            .checkable = {"btRaccourci", "btPicage"},
                                            .height = px(330),
                                            .gapWidth = px(585),
                                            .badgeMargin = px(120)},
                                           this);
    m_tbMenu = std::make_unique<platform::KeyedToolbarControl>(*m_toolbar);
    // The lambda reads m_form at click time, so it can be set up before the form is made.
    m_toolbar->onClick([this](const std::string &key) { m_form->tbMenu_ButtonClick(key); });
    m_badge = platform::toolbarBadge<sub_Commun::PictureControl>(*m_toolbar);

    m_outer = new SplitterWidget(this);
    m_header = std::make_unique<platform::WebEngineBrowser>();
    m_outer->addPane(m_header->view());
    // Made without a parent, because addPane gives it to the outer splitter.
    m_inner = new SplitterWidget;
    m_inner->model().setSplitterOrientation(vbuSplitter2::Vertical);
    m_outer->addPane(m_inner);
    m_outer->model().setSplitterTop(1110);
    if (drawing.widget) {
        // A supplied drawing widget takes the place of the blank pane and becomes a child of the
        // inner splitter.
        m_dessin = drawing.widget;
    } else {
        m_dessin = new QWidget;
        m_dessin->setAutoFillBackground(true);
        m_dessin->setBackgroundRole(QPalette::Base);
    }
    m_inner->addPane(m_dessin);
    m_parts = std::make_unique<platform::WebEngineBrowser>();
    m_inner->addPane(m_parts->view());
    m_inner->model().setSplitterleft(5508);
    if (drawing.widget) {
        // Image1 stays hidden outside the drawing pane.
        m_image = std::make_unique<Image>(this, nullptr);
        m_image->hide();
    } else {
        m_image = std::make_unique<Image>(m_dessin, &m_formPtr);
    }
    // A child of the drawing pane, so it overlays the drawing instead of taking a splitter pane.
    // It starts hidden, 105 pixels high.
    m_shortcut = std::make_unique<platform::WebEngineBrowser>(m_dessin);
    m_shortcut->view()->resize(m_dessin->width(), px(1575));
    m_shortcut->view()->hide();
    m_dessinPane = std::make_unique<Pane>(m_dessin);
    m_shortcutPane = std::make_unique<Pane>(m_shortcut->view());
    m_partsFields = std::make_unique<FormFields>(*m_parts);
    const auto layout = [this] {
        // Layouts can be reported while the constructor is still running, before there is a form
        // to resize.
        if (m_form)
            m_form->Form_Resize();
    };
    m_outer->onResize(layout);
    m_inner->onResize(layout);

    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_tick)
            m_tick();
    });
    if (drawing.make) {
        // The factory gets the window before the form exists, so it must not call form() yet.
        m_drawingPane = drawing.make(*this);
        // Has to be set before services is moved into the form below.
        services.drawingPane = m_drawingPane.get();
    }
    // The window itself fills four of the slots, through its host, timer, caption and cursor
    // bases.
    m_form = std::make_unique<frmPage>(frmPageControls{*m_tbMenu, *m_partsFields, *m_header, *m_shortcut, *m_shortcutPane,
                                                       *m_dessinPane, *m_image, *m_badge, *this, *this, *this, *this},
                                       std::move(services));
    // From here on Image1 can forward the mouse to the form.
    m_formPtr = m_form.get();
}

// Defined here because the nested classes held by unique_ptr are incomplete in the header. Members
// go in reverse order of declaration, so the form is destroyed before the controls it refers to.
FrmPageWindow::~FrmPageWindow() = default;

double FrmPageWindow::scaleWidth() const
{
    return twips(width());
}

double FrmPageWindow::scaleHeight() const
{
    return twips(height());
}

double FrmPageWindow::toolbarHeight() const
{
    return twips(m_toolbar->sizeHint().height());
}

void FrmPageWindow::placeSplitter(double top, double width, double height)
{
    m_toolbar->setGeometry(0, 0, this->width(), m_toolbar->sizeHint().height());
    const QRect r(0, px(top), px(width), px(height));
    // A call with an unchanged rectangle leaves the splitter alone, so no new layout is set off.
    if (m_outer->geometry() != r)
        m_outer->setGeometry(r);
}

void FrmPageWindow::showModal()
{
    exec();
}

void FrmPageWindow::hide()
{
    QDialog::hide();
}

// Closing by the program: m_closing makes closeEvent skip Unload, and a nested call returns at
// once.
void FrmPageWindow::close()
{
    if (m_closing)
        return;
    m_closing = true;
    QDialog::close();
    m_closing = false;
}

bool FrmPageWindow::visible() const
{
    return isVisible();
}

void FrmPageWindow::setBrowsersVisible(bool visible)
{
    m_header->view()->setVisible(visible);
    m_parts->view()->setVisible(visible);
}

void FrmPageWindow::processEvents()
{
    QCoreApplication::processEvents();
}

void FrmPageWindow::setDrawingSplit(double left)
{
    m_inner->model().setSplitterleft(static_cast<int32_t>(left));
}

// Starting again replaces the pending callback and restarts the full interval, so at most one tick
// is waiting.
void FrmPageWindow::start(std::chrono::milliseconds interval, std::function<void()> tick)
{
    m_tick = std::move(tick);
    m_timer.start(static_cast<int>(interval.count()));
}

void FrmPageWindow::stop()
{
    m_timer.stop();
}

std::string FrmPageWindow::caption() const
{
    return platform::fromQString(windowTitle());
}

void FrmPageWindow::setCaption(const std::string &value)
{
    setWindowTitle(platform::toQString(value));
}

void FrmPageWindow::setShape(platform::CursorShape shape)
{
    m_shape = shape;
    if (shape == platform::CursorShape::Wait)
        QDialog::setCursor(Qt::WaitCursor);
    else
        QDialog::unsetCursor();
}

void FrmPageWindow::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (m_form)
        m_form->Form_Resize();
}

// When the user closes the window the form is unloaded from here. The flag is set meanwhile, so a
// close() made during Unload does nothing instead of closing twice.
void FrmPageWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (!m_closing) {
        m_closing = true;
        m_form->Unload();
        m_closing = false;
    }
}

namespace {

// The cp1252 code of the first letter typed; 0 for none or one outside cp1252.
char Key_Ascii(const QString &typed)
{
    if (typed.isEmpty())
        return 0;
    // A character outside the basic plane takes two UTF-16 units, which must be converted
    // together.
    const qsizetype length = typed.at(0).isHighSurrogate() ? 2 : 1;
    const std::string key = platform::fromQString(typed.left(length));
    // A question mark stands in for a character that cannot be converted, so it counts only if one
    // was really typed.
    if (key.size() != 1 || (key[0] == '?' && typed.at(0) != QLatin1Char('?')))
        return 0;
    return key[0];
}

} // namespace

void FrmPageWindow::keyPressEvent(QKeyEvent *event)
{
    const QString typed = event->text();
    if (!typed.isEmpty()) {
        const char key = Key_Ascii(typed);
        char KeyAscii = key;
        // The form may change the code through the reference; setting it to 0 means the key is
        // consumed.
        m_form->Form_KeyPress(KeyAscii);
        // A key the window consumed goes no further.
        if (key != 0 && KeyAscii == 0)
            return;
    }
    // QDialog would close the window on Escape, so that key is not passed on to it; the form has
    // already had its chance above.
    if (event->key() != Qt::Key_Escape)
        QDialog::keyPressEvent(event);
}

namespace {

class PageWindowShow : public platform::ModalWindow {
public:
    explicit PageWindowShow(PageWindowInstance &instance) : m_instance(instance) {}
    // The window is made here if need be, not when the handle is handed out.
    void Show() override { m_instance.form().Show(); }

private:
    PageWindowInstance &m_instance;
};

// A function-local static, built on the first call. prepareDrawingsAhead is turned on whatever the
// caller passed.
PageWindowInstance &xpWindow()
{
    static PageWindowInstance instance([](QWidget *owner, frmPageServices services) {
        services.prepareDrawingsAhead = true;
        return std::make_unique<FrmPageWindow>(owner, std::move(services));
    });
    return instance;
}

} // namespace

std::shared_ptr<platform::ModalWindow> PageWindowInstance::window(frmPageServices services)
{
    // Services are only stored; a window that already exists keeps the ones it was made with.
    m_services = std::move(services);
    return std::make_shared<PageWindowShow>(*this);
}

// Makes the window on the first call and returns the same form afterwards.
frmPage &PageWindowInstance::form()
{
    if (!m_window) {
        // The services are copied, not moved, so they remain for another window should this one be
        // reset.
        m_window = m_make(QApplication::activeWindow(), m_services);
        // Widgets must go before the application object.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [this] { m_window.reset(); });
    }
    return m_window->form();
}

std::shared_ptr<platform::ModalWindow> Page_Window(frmPageServices services)
{
    return xpWindow().window(std::move(services));
}

frmPage &Page_Window_Form()
{
    return xpWindow().form();
}

} // namespace orva
