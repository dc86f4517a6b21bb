/*
 * Supplies the XP edition's windows, built over Page_Window and its form.
 */
#include "viewer_windows.h"

#include "FrmPageWindow.h"

namespace orva {

ViewerWindows Xp_Windows()
{
    return Edition_Windows([] { return Page_Window(); }, []() -> frmPage & { return Page_Window_Form(); });
}

} // namespace orva
