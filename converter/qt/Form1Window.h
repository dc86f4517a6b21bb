/*
 * Joins the widgets' adapters and Form1 in one object, which is both the window and the host that
 * Form1 calls for its place and events. The order of the members sets the order in which they are
 * built and torn down.
 */
#pragma once

#include "Form1.h"
#include "qt_controls.h"
#include "qt_ui.h"

#include <QTimer>
#include <QWidget>

#include <memory>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace brimsel {

class QtListBox;

// The converter's window on Qt: fixed size, no minimise or maximise box, kept
// out of the task bar; Form1's logic runs on its controls.
class Form1Window : public QWidget, public WindowHost {
    Q_OBJECT

public:
    Form1Window(const Clock &clock, const std::string &commandLine, ConverterRunner runConverter = {});
    // Defined in the source file, where QtListBox is complete, as deleting the list adapters
    // needs.
    ~Form1Window() override;

    Form1 &form() { return *m_form; }
    QPushButton *button(const char *name) const;

    // WindowHost
    int screenHeight() const override;
    int windowHeight() const override;
    void moveTo(int left, int top) override;
    void doEvents() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void runGo();

    std::unique_ptr<platform::QtTextBox> m_source, m_dest, m_size;
    std::unique_ptr<platform::QtLabel> m_time;
    std::unique_ptr<QtListBox> m_dirs, m_files;
    std::unique_ptr<platform::QtCheckBox> m_replace;
    std::unique_ptr<platform::QtButton> m_list, m_go, m_quit, m_stop;
    QTimer m_ticks;
    platform::QtTimer m_timer{m_ticks};
    platform::QtWindowCaption m_caption{*this};
    platform::QtWindowCursor m_pointer{*this};
    platform::QtMessageBox m_messageBox;
    bool m_closeAfterRun = false;
    // Declared last, so it is destroyed first, while the controls it works on still exist.
    std::unique_ptr<Form1> m_form;
};

} // namespace brimsel
