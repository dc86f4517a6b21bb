#pragma once

#include "controls.h"
#include "failures.h"

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

// A button that records what the window did with it.
class FakeButton : public platform::ButtonControl {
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

class FakeCheckBox : public platform::CheckBoxControl {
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
class FakeLabel : public platform::LabelControl {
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

class FakeTextBox : public platform::TextBoxControl {
public:
    explicit FakeTextBox(std::string text = {}) : value(std::move(text)) {}
    std::string text() const override { return value; }
    void setText(const std::string &text) override { value = text; }
    std::string value;
};

// A timer of either kind that ticks only when the test calls tick. As the Qt
// timer, stopping leaves the tick callable: a stopped timer is only inactive.
class FakeTimer : public platform::OneShotTimer, public platform::TimerControl {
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
class FakeEventPump : public virtual platform::EventPump {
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

// A toolbar of the keys given, in their order (an empty key is a gap): what
// the window did with each button. Unknown keys and numbers fail as on the
// real toolbar.
class FakeToolbar : public platform::ToolbarControl {
public:
    explicit FakeToolbar(std::vector<std::string> keys) : keys(std::move(keys))
    {
        for (const std::string &key : this->keys)
            if (!key.empty()) {
                on[key] = down[key] = false;
                visible[key] = true;
            }
    }
    int count() const override { return int(keys.size()); }
    std::string keyAt(int index) const override
    {
        if (index < 1 || index > count())
            throw platform::VbError(35600, "Index out of bounds");
        return keys[std::size_t(index - 1)];
    }
    void setPicture(const std::string &key, const std::string &pictureKey) override { pictures[known(key)] = pictureKey; }
    void setPlaceholder(const std::string &key, double width) override { placeholders[known(key)] = width; }
    void setVisible(const std::string &key, bool v) override { visible[known(key)] = v; }
    bool enabled(const std::string &key) const override { return on.at(known(key)); }
    void setEnabled(const std::string &key, bool e) override { on[known(key)] = e; }
    bool pressed(const std::string &key) const override { return down.at(known(key)); }
    void setPressed(const std::string &key, bool p) override { down[known(key)] = p; }
    void setToolTip(int index, const std::string &text) override
    {
        keyAt(index);
        tips[index] = text;
    }
    void setToolbarEnabled(bool e) override { whole = e; }
    void refresh() override { ++refreshes; }

    // "1" for each enabled button, in toolbar order.
    std::string states() const
    {
        std::string out;
        for (const std::string &key : keys)
            if (!key.empty())
                out += on.at(key) ? '1' : '0';
        return out;
    }

    std::vector<std::string> keys;
    std::map<std::string, bool> on, down, visible;
    std::map<std::string, std::string> pictures;
    std::map<std::string, double> placeholders;
    std::map<int, std::string> tips;
    bool whole = true;
    int refreshes = 0;

private:
    const std::string &known(const std::string &key) const
    {
        if (key.empty() || !on.count(key))
            throw platform::VbError(35601, "Element not found");
        return key;
    }
};

} // namespace testsupport
