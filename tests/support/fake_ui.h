#pragma once

#include "ui.h"

#include <deque>
#include <string>
#include <vector>

// Scripted stand-ins for the user-interface services.
namespace testsupport {

// Answers from a queue (the default button once it is empty) and records
// every box shown.
class FakeMessageBox : public platform::MessageBox {
public:
    struct Shown {
        std::string text;
        platform::MessageButtons buttons;
        platform::MessageIcon icon;
        std::string title;
    };

    void setNextAnswer(platform::MessageAnswer answer) { m_answers.push_back(answer); }
    platform::MessageAnswer show(const std::string &text, platform::MessageButtons buttons,
                                 platform::MessageIcon icon, const std::string &title) override;

    std::vector<Shown> shown;

private:
    std::deque<platform::MessageAnswer> m_answers;
};

class FakeSound : public platform::Sound {
public:
    void beep() override { ++beeps; }
    int beeps = 0;
};

// Records each shape set.
class FakeCursor : public platform::MouseCursor {
public:
    platform::CursorShape shape() const override { return m_shape; }
    void setShape(platform::CursorShape shape) override;
    std::vector<platform::CursorShape> history;

private:
    platform::CursorShape m_shape = platform::CursorShape::Normal;
};

// Records each caption set.
class FakeCaption : public platform::WindowCaption {
public:
    explicit FakeCaption(std::string text = {}) : m_text(std::move(text)) {}
    std::string caption() const override { return m_text; }
    void setCaption(const std::string &text) override;
    std::vector<std::string> history;

private:
    std::string m_text;
};

// Installs a fake message box, beep and screen cursor for its lifetime.
class ScopedFakeUi {
public:
    ScopedFakeUi();
    ~ScopedFakeUi();
    ScopedFakeUi(const ScopedFakeUi &) = delete;
    ScopedFakeUi &operator=(const ScopedFakeUi &) = delete;

    FakeMessageBox messageBox;
    FakeSound sound;
    FakeCursor screenCursor;
};

} // namespace testsupport
