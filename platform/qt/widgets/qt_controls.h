/*
 * Thin adapters that let window logic written against the control interfaces drive real Qt
 * widgets. Each one forwards its calls to a widget or timer that the window created, and keeps no
 * state of its own. They do not own what they point to, so the window must keep it alive as long
 * as the adapter is used.
 */
#pragma once

#include "controls.h"

class QAbstractButton;
class QLabel;
class QLineEdit;
class QTimer;

// The shared control interfaces on Qt Widgets.
namespace platform {

class QtButton : public platform::ButtonControl {
public:
    explicit QtButton(QAbstractButton *button) : m_button(button) {}
    bool enabled() const override;
    void setEnabled(bool enabled) override;
    // False only when the button itself was hidden, not while its window is still off screen.
    bool visible() const override;
    void setVisible(bool visible) override;
    void setCaption(const std::string &text) override;
    void setToolTip(const std::string &text) override;
    void bringToFront() override;

private:
    QAbstractButton *m_button;
};

class QtCheckBox : public platform::CheckBoxControl {
public:
    explicit QtCheckBox(QAbstractButton *box) : m_box(box) {}
    std::string caption() const override;
    // Also resizes the box to its new caption when it is a QCheckBox; other buttons keep their
    // size.
    void setCaption(const std::string &text) override;
    bool ticked() const override;
    void setTicked(bool ticked) override;
    bool enabled() const override;
    void setEnabled(bool enabled) override;

private:
    QAbstractButton *m_box;
};

class QtLabel : public platform::LabelControl {
public:
    explicit QtLabel(QLabel *label) : m_label(label) {}
    std::string text() const override;
    void setText(const std::string &text) override;
    void setBold(bool bold) override;
    // Paints at once, without waiting for the event loop.
    void refresh() override;

private:
    QLabel *m_label;
};

class QtTextBox : public platform::TextBoxControl {
public:
    explicit QtTextBox(QLineEdit *edit) : m_edit(edit) {}
    std::string text() const override;
    void setText(const std::string &text) override;

private:
    QLineEdit *m_edit;
};

// Binds a QTimer whose timeout the window connects to its tick.
class QtTimer : public platform::TimerControl {
public:
    explicit QtTimer(QTimer &timer) : m_timer(timer) {}
    bool enabled() const override;
    // Enabling a timer that already runs starts its interval afresh.
    void setEnabled(bool enabled) override;
    int interval() const override;
    void setInterval(int milliseconds) override;

private:
    QTimer &m_timer;
};

class QtEventPump : public platform::EventPump {
public:
    // Pending handlers run inside this call, so the caller's state may have changed when it
    // returns.
    void doEvents() override;
};

} // namespace platform
