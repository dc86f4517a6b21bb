/*
 * Lets the installer's logic drive Qt widgets through interfaces that know nothing of Qt. The
 * adapters keep plain pointers and delete nothing, so the widgets must outlive their use. The
 * event loop adapter supplies the clock, the sleep and the event processing that waiting code
 * needs.
 */
#pragma once

#include "Controls.h"
#include "qt_controls.h"

#include <string>

class QGroupBox;
class QPlainTextEdit;
class QProgressBar;
class QWidget;

// Qt widgets behind the installer's control interfaces. Texts cross over
// from cp1252 here.
namespace installer {

class QtTextArea : public platform::TextBoxControl {
public:
    explicit QtTextArea(QPlainTextEdit *edit) : m_edit(edit) {}
    std::string text() const override;
    void setText(const std::string &text) override;

private:
    QPlainTextEdit *m_edit;
};

class QtFrame : public Frame {
public:
    explicit QtFrame(QGroupBox *frame) : m_frame(frame) {}
    void setCaption(const std::string &text) override;
    bool visible() const override;
    void setVisible(bool visible) override;

private:
    QGroupBox *m_frame;
};

class QtProgressBar : public ProgressBar {
public:
    explicit QtProgressBar(QProgressBar *bar) : m_bar(bar) {}
    double value() const override { return m_value; }
    void setValue(double value) override;
    bool visible() const override;
    void setVisible(bool visible) override;

private:
    QProgressBar *m_bar;
    // Kept beside the widget because QProgressBar counts in whole numbers, and value() would lose
    // the fraction.
    double m_value = 0;
};

class QtEventLoop : public EventLoop {
public:
    void doEvents() override;
    std::int64_t nowSeconds() override;
    void sleepMilliseconds(int ms) override;
};

} // namespace installer
