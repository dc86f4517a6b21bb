#include "viewer_windows.h"

#include "FrmPageWindow.h"

namespace orva {

ViewerWindows Xp_Windows()
{
    ViewerWindows windows;
    windows.page = [] { return Page_Window(); };
    windows.search = [](QWidget *owner) {
        auto page = std::make_shared<PageWindowCalls>();
        page->load = [] { Page_Window_Form().Load(); };
        page->unload = [] { Page_Window_Form().Unload(); };
        page->showPage = [] { Page_Window_Form().Show_Page(); };
        page->isVisible = [] { return Page_Window_Form().visible(); };
        page->show = [] { Page_Window_Form().Show(); };
        return Search_Window(owner, std::move(page));
    };
    return windows;
}

} // namespace orva
