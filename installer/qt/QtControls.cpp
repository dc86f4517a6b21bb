#include "QtControls.h"

#include <QCheckBox>

#include "qt_text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <cmath>

namespace installer {

void QtButton::setCaption(const std::string &text) { m_button->setText(platform::toQString(text)); }
void QtButton::setToolTip(const std::string &text) { m_button->setToolTip(platform::toQString(text)); }
bool QtButton::enabled() const { return m_button->isEnabled(); }
void QtButton::setEnabled(bool enabled) { m_button->setEnabled(enabled); }

std::string QtCheckBox::caption() const { return platform::fromQString(m_box->text()); }
void QtCheckBox::setCaption(const std::string &text)
{
    m_box->setText(platform::toQString(text));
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

std::string QtLabel::caption() const { return platform::fromQString(m_label->text()); }
void QtLabel::setCaption(const std::string &text) { m_label->setText(platform::toQString(text)); }

void QtLabel::setBold(bool bold)
{
    QFont font = m_label->font();
    font.setBold(bold);
    m_label->setFont(font);
}

void QtLabel::repaint() { m_label->repaint(); }

std::string QtLineBox::text() const { return platform::fromQString(m_edit->text()); }
void QtLineBox::setText(const std::string &text) { m_edit->setText(platform::toQString(text)); }

std::string QtTextArea::text() const { return platform::fromQString(m_edit->toPlainText()); }
void QtTextArea::setText(const std::string &text) { m_edit->setPlainText(platform::toQString(text)); }

void QtFrame::setCaption(const std::string &text) { m_frame->setTitle(platform::toQString(text)); }
bool QtFrame::visible() const { return !m_frame->isHidden(); }
void QtFrame::setVisible(bool visible) { m_frame->setVisible(visible); }

void QtProgressBar::setValue(double value)
{
    m_value = value;
    m_bar->setValue(static_cast<int>(std::lround(value)));
}

bool QtProgressBar::visible() const { return !m_bar->isHidden(); }
void QtProgressBar::setVisible(bool visible) { m_bar->setVisible(visible); }

bool QtTimer::enabled() const { return m_timer->isActive(); }

void QtTimer::setEnabled(bool enabled)
{
    if (enabled)
        m_timer->start();
    else
        m_timer->stop();
}

void QtEventLoop::processEvents() { QCoreApplication::processEvents(); }
std::int64_t QtEventLoop::nowSeconds() { return QDateTime::currentSecsSinceEpoch(); }
void QtEventLoop::sleepMilliseconds(int ms) { QThread::msleep(static_cast<unsigned long>(ms)); }

} // namespace installer
