#include "frmSearchWindow.h"

#include "failures.h"
#include "qt_text.h"
#include "sub_Commun_text.h"
#include "webengine_browser.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QPixmap>
#include <QToolBar>
#include <QVBoxLayout>

namespace orva {

namespace {

// Design sizes in twips, at 15 twips a pixel.
constexpr int px(int twips)
{
    return twips / 15;
}

} // namespace

FrmSearchWindow::FrmSearchWindow(QWidget *owner, std::shared_ptr<PageWindow> page) : QDialog(owner)
{
    setModal(true);
    resize(px(11880), px(8595));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_toolbar = new QToolBar(QStringLiteral("tbMenu"), this);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_toolbar->setFixedHeight(px(330));
    for (const std::string &key : kSearchToolbarKeys) {
        QAction *button = m_toolbar->addAction(QString());
        button->setObjectName(QString::fromLatin1(key.c_str()));
        connect(button, &QAction::triggered, this, [this, key] { Guarded([&] { m_form->tbMenu_ButtonClick(key); }); });
        m_actions[key] = button;
    }
    auto *spring = new QWidget(m_toolbar);
    spring->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_toolbar->addWidget(spring);
    m_picVehi.label = new QLabel(m_toolbar);
    m_picVehi.label->setObjectName(QStringLiteral("picVehi"));
    m_picVehi.label->setVisible(false);
    m_toolbar->addWidget(m_picVehi.label);
    layout->addWidget(m_toolbar);
    m_browser = std::make_unique<platform::WebEngineBrowser>(this);
    layout->addWidget(m_browser->view(), 1);
    m_form = std::make_shared<frmSearch>(frmSearchControls{*this, *m_browser, m_picVehi, m_caption, m_pointer, *this},
                                         std::move(page));
}

FrmSearchWindow::~FrmSearchWindow()
{
    m_browser->setBeforeNavigate({});
}

QAction *FrmSearchWindow::action(const std::string &key) const
{
    const auto it = m_actions.find(key);
    if (it == m_actions.end())
        throw VbError(35601, "Element not found");
    return it->second;
}

int FrmSearchWindow::count() const
{
    return int(kSearchToolbarKeys.size());
}

std::string FrmSearchWindow::keyAt(int index) const
{
    if (index < 1 || index > count())
        throw VbError(35600, "Index out of bounds");
    return kSearchToolbarKeys[std::size_t(index - 1)];
}

void FrmSearchWindow::setPicture(const std::string &key, const std::string &pictureKey)
{
    // The image lists' pictures are the implementer's; the key's word stands in.
    action(key)->setText(QString::fromLatin1(pictureKey.c_str()));
}

void FrmSearchWindow::setVisible(const std::string &key, bool visible)
{
    action(key)->setVisible(visible);
}

void FrmSearchWindow::setEnabled(const std::string &key, bool enabled)
{
    action(key)->setEnabled(enabled);
}

void FrmSearchWindow::setToolTip(int index, const std::string &text)
{
    action(keyAt(index))->setToolTip(platform::toQString(text));
}

void FrmSearchWindow::refresh()
{
    m_toolbar->update();
}

void FrmSearchWindow::showModal()
{
    exec();
}

void FrmSearchWindow::hide()
{
    // Ends exec() as well.
    QDialog::setVisible(false);
}

void FrmSearchWindow::close()
{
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
    event->accept();
}

void FrmSearchWindow::Badge::setVisible(bool visible)
{
    label->setVisible(visible);
}

bool FrmSearchWindow::Badge::loadPicture(const std::filesystem::path &file)
{
    QPixmap picture;
    if (!picture.load(QString::fromStdString(file.string())))
        return false;
    label->setPixmap(picture);
    label->adjustSize();
    return true;
}

} // namespace orva
