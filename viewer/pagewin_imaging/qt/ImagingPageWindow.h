#pragma once

#include "FrmPageWindow.h"

#include <memory>

namespace orva {

// The standard edition's drawing page window: the imaging view ImgEdit1 is
// its drawing pane.
std::unique_ptr<FrmPageWindow> Make_Imaging_Page_Window(QWidget *owner = nullptr, frmPageServices services = {});

// The one page window of the process in this edition, made on first use over
// the active window; the main window shows it through Show().
std::shared_ptr<platform::ModalWindow> Imaging_Page_Window(frmPageServices services = {});
// Its logic, for the search window (Show_Page, Load, Unload, visible).
frmPage &Imaging_Page_Window_Form();

} // namespace orva
