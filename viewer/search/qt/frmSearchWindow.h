#pragma once

#include "frmSearch.h"
#include "keyed_toolbar.h"
#include "qt_ui.h"
#include "ui.h"

#include <QDialog>

#include <memory>

class QAction;

namespace platform {
class WebEngineBrowser;
}

namespace orva {

// The search window on Qt: a modal dialog with the keyed toolbar, the badge
// and one browser; frmSearch's logic runs on these controls. The main window
// and the page window show it through form() (an platform::ModalWindow).
class FrmSearchWindow : public QDialog, public SearchWindowHost {
    Q_OBJECT

public:
    explicit FrmSearchWindow(QWidget *owner = nullptr, std::shared_ptr<PageWindow> page = {});
    ~FrmSearchWindow() override;

    const std::shared_ptr<frmSearch> &form() const { return m_form; }
    platform::WebEngineBrowser &browser() { return *m_browser; }

    // SearchWindowHost
    void showModal() override;
    void hide() override;
    void close() override;
    bool visible() const override;

protected:
    // Escape does not close the window: only Quit and the close box do.
    void reject() override {}
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    platform::KeyedToolbar *m_toolbar = nullptr;
    std::unique_ptr<platform::KeyedToolbarControl> m_tbMenu;
    std::unique_ptr<sub_Commun::PictureControl> m_picVehi;
    std::unique_ptr<platform::WebEngineBrowser> m_browser;
    platform::QtWindowCaption m_caption{*this};
    platform::QtWindowCursor m_pointer{*this};
    bool m_closing = false;
    std::shared_ptr<frmSearch> m_form;
};

} // namespace orva
