#pragma once

#include "frmMainWindow.h"
#include "frmSearch.h"

// The windows each edition of the viewer shows beside its main window.
namespace orva {

// The drawing page window and the search window, which opens the page window
// for its results.
ViewerWindows Xp_Windows();

// The search window alone: this edition's drawing page window is still the
// stand-in.
ViewerWindows VoVU_Windows();

// The search window as a modal window over owner, opening page for its
// results; the window lives as long as the returned object.
std::shared_ptr<ModalWindow> Search_Window(QWidget *owner, std::shared_ptr<PageWindow> page);

} // namespace orva
