#pragma once

#include <chrono>
#include <functional>
#include <string>

// The control interfaces the viewer's windows share; Qt adapters bind them in
// the programs, fakes in the tests.
namespace orva {

// The toolbar tbMenu: buttons addressed by key, in their fixed order.
class ToolbarControl {
public:
    virtual ~ToolbarControl() = default;
    virtual int count() const = 0;
    // The key of the button at index (from 1).
    virtual std::string keyAt(int index) const = 0;
    virtual bool enabled(const std::string &key) const = 0;
    virtual void setEnabled(const std::string &key, bool enabled) = 0;
    // A placeholder shows as an empty gap of the toolbar.
    virtual void setPlaceholder(const std::string &key) = 0;
    virtual void setToolTip(int index, const std::string &text) = 0;
    // The whole toolbar, over the buttons' own states.
    virtual void setToolbarEnabled(bool enabled) = 0;
};

// A timer that ticks once after start, until stopped.
class OneShotTimer {
public:
    virtual ~OneShotTimer() = default;
    virtual void start(std::chrono::milliseconds interval, std::function<void()> tick) = 0;
    virtual void stop() = 0;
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

// Another window of the viewer, shown modal with the main window as owner.
// Show returns when the window is unloaded or hidden.
class ModalWindow {
public:
    virtual ~ModalWindow() = default;
    virtual void Show() = 0;
};

} // namespace orva
