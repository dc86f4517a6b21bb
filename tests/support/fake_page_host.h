#pragma once

#include "frmPage.h"

#include <functional>

namespace testsupport {

// The drawing page window's frame: a fixed inner size, a modal show that runs
// onModal, and what the window's logic did with it.
class FakePageHost : public orva::PageWindowHost {
public:
    double scaleWidth() const override { return 11760; }
    double scaleHeight() const override { return 8100; }
    double toolbarHeight() const override { return 330; }
    void placeSplitter(double top, double width, double height) override { splitter = {0, top, width, height}; }
    void showModal() override
    {
        shown = true;
        if (onModal)
            onModal();
    }
    void hide() override { shown = false; }
    void close() override { shown = false; }
    bool visible() const override { return shown; }
    void setBrowsersVisible(bool v) override { browsersVisible = v; }
    void processEvents() override
    {
        if (onEvents)
            onEvents();
    }
    void setDrawingSplit(double left) override { split = left; }

    orva::DrawingRect splitter;
    bool shown = false;
    bool browsersVisible = true;
    double split = 0;
    std::function<void()> onModal;
    std::function<void()> onEvents;
};

} // namespace testsupport
