#include "qt_controls.h"

#include "qt_text.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace platform {

bool QtButton::enabled() const { return m_button->isEnabled(); }
void QtButton::setEnabled(bool enabled) { m_button->setEnabled(enabled); }
bool QtButton::visible() const { return !m_button->isHidden(); }
void QtButton::setVisible(bool visible) { m_button->setVisible(visible); }
void QtButton::setCaption(const std::string &text) { m_button->setText(toQString(text)); }
void QtButton::setToolTip(const std::string &text) { m_button->setToolTip(toQString(text)); }
void QtButton::bringToFront() { m_button->raise(); }

std::string QtCheckBox::caption() const { return fromQString(m_box->text()); }
void QtCheckBox::setCaption(const std::string &text)
{
    m_box->setText(toQString(text));
    // A check box is as wide as its caption needs, in every language; one
    // whose box is right of its caption keeps its right edge.
    if (!qobject_cast<QCheckBox *>(m_box))
        return;
    QRect at = m_box->geometry();
    const int width = m_box->sizeHint().width();
    if (m_box->layoutDirection() == Qt::RightToLeft)
        at.setLeft(at.right() + 1 - width);
    else
        at.setWidth(width);
    m_box->setGeometry(at);
}
bool QtCheckBox::ticked() const { return m_box->isChecked(); }
void QtCheckBox::setTicked(bool ticked) { m_box->setChecked(ticked); }
bool QtCheckBox::enabled() const { return m_box->isEnabled(); }
void QtCheckBox::setEnabled(bool enabled) { m_box->setEnabled(enabled); }

// Labels and text boxes of the tools show and take file names and paths: their
// text comes back without loss.
std::string QtLabel::text() const { return nameFromQString(m_label->text()); }
void QtLabel::setText(const std::string &text) { m_label->setText(toQString(text)); }

void QtLabel::setBold(bool bold)
{
    QFont font = m_label->font();
    font.setBold(bold);
    m_label->setFont(font);
}

void QtLabel::refresh() { m_label->repaint(); }

std::string QtTextBox::text() const { return nameFromQString(m_edit->text()); }
void QtTextBox::setText(const std::string &text) { m_edit->setText(toQString(text)); }

bool QtTimer::enabled() const { return m_timer.isActive(); }

void QtTimer::setEnabled(bool enabled)
{
    if (enabled)
        m_timer.start();
    else
        m_timer.stop();
}

int QtTimer::interval() const { return m_timer.interval(); }
void QtTimer::setInterval(int milliseconds) { m_timer.setInterval(milliseconds); }

void QtEventPump::doEvents() { QCoreApplication::processEvents(); }

} // namespace platform
