#pragma once

#include "Controls.h"

#include <array>
#include <functional>

// The language dialog: five flag buttons (FR, GB, DE, IT, ES) and Ok.
class Form2 {
public:
    static constexpr const char *Caption = "???";

    // unload closes the dialog.
    Form2(const std::array<platform::CheckBoxControl *, 5> &optLang, std::function<void()> unload);

    void Form_Load();
    void CmdOK_Click();
    void optLang_MouseUp(int index);

private:
    std::array<platform::CheckBoxControl *, 5> m_optLang;
    std::function<void()> m_unload;
};
