#pragma once

#include "ui.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>

// The busy state of a window and its vehicle badge.
namespace sub_Commun {

// A window as the busy state sees it: its caption and its own mouse pointer.
struct BusyWindow {
    platform::WindowCaption &caption;
    platform::MouseCursor &pointer;
};

// The caption each busy window had before its Begin_Busy, by window.
extern std::map<const platform::WindowCaption *, std::string> SavedCaption;

// Hourglass on the window, its caption kept in SavedCaption and replaced by
// sub_Declare.WAIT. A window already busy keeps the caption saved first.
void Begin_Busy(const BusyWindow &window);

// The caption kept for that window back, then the default pointer.
void End_Busy(const BusyWindow &window);

// The busy state of a window from construction to destruction; a failure of
// either step is ignored.
class BusySpan {
public:
    explicit BusySpan(const BusyWindow &window);
    ~BusySpan();
    BusySpan(const BusySpan &) = delete;
    BusySpan &operator=(const BusySpan &) = delete;

private:
    BusyWindow m_window;
};

// While it lives, a Jet database that an opening converts shows window busy
// (Begin_Busy, then End_Busy when the conversion ends); repaint runs after
// each change, so that the sign shows while the conversion holds the thread.
class BusyWhileConverting {
public:
    BusyWhileConverting(const BusyWindow &window, std::function<void()> repaint);
    ~BusyWhileConverting();
    BusyWhileConverting(const BusyWhileConverting &) = delete;
    BusyWhileConverting &operator=(const BusyWhileConverting &) = delete;
};

// The picture control of a window that shows the vehicle badge (picVehi).
class PictureControl {
public:
    virtual ~PictureControl() = default;
    virtual void setVisible(bool visible) = 0;
    // Shows the picture file; false when it cannot be read.
    virtual bool loadPicture(const std::filesystem::path &file) = 0;
};

// Shows <HtmlDir_Local>/Images/vehi/bt<CODMOD>.BMP in picVehi, or hides picVehi
// when CODMOD is empty or names no such file. A window without the control
// passes nullptr and is not changed.
void Show_Vehicle_Picture(PictureControl *picVehi, const std::string &CODMOD);

} // namespace sub_Commun
