#pragma once

#include <string>

// User-interface services the program logic calls without knowing the toolkit.
// Text is cp1252. The toolkit adapters install their implementations at start;
// tests install fakes.
namespace platform {

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class MessageIcon { None, Critical, Question, Exclamation, Information };
enum class MessageAnswer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

// The answer of the first (default) button of a set: Ok, Yes, Retry or Abort.
MessageAnswer defaultAnswer(MessageButtons buttons);

// A modal message box.
class MessageBox {
public:
    virtual ~MessageBox() = default;
    virtual MessageAnswer show(const std::string &text, MessageButtons buttons, MessageIcon icon,
                               const std::string &title) = 0;
};

// The system beep.
class Sound {
public:
    virtual ~Sound() = default;
    virtual void beep() = 0;
};

enum class CursorShape { Normal, Wait };

// A mouse pointer: the screen's, or one window's.
class MouseCursor {
public:
    virtual ~MouseCursor() = default;
    virtual CursorShape shape() const = 0;
    virtual void setShape(CursorShape shape) = 0;
};

// A window's caption.
class WindowCaption {
public:
    virtual ~WindowCaption() = default;
    virtual std::string caption() const = 0;
    virtual void setCaption(const std::string &text) = 0;
};

// The process-wide services. Until something is installed, the message box
// writes to stderr and answers the default button, the beep does nothing and
// the screen cursor only remembers its shape. set*(nullptr) restores these.
// Installed objects are not owned and must outlive their installation.
MessageBox &messageBox();
void setMessageBox(MessageBox *box);

Sound &sound();
void setSound(Sound *sound);

MouseCursor &screenCursor();
void setScreenCursor(MouseCursor *cursor);

} // namespace platform
