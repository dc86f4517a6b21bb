#pragma once

#include "controls.h"

#include <chrono>
#include <functional>
#include <string>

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
class FakeEventPump : public orva::EventPump {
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
