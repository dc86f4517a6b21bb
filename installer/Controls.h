#pragma once

#include "controls.h"

#include <cstdint>
#include <string>

// The installer windows' controls as their logic sees them, beside the shared
// ones of controls.h. Texts are cp1252. The Qt window implements them; tests
// use fakes.
namespace installer {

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
class EventLoop : public virtual platform::EventPump {
public:
    virtual std::int64_t nowSeconds() = 0;
    virtual void sleepMilliseconds(int ms) = 0;
};

} // namespace installer
