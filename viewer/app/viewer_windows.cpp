/*
 * Pairs an edition's page maker with a search window that reaches the page through callbacks.
 */
#include "viewer_windows.h"

#include "frmSearchWindow.h"

namespace orva {

ViewerWindows Edition_Windows(std::function<std::shared_ptr<ModalWindow>()> page, std::function<frmPage &()> form)
{
    ViewerWindows windows;
    windows.page = std::move(page);
    windows.search = [form = std::move(form)](QWidget *owner) {
        auto calls = std::make_shared<PageWindowCalls>();
        // The callbacks keep form itself and call it at each use, so the page form is not fetched
        // while the search window is being built.
        calls->load = [form] { form().Load(); };
        calls->unload = [form] { form().Unload(); };
        calls->showPage = [form] { form().Show_Page(); };
        calls->isVisible = [form] { return form().visible(); };
        calls->show = [form] { form().Show(); };
        // The search window lives as long as its form is held.
        auto search = std::make_shared<FrmSearchWindow>(owner, std::move(calls));
        // This pointer addresses the form but shares ownership of the whole window.
        return std::shared_ptr<ModalWindow>(search, search->form().get());
    };
    return windows;
}

} // namespace orva
