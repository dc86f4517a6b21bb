#pragma once

#include "Form1.h"
#include "LinuxProbe.h"
#include "QtControls.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace installer {

// The language dialog Form2 as a Qt dialog, shown modally over its owner.
class Form2Dialog : public platform::ModalWindow {
public:
    explicit Form2Dialog(QWidget *owner) : m_owner(owner) {}
    void Show() override;

private:
    QWidget *m_owner;
};

// The installer window Form1, binding the window logic to Qt widgets.
class Form1Window : public QDialog {
    Q_OBJECT

public:
    Form1Window(std::string installerFolder, std::string installFolder);
    ~Form1Window() override;

    Form1 &form() { return *m_form; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    struct Widgets;
    std::unique_ptr<Widgets> m_w;
    std::unique_ptr<LinuxProbe> m_probe;
    QtEventLoop m_loop;
    std::unique_ptr<Form2Dialog> m_form2;
    std::unique_ptr<Form1> m_form;
};

// The installer's program: application, window, event loop.
int Run_Installer(int argc, char **argv);

} // namespace installer
