#pragma once

#include <chrono>
#include <functional>
#include <string>

// The control interfaces the windows of the viewer and the tools share; Qt
// adapters bind them in the programs (platform/qt/widgets/qt_controls.h), fakes
// in the tests (tests/support/fake_controls.h). Texts are cp1252.
namespace platform {

// A push button.
class ButtonControl {
public:
    virtual ~ButtonControl() = default;
    virtual bool enabled() const = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool visible() const = 0;
    virtual void setVisible(bool visible) = 0;
    virtual void setCaption(const std::string &text) = 0;
    virtual void setToolTip(const std::string &text) = 0;
    // Stacks the button over its overlapping siblings.
    virtual void bringToFront() = 0;
};

// A check box, or an option button (ticked means selected).
class CheckBoxControl {
public:
    virtual ~CheckBoxControl() = default;
    virtual std::string caption() const = 0;
    virtual void setCaption(const std::string &text) = 0;
    virtual bool ticked() const = 0;
    virtual void setTicked(bool ticked) = 0;
    virtual bool enabled() const = 0;
    virtual void setEnabled(bool enabled) = 0;
};

class LabelControl {
public:
    virtual ~LabelControl() = default;
    virtual std::string text() const = 0;
    virtual void setText(const std::string &text) = 0;
    virtual void setBold(bool bold) = 0;
    // Paints the label now, without waiting for the event loop.
    virtual void refresh() = 0;
};

// A one-line or many-line text box.
class TextBoxControl {
public:
    virtual ~TextBoxControl() = default;
    virtual std::string text() const = 0;
    virtual void setText(const std::string &text) = 0;
};

// A repeating timer: it ticks every interval while enabled. Changing the
// interval of a running timer starts its count again.
class TimerControl {
public:
    virtual ~TimerControl() = default;
    virtual bool enabled() const = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual int interval() const = 0;
    virtual void setInterval(int milliseconds) = 0;
};

// A window's toolbar tbMenu: picture buttons addressed by key, in their fixed
// order (an empty key is a gap), tooltips by number from 1. A key the toolbar
// lacks raises VbError 35601, a number past its ends 35600.
class ToolbarControl {
public:
    virtual ~ToolbarControl() = default;
    virtual int count() const = 0;
    // The key of the button at index (from 1).
    virtual std::string keyAt(int index) const = 0;
    // The button shows the picture of that key in each of its image lists.
    virtual void setPicture(const std::string &key, const std::string &pictureKey) = 0;
    // The button becomes a blank gap of that width (twips) that cannot be clicked.
    virtual void setPlaceholder(const std::string &key, double width) = 0;
    virtual void setVisible(const std::string &key, bool visible) = 0;
    virtual bool enabled(const std::string &key) const = 0;
    virtual void setEnabled(const std::string &key, bool enabled) = 0;
    // Shown pressed (Value 1) or released (Value 0).
    virtual bool pressed(const std::string &key) const = 0;
    virtual void setPressed(const std::string &key, bool pressed) = 0;
    virtual void setToolTip(int index, const std::string &text) = 0;
    // The whole toolbar, over the buttons' own states.
    virtual void setToolbarEnabled(bool enabled) = 0;
    virtual void refresh() = 0;
};

// A timer that ticks once, its interval after start, unless stopped first.
class OneShotTimer {
public:
    virtual ~OneShotTimer() = default;
    virtual void start(std::chrono::milliseconds interval, std::function<void()> tick) = 0;
    virtual void stop() = 0;
};

// Handles the window events that are pending (clicks, ticks), then returns.
// Interfaces that pump events too derive from it virtually.
class EventPump {
public:
    virtual ~EventPump() = default;
    virtual void doEvents() = 0;
};

// The main window itself.
class WindowHost {
public:
    virtual ~WindowHost() = default;
    virtual void show() = 0;
    virtual void setBrowsersVisible(bool visible) = 0;
    // Blocks until window events arrive and processes them.
    virtual void waitForEvents() = 0;
};

// Another window, shown modal over its owner (the viewer's main window, the
// installer's window). Show returns when the window is unloaded or hidden.
class ModalWindow {
public:
    virtual ~ModalWindow() = default;
    virtual void Show() = 0;
};

} // namespace platform
