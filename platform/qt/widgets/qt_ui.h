#pragma once

#include "ui.h"

class QWidget;

// The services of ui.h on Qt Widgets.
namespace platform {

// Modal message boxes. Lines may be separated by CR, CR LF or LF; the first
// button is the default one.
class QtMessageBox : public MessageBox {
public:
    MessageAnswer show(const std::string &text, MessageButtons buttons, MessageIcon icon,
                       const std::string &title) override;
};

class QtSound : public Sound {
public:
    void beep() override;
};

// The screen's pointer: an application-wide override while it waits.
class QtScreenCursor : public MouseCursor {
public:
    CursorShape shape() const override { return m_shape; }
    void setShape(CursorShape shape) override;

private:
    CursorShape m_shape = CursorShape::Normal;
};

// One window's own pointer.
class QtWindowCursor : public MouseCursor {
public:
    explicit QtWindowCursor(QWidget &window) : m_window(window) {}
    CursorShape shape() const override { return m_shape; }
    void setShape(CursorShape shape) override;

private:
    QWidget &m_window;
    CursorShape m_shape = CursorShape::Normal;
};

// One window's title.
class QtWindowCaption : public WindowCaption {
public:
    explicit QtWindowCaption(QWidget &window) : m_window(window) {}
    std::string caption() const override;
    void setCaption(const std::string &text) override;

private:
    QWidget &m_window;
};

} // namespace platform
