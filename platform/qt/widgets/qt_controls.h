#pragma once

#include "controls.h"

class QAbstractButton;
class QTimer;

// The shared control interfaces on Qt Widgets.
namespace platform {

class QtButton : public orva::ButtonControl {
public:
    explicit QtButton(QAbstractButton *button) : m_button(button) {}
    bool enabled() const override;
    void setEnabled(bool enabled) override;
    bool visible() const override;
    void setVisible(bool visible) override;
    void setCaption(const std::string &text) override;
    void setToolTip(const std::string &text) override;
    void bringToFront() override;

private:
    QAbstractButton *m_button;
};

// Binds a QTimer whose timeout the window connects to its tick.
class QtTimer : public orva::TimerControl {
public:
    explicit QtTimer(QTimer &timer) : m_timer(timer) {}
    bool enabled() const override;
    void setEnabled(bool enabled) override;
    int interval() const override;
    void setInterval(int milliseconds) override;

private:
    QTimer &m_timer;
};

class QtEventPump : public orva::EventPump {
public:
    void doEvents() override;
};

} // namespace platform
