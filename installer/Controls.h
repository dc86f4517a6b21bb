#pragma once

#include "controls.h"

#include <cstdint>
#include <string>

// The installer windows' controls as their logic sees them, beside the shared
// ones of controls.h. Texts are cp1252. The Qt window implements them; tests
// use fakes.
namespace installer {

// A check box, or an option button (ticked means selected).
class CheckBox {
public:
    virtual ~CheckBox() = default;
    virtual std::string caption() const = 0;
    virtual void setCaption(const std::string &text) = 0;
    virtual bool ticked() const = 0;
    virtual void setTicked(bool ticked) = 0;
    virtual bool enabled() const = 0;
    virtual void setEnabled(bool enabled) = 0;
};

class Label {
public:
    virtual ~Label() = default;
    virtual std::string caption() const = 0;
    virtual void setCaption(const std::string &text) = 0;
    virtual void setBold(bool bold) = 0;
    // Paints the label now.
    virtual void repaint() = 0;
};

class TextBox {
public:
    virtual ~TextBox() = default;
    virtual std::string text() const = 0;
    virtual void setText(const std::string &text) = 0;
};

class Frame {
public:
    virtual ~Frame() = default;
    virtual void setCaption(const std::string &text) = 0;
    virtual bool visible() const = 0;
    virtual void setVisible(bool visible) = 0;
};

// A progress bar of range 0 to 100.
class ProgressBar {
public:
    virtual ~ProgressBar() = default;
    virtual double value() const = 0;
    virtual void setValue(double value) = 0;
    virtual bool visible() const = 0;
    virtual void setVisible(bool visible) = 0;
};

// The event loop the logic waits in: pending window events, the time of
// day in whole seconds, and a pause.
class EventLoop : public orva::EventPump {
public:
    virtual std::int64_t nowSeconds() = 0;
    virtual void sleepMilliseconds(int ms) = 0;
};

} // namespace installer
