/*
 * Declares the Qt window that owns the gauge model, the control adapters and the Form1 working on
 * them.
 */
#pragma once

#include "Form1.h"
#include "sgGauge.h"

#include "qt_controls.h"
#include "qt_ui.h"

#include <QTimer>
#include <QWidget>

#include <memory>

class QPushButton;

namespace orva {

class sgGaugeWidget;

// The window Form1 on Qt Widgets.
class Form1Window : public QWidget {
    Q_OBJECT
public:
    Form1Window();
    ~Form1Window() override;

    // Shows the window minimised and runs the form's load.
    void start();
    Form1 &form() { return *m_form; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    sgGauge m_gaugeModel;
    // Children of this window: Qt deletes them with their parent, so these pointers do not own.
    sgGaugeWidget *m_gauge = nullptr;
    QPushButton *m_stop = nullptr;
    QPushButton *m_go = nullptr;
    QTimer m_timer;
    std::unique_ptr<platform::QtButton> m_goControl;
    std::unique_ptr<platform::QtButton> m_stopControl;
    std::unique_ptr<platform::QtTimer> m_timerControl;
    std::unique_ptr<platform::QtWindowCaption> m_caption;
    platform::QtMessageBox m_messageBox;
    platform::QtEventPump m_events;
    // Declared last and so destroyed first, while the adapters, gauge model and event pump given
    // to it still exist.
    std::unique_ptr<Form1> m_form;
};

} // namespace orva
