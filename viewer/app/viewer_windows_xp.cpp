/*
 * Supplies the XP edition's page and search windows.
 */
#include "viewer_windows.h"

#include "FrmPageWindow.h"

namespace orva {

ViewerWindows Xp_Windows()
{
    // Static, so repeated calls share one search window.
    static const auto search = std::make_shared<SearchWindowInstance>([]() -> frmPage & { return Page_Window_Form(); });
    return Edition_Windows([](frmPageServices services) { return Page_Window(std::move(services)); }, search);
}

} // namespace orva
