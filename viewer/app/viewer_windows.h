#pragma once

#include "frmMainWindow.h"
#include "frmPage.h"
#include "frmSearch.h"

#include <QPointer>

#include <functional>
#include <memory>

class QWidget;

// The windows each edition of the viewer shows beside its main window.
namespace orva {

class FrmSearchWindow;

// The edition's drawing page window and the search window, which opens that
// page window for its results and which the page window opens in turn.
ViewerWindows Xp_Windows();
ViewerWindows VoVU_Windows();

// The one search window of an edition, made on its first showing by the main
// window or the page window, over the page window's logic. It belongs to the
// window it was made over (the main window), which deletes it.
class SearchWindowInstance {
public:
    explicit SearchWindowInstance(std::function<frmPage &()> form) : m_form(std::move(form)) {}

    // Shows it modal; owner is the window it is made over when it is made now.
    void Show(QWidget *owner);
    bool visible() const;
    // The window once made, else nullptr.
    FrmSearchWindow *window() const;

private:
    std::function<frmPage &()> m_form;
    // Watched: its owner deletes it.
    QPointer<FrmSearchWindow> m_window;
};

// The windows over one page window: page makes what the main window shows with
// the services given (the search window wired in), search is the edition's
// search window.
ViewerWindows Edition_Windows(std::function<std::shared_ptr<platform::ModalWindow>(frmPageServices)> page,
                              const std::shared_ptr<SearchWindowInstance> &search);
} // namespace orva
