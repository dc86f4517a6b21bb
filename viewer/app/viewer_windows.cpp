#include "viewer_windows.h"

#include "frmSearchWindow.h"

namespace orva {

std::shared_ptr<ModalWindow> Search_Window(QWidget *owner, std::shared_ptr<PageWindow> page)
{
    auto window = std::make_shared<FrmSearchWindow>(owner, std::move(page));
    return std::shared_ptr<ModalWindow>(window, window->form().get());
}

ViewerWindows VoVU_Windows()
{
    ViewerWindows windows;
    windows.search = [](QWidget *owner) { return Search_Window(owner, nullptr); };
    return windows;
}

} // namespace orva
