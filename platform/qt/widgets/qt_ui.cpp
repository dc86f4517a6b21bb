#include "qt_ui.h"

#include "qt_language.h"
#include "qt_text.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

#include <vector>

namespace platform {

namespace {

struct Choice {
    QMessageBox::StandardButton button;
    MessageAnswer answer;
};

// The order within a row matters: show() takes the first entry as the default and the last as the
// answer when no button was pressed. No row may be empty, as show() calls front() and back()
// unchecked.
std::vector<Choice> choicesOf(MessageButtons buttons)
{
    using B = QMessageBox::StandardButton;
    using A = MessageAnswer;
    switch (buttons) {
    case MessageButtons::Ok: return {{B::Ok, A::Ok}};
    case MessageButtons::OkCancel: return {{B::Ok, A::Ok}, {B::Cancel, A::Cancel}};
    case MessageButtons::YesNo: return {{B::Yes, A::Yes}, {B::No, A::No}};
    case MessageButtons::YesNoCancel: return {{B::Yes, A::Yes}, {B::No, A::No}, {B::Cancel, A::Cancel}};
    case MessageButtons::RetryCancel: return {{B::Retry, A::Retry}, {B::Cancel, A::Cancel}};
    case MessageButtons::AbortRetryIgnore: return {{B::Abort, A::Abort}, {B::Retry, A::Retry}, {B::Ignore, A::Ignore}};
    }
    return {{B::Ok, A::Ok}};
}

QMessageBox::Icon iconOf(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::None: return QMessageBox::NoIcon;
    case MessageIcon::Critical: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::Exclamation: return QMessageBox::Warning;
    case MessageIcon::Information: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

} // namespace

MessageAnswer QtMessageBox::show(const std::string &text, MessageButtons buttons, MessageIcon icon,
                                 const std::string &title)
{
    // Qt breaks lines on LF only.
    QString lines = toQString(text);
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const std::vector<Choice> choices = choicesOf(buttons);
    QMessageBox::StandardButtons set;
    for (const Choice &choice : choices)
        set |= choice.button;
    applyQtLanguage();
    QMessageBox box(iconOf(icon), toQString(title), lines, set);
    // A box never ends the program by closing: Qt would take it for the last
    // window when the program's own does not count as one (a tool window),
    // and quit, cutting short the boxes and the work that follow it.
    box.setAttribute(Qt::WA_QuitOnClose, false);
    box.setDefaultButton(choices.front().button);
    const int pressed = box.exec();
    for (const Choice &choice : choices)
        if (pressed == choice.button)
            return choice.answer;
    // Closed without a button: the last button's answer (Ok, Cancel, No or Ignore).
    return choices.back().answer;
}

void QtSound::beep()
{
    QApplication::beep();
}

void QtScreenCursor::setShape(CursorShape shape)
{
    // Qt stacks override cursors, so a second Wait would need a second restore. Acting on changes
    // alone keeps at most one override from this object.
    if (shape == m_shape)
        return;
    m_shape = shape;
    if (shape == CursorShape::Wait)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void QtWindowCursor::setShape(CursorShape shape)
{
    // No early return is needed here: setting a widget's cursor replaces the old one and nothing
    // stacks.
    m_shape = shape;
    if (shape == CursorShape::Wait)
        m_window.setCursor(Qt::WaitCursor);
    else
        m_window.unsetCursor();
}

std::string QtWindowCaption::caption() const
{
    return fromQString(m_window.windowTitle());
}

void QtWindowCaption::setCaption(const std::string &text)
{
    m_window.setWindowTitle(toQString(text));
}

} // namespace platform
