/*
 * Supplies the VoVU edition's windows, built over the imaging page window and its form.
 */
#include "viewer_windows.h"

#include "ImagingPageWindow.h"

namespace orva {

ViewerWindows VoVU_Windows()
{
    return Edition_Windows([] { return Imaging_Page_Window(); },
                           []() -> frmPage & { return Imaging_Page_Window_Form(); });
}

} // namespace orva
