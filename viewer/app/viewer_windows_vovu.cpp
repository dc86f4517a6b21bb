/*
 * Supplies the page and search windows of the VoVU edition.
 */
#include "viewer_windows.h"

#include "ImagingPageWindow.h"

namespace orva {

ViewerWindows VoVU_Windows()
{
    // Static, so repeated calls share the one search window.
    static const auto search =
        std::make_shared<SearchWindowInstance>([]() -> frmPage & { return Imaging_Page_Window_Form(); });
    return Edition_Windows([](frmPageServices services) { return Imaging_Page_Window(std::move(services)); },
                           search);
}

} // namespace orva
