#include "viewer_windows.h"

#include "frmSearchWindow.h"

#include <QApplication>
#include <QPointer>

namespace orva {

namespace {

// The window the others are made over: the top of the active window's owners
// (the main window, also while a page or search window is active).
QWidget *Top_Window()
{
    QWidget *window = QApplication::activeWindow();
    while (window && window->parentWidget())
        window = window->parentWidget()->window();
    return window;
}

// A search window's show over the owner given when it is asked for.
class SearchShow : public platform::ModalWindow {
public:
    SearchShow(std::shared_ptr<SearchWindowInstance> search, QWidget *owner)
        : m_search(std::move(search)), m_owner(owner)
    {
    }
    void Show() override { m_search->Show(m_owner ? m_owner.data() : Top_Window()); }

private:
    std::shared_ptr<SearchWindowInstance> m_search;
    QPointer<QWidget> m_owner;
};

} // namespace

void SearchWindowInstance::Show(QWidget *owner)
{
    if (!m_window) {
        auto calls = std::make_shared<PageWindowCalls>();
        calls->load = [form = m_form] { form().Load(); };
        calls->unload = [form = m_form] { form().Unload(); };
        calls->showPage = [form = m_form] { form().Show_Page(); };
        calls->isVisible = [form = m_form] { return form().visible(); };
        calls->show = [form = m_form] { form().Show(); };
        m_window = new FrmSearchWindow(owner, std::move(calls));
        if (!owner)
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, m_window.data(), &QObject::deleteLater);
    }
    // The window's logic outlives a show that deletes the window.
    const std::shared_ptr<frmSearch> form = m_window->form();
    form->Show();
}

bool SearchWindowInstance::visible() const
{
    FrmSearchWindow *made = window();
    return made && made->form()->visible();
}

FrmSearchWindow *SearchWindowInstance::window() const
{
    return m_window.data();
}

ViewerWindows Edition_Windows(std::function<std::shared_ptr<platform::ModalWindow>(frmPageServices)> page,
                              const std::shared_ptr<SearchWindowInstance> &search)
{
    frmPageServices services;
    services.frmSearch = std::make_shared<SearchShow>(search, nullptr);
    services.searchVisible = [search] { return search->visible(); };
    ViewerWindows windows;
    windows.page = [shown = page(std::move(services))] { return shown; };
    windows.search = [search](QWidget *owner) { return std::make_shared<SearchShow>(search, owner); };
    return windows;
}

} // namespace orva
