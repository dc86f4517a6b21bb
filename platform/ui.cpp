/*
 * Hands out the process-wide message box, sound and screen cursor. Each getter returns the
 * installed object or, while its pointer is null, a built-in fallback, so callers get a usable
 * reference before any toolkit is up. The setters only swap the pointer.
 */
#include "ui.h"

#include <cstdio>

namespace platform {

namespace {

// Until a toolkit is up: the text goes to stderr, the default button answers.
class StderrMessageBox : public MessageBox {
public:
    MessageAnswer show(const std::string &text, MessageButtons buttons, MessageIcon, const std::string &title) override
    {
        std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
        return defaultAnswer(buttons);
    }
};

class SilentSound : public Sound {
public:
    void beep() override {}
};

class RememberedCursor : public MouseCursor {
public:
    CursorShape shape() const override { return m_shape; }
    void setShape(CursorShape shape) override { m_shape = shape; }

private:
    CursorShape m_shape = CursorShape::Normal;
};

// Borrowed pointers: nothing here deletes them, and null selects the fallback.
MessageBox *installedBox = nullptr;
Sound *installedSound = nullptr;
MouseCursor *installedCursor = nullptr;

} // namespace

MessageAnswer defaultAnswer(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::YesNo:
    case MessageButtons::YesNoCancel: return MessageAnswer::Yes;
    case MessageButtons::RetryCancel: return MessageAnswer::Retry;
    case MessageButtons::AbortRetryIgnore: return MessageAnswer::Abort;
    case MessageButtons::Ok:
    // Both leave the switch for the Ok below, which also ends the function for a value outside the
    // enum.
    case MessageButtons::OkCancel: break;
    }
    return MessageAnswer::Ok;
}

MessageBox &messageBox()
{
    // Built on the first call and kept until the program ends, so its address stays the same
    // across installs and removals.
    static StderrMessageBox fallback;
    return installedBox ? *installedBox : fallback;
}

void setMessageBox(MessageBox *box)
{
    installedBox = box;
}

Sound &sound()
{
    static SilentSound fallback;
    return installedSound ? *installedSound : fallback;
}

void setSound(Sound *s)
{
    installedSound = s;
}

MouseCursor &screenCursor()
{
    // A shape set here stays in this object; it is not carried over to a cursor installed later.
    static RememberedCursor fallback;
    return installedCursor ? *installedCursor : fallback;
}

void setScreenCursor(MouseCursor *cursor)
{
    installedCursor = cursor;
}

} // namespace platform
