#include "qt_controls.h"

#include "qt_text.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QTimer>

namespace platform {

bool QtButton::enabled() const { return m_button->isEnabled(); }
void QtButton::setEnabled(bool enabled) { m_button->setEnabled(enabled); }
bool QtButton::visible() const { return !m_button->isHidden(); }
void QtButton::setVisible(bool visible) { m_button->setVisible(visible); }
void QtButton::setCaption(const std::string &text) { m_button->setText(toQString(text)); }
void QtButton::setToolTip(const std::string &text) { m_button->setToolTip(toQString(text)); }
void QtButton::bringToFront() { m_button->raise(); }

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
