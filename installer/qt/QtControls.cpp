#include "QtControls.h"

#include "cp1252.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <cmath>

namespace installer {

QString toQt(const std::string &text)
{
    return QString::fromStdString(platform::cp1252ToUtf8(text));
}

std::string fromQt(const QString &text)
{
    return platform::utf8ToCp1252(text.toStdString());
}

void QtButton::setCaption(const std::string &text) { m_button->setText(toQt(text)); }
void QtButton::setToolTip(const std::string &text) { m_button->setToolTip(toQt(text)); }
bool QtButton::enabled() const { return m_button->isEnabled(); }
void QtButton::setEnabled(bool enabled) { m_button->setEnabled(enabled); }

std::string QtCheckBox::caption() const { return fromQt(m_box->text()); }
void QtCheckBox::setCaption(const std::string &text) { m_box->setText(toQt(text)); }
bool QtCheckBox::ticked() const { return m_box->isChecked(); }
void QtCheckBox::setTicked(bool ticked) { m_box->setChecked(ticked); }
bool QtCheckBox::enabled() const { return m_box->isEnabled(); }
void QtCheckBox::setEnabled(bool enabled) { m_box->setEnabled(enabled); }

std::string QtLabel::caption() const { return fromQt(m_label->text()); }
void QtLabel::setCaption(const std::string &text) { m_label->setText(toQt(text)); }

void QtLabel::setBold(bool bold)
{
    QFont font = m_label->font();
    font.setBold(bold);
    m_label->setFont(font);
}

void QtLabel::repaint() { m_label->repaint(); }

std::string QtLineBox::text() const { return fromQt(m_edit->text()); }
void QtLineBox::setText(const std::string &text) { m_edit->setText(toQt(text)); }

std::string QtTextArea::text() const { return fromQt(m_edit->toPlainText()); }
void QtTextArea::setText(const std::string &text) { m_edit->setPlainText(toQt(text)); }

void QtFrame::setCaption(const std::string &text) { m_frame->setTitle(toQt(text)); }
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

void QtWindowCursor::setShape(platform::CursorShape shape)
{
    m_shape = shape;
    if (shape == platform::CursorShape::Wait)
        m_window->setCursor(Qt::WaitCursor);
    else
        m_window->unsetCursor();
}

platform::MessageAnswer QtMessageBox::show(const std::string &text, platform::MessageButtons buttons,
                                           platform::MessageIcon icon, const std::string &title)
{
    using platform::MessageAnswer;
    using platform::MessageButtons;
    QMessageBox box;
    box.setWindowTitle(toQt(title));
    box.setText(toQt(text).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    switch (icon) {
    case platform::MessageIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case platform::MessageIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case platform::MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
    case platform::MessageIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case platform::MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
    }
    struct Choice {
        QMessageBox::StandardButton button;
        MessageAnswer answer;
    };
    std::vector<Choice> choices;
    switch (buttons) {
    case MessageButtons::Ok: choices = {{QMessageBox::Ok, MessageAnswer::Ok}}; break;
    case MessageButtons::OkCancel:
        choices = {{QMessageBox::Ok, MessageAnswer::Ok}, {QMessageBox::Cancel, MessageAnswer::Cancel}};
        break;
    case MessageButtons::YesNo: choices = {{QMessageBox::Yes, MessageAnswer::Yes}, {QMessageBox::No, MessageAnswer::No}}; break;
    case MessageButtons::YesNoCancel:
        choices = {{QMessageBox::Yes, MessageAnswer::Yes}, {QMessageBox::No, MessageAnswer::No},
                   {QMessageBox::Cancel, MessageAnswer::Cancel}};
        break;
    case MessageButtons::RetryCancel:
        choices = {{QMessageBox::Retry, MessageAnswer::Retry}, {QMessageBox::Cancel, MessageAnswer::Cancel}};
        break;
    case MessageButtons::AbortRetryIgnore:
        choices = {{QMessageBox::Abort, MessageAnswer::Abort}, {QMessageBox::Retry, MessageAnswer::Retry},
                   {QMessageBox::Ignore, MessageAnswer::Ignore}};
        break;
    }
    QMessageBox::StandardButtons set;
    for (const Choice &choice : choices)
        set |= choice.button;
    box.setStandardButtons(set);
    box.setDefaultButton(choices.front().button);
    const int pressed = box.exec();
    for (const Choice &choice : choices)
        if (pressed == choice.button)
            return choice.answer;
    // Closed by its close box: the last button's answer (Cancel or No).
    return choices.back().answer;
}

} // namespace installer
