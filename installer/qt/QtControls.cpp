/*
 * Passes each call of the control interfaces on to its Qt widget, converting texts on the way, and
 * gives the installer's long work its event loop, clock and pause.
 */
#include "QtControls.h"

#include "qt_text.h"

#include <QApplication>
#include <QDateTime>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QThread>

#include <cmath>

namespace installer {

std::string QtTextArea::text() const { return platform::nameFromQString(m_edit->toPlainText()); }
void QtTextArea::setText(const std::string &text) { m_edit->setPlainText(platform::toQString(text)); }

void QtFrame::setCaption(const std::string &text) { m_frame->setTitle(platform::toQString(text)); }
// isHidden tells whether the frame itself was hidden; isVisible would also be false while the
// window is not yet shown.
bool QtFrame::visible() const { return !m_frame->isHidden(); }
void QtFrame::setVisible(bool visible) { m_frame->setVisible(visible); }

// The exact value is kept for value(), as the bar takes whole numbers only: 33.4 shows as 33.
void QtProgressBar::setValue(double value)
{
    m_value = value;
    m_bar->setValue(static_cast<int>(std::lround(value)));
}

bool QtProgressBar::visible() const { return !m_bar->isHidden(); }
void QtProgressBar::setVisible(bool visible) { m_bar->setVisible(visible); }

void QtEventLoop::doEvents() { QCoreApplication::processEvents(); }
std::int64_t QtEventLoop::nowSeconds() { return QDateTime::currentSecsSinceEpoch(); }
void QtEventLoop::sleepMilliseconds(int ms) { QThread::msleep(static_cast<unsigned long>(ms)); }

} // namespace installer
