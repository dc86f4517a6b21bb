/*
 * Lets the user pick the interface language and stores its code in Messages::LangCode. The buttons
 * and kCodes are matched by position, so their orders must agree.
 */
#include "Form2.h"

#include "Messages.h"

#include <utility>

namespace {
constexpr const char *kCodes[] = {"FR", "GB", "DE", "IT", "ES"};
} // namespace

Form2::Form2(const std::array<platform::CheckBoxControl *, 5> &optLang, std::function<void()> unload)
    : m_optLang(optLang), m_unload(std::move(unload))
{
}

void Form2::Form_Load()
{
    // An unknown code falls back to the first button, FR.
    std::size_t selected = 0;
    for (std::size_t i = 0; i < m_optLang.size(); ++i)
        if (Messages::LangCode == kCodes[i])
            selected = i;
    for (std::size_t i = 0; i < m_optLang.size(); ++i)
        m_optLang[i]->setTicked(i == selected);
}

void Form2::CmdOK_Click()
{
    for (std::size_t i = 0; i < m_optLang.size(); ++i) {
        // With no button ticked, LangCode stays unchanged.
        if (m_optLang[i]->ticked()) {
            Messages::LangCode = kCodes[i];
            break;
        }
    }
    // Runs after LangCode is set; calling an empty std::function would throw.
    if (m_unload)
        m_unload();
}

void Form2::optLang_MouseUp(int index)
{
    // Releasing the mouse on a flag chooses it.
    for (std::size_t i = 0; i < m_optLang.size(); ++i)
        m_optLang[i]->setTicked(static_cast<int>(i) == index);
    CmdOK_Click();
}
