#pragma once

#include "controls.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// A button that records what the window did with it.
class FakeButton : public orva::ButtonControl {
public:
    explicit FakeButton(bool enabled = true, bool visible = true) : on(enabled), shown(visible) {}
    bool enabled() const override { return on; }
    void setEnabled(bool enabled) override { on = enabled; }
    bool visible() const override { return shown; }
    void setVisible(bool visible) override { shown = visible; }
    void setCaption(const std::string &text) override { caption = text; }
    void setToolTip(const std::string &text) override { toolTip = text; }
    void bringToFront() override { ++raised; }
    bool on;
    bool shown;
    std::string caption, toolTip;
    int raised = 0;
};

class FakeCheckBox : public orva::CheckBoxControl {
public:
    explicit FakeCheckBox(bool ticked = true) : isTicked(ticked) {}
    std::string caption() const override { return text; }
    void setCaption(const std::string &value) override { text = value; }
    bool ticked() const override { return isTicked; }
    void setTicked(bool ticked) override { isTicked = ticked; }
    bool enabled() const override { return isEnabled; }
    void setEnabled(bool enabled) override { isEnabled = enabled; }
    std::string text;
    bool isTicked;
    bool isEnabled = true;
};

// Keeps the text of each immediate repaint; onRefresh runs then, when set.
class FakeLabel : public orva::LabelControl {
public:
    explicit FakeLabel(std::string text = {}) : value(std::move(text)) {}
    std::string text() const override { return value; }
    void setText(const std::string &text) override { value = text; }
    void setBold(bool on) override { bold = on; }
    void refresh() override
    {
        painted.push_back(value);
        if (onRefresh)
            onRefresh();
    }
    std::string value;
    bool bold = false;
    std::vector<std::string> painted;
    std::function<void()> onRefresh;
};

class FakeTextBox : public orva::TextBoxControl {
public:
    explicit FakeTextBox(std::string text = {}) : value(std::move(text)) {}
    std::string text() const override { return value; }
    void setText(const std::string &text) override { value = text; }
    std::string value;
};

// A timer of either kind that ticks only when the test calls tick. As the Qt
// timer, stopping leaves the tick callable: a stopped timer is only inactive.
class FakeTimer : public orva::OneShotTimer, public orva::TimerControl {
public:
    // OneShotTimer
    void start(std::chrono::milliseconds interval, std::function<void()> t) override
    {
        period = interval;
        tick = std::move(t);
        active = true;
    }
    void stop() override
    {
        active = false;
        stopped = true;
    }
    // TimerControl
    bool enabled() const override { return active; }
    void setEnabled(bool enabled) override { active = enabled; }
    int interval() const override { return static_cast<int>(period.count()); }
    void setInterval(int milliseconds) override { period = std::chrono::milliseconds(milliseconds); }

    std::chrono::milliseconds period{0};
    std::function<void()> tick;
    bool active = false;
    bool stopped = false;
};

// Each event pass runs onEvents, which stands for the user's clicks, when set.
class FakeEventPump : public virtual orva::EventPump {
public:
    void doEvents() override
    {
        ++passes;
        if (onEvents)
            onEvents();
    }
    int passes = 0;
    std::function<void()> onEvents;
};

} // namespace testsupport
