#include "frmSearchWindow.h"

#include "failures.h"
#include "qt_text.h"
#include "sub_Commun_text.h"
#include "twips.h"
#include "webengine_browser.h"

#include <QAction>
#include <QCloseEvent>
#include <QIcon>
#include <QVBoxLayout>

using platform::Guarded;

namespace orva {

namespace {

// Design sizes are in twips.
constexpr auto px = platform::twipsToPixels;

} // namespace

FrmSearchWindow::FrmSearchWindow(QWidget *owner, std::shared_ptr<PageWindow> page) : QDialog(owner)
{
    setModal(true);
    resize(px(11880), px(8595));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setWindowIcon(QIcon(QStringLiteral(":/icons/search.svg")));
    m_toolbar = new platform::KeyedToolbar({.keys = kSearchToolbarKeys, .height = px(330)}, this);
    m_tbMenu = std::make_unique<platform::KeyedToolbarControl>(*m_toolbar);
    m_toolbar->onClick([this](const std::string &key) { Guarded([&] { m_form->tbMenu_ButtonClick(key); }); });
    m_picVehi = platform::toolbarBadge<sub_Commun::PictureControl>(*m_toolbar);
    layout->addWidget(m_toolbar);
    m_browser = std::make_unique<platform::WebEngineBrowser>(this);
    layout->addWidget(m_browser->view(), 1);
    m_form = std::make_shared<frmSearch>(frmSearchControls{*m_tbMenu, *m_browser, *m_picVehi, m_caption, m_pointer, *this},
                                         std::move(page));
}

FrmSearchWindow::~FrmSearchWindow()
{
    // Detaches the navigation callback first, so that tearing down the browser cannot call into
    // the form.
    m_browser->setBeforeNavigate({});
}

void FrmSearchWindow::showModal()
{
    exec();
}

// Sends no close event, so the form is not unloaded and can be shown again.
void FrmSearchWindow::hide()
{
    // Ends exec() as well.
    QDialog::setVisible(false);
}

void FrmSearchWindow::close()
{
    // closeEvent runs inside QDialog::close(), and the flag tells it that the program, not the
    // close box, is closing the window.
    m_closing = true;
    QDialog::close();
    m_closing = false;
}

bool FrmSearchWindow::visible() const
{
    return isVisible();
}

void FrmSearchWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Guarded([&] { m_form->Form_Paint(); });
}

void FrmSearchWindow::closeEvent(QCloseEvent *event)
{
    // The close box unloads the window without putting the position back.
    if (!m_closing && m_form->Loaded())
        Guarded([&] { m_form->Form_Unload(); });
    // The base handler is not called: it closes through reject(), which is empty here, and would
    // refuse the event.
    event->accept();
}

} // namespace orva
