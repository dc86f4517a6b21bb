/*
 * Stands in for message boxes, captions and cursors by recording each call, with ScopedFakeUi
 * installing its fakes for its lifetime.
 */
#include "fake_ui.h"

namespace testsupport {

platform::MessageAnswer FakeMessageBox::show(const std::string &text, platform::MessageButtons buttons,
                                             platform::MessageIcon icon, const std::string &title)
{
    shown.push_back({text, buttons, icon, title});
    // Prepared answers are used up in order; once they run out, the buttons decide the answer.
    if (m_answers.empty())
        return platform::defaultAnswer(buttons);
    const platform::MessageAnswer answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

void FakeCursor::setShape(platform::CursorShape shape)
{
    m_shape = shape;
    history.push_back(shape);
}

void FakeCaption::setCaption(const std::string &text)
{
    m_text = text;
    history.push_back(text);
}

ScopedFakeUi::ScopedFakeUi()
{
    platform::setMessageBox(&messageBox);
    platform::setSound(&sound);
    platform::setScreenCursor(&screenCursor);
}

ScopedFakeUi::~ScopedFakeUi()
{
    // The members are about to be destroyed, so the platform must not keep pointers to them.
    platform::setMessageBox(nullptr);
    platform::setSound(nullptr);
    platform::setScreenCursor(nullptr);
}

} // namespace testsupport
