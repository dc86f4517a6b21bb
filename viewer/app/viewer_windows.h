#pragma once

#include "frmMainWindow.h"
#include "frmPage.h"
#include "frmSearch.h"

// The windows each edition of the viewer shows beside its main window.
namespace orva {

// The edition's drawing page window and the search window, which opens that
// page window for its results.
ViewerWindows Xp_Windows();
ViewerWindows VoVU_Windows();

// The windows over one page window: page makes what the main window shows,
// form gives its logic to the search window.
ViewerWindows Edition_Windows(std::function<std::shared_ptr<ModalWindow>()> page, std::function<frmPage &()> form);
} // namespace orva
