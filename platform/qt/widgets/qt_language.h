#pragma once

#include <filesystem>
#include <functional>
#include <string>

// Qt's own texts (the standard buttons of the message boxes, the print
// dialog) in the programs' language, from Qt's translations.
namespace platform {

// Qt's translations file for a program language (FR, DE, IT or ES); empty
// for GB, whose texts are Qt's own, and for any other code.
std::filesystem::path qtTranslationsFile(const std::string &lang);

// Qt's texts in lang from now on, in place of the language before; GB and
// unknown codes give Qt's English. False when the translations of lang
// cannot be loaded (Qt's English then).
bool setQtLanguage(const std::string &lang);

// The language Qt's texts follow, asked again before each dialog or context
// menu is made, so that a change of the program's language reaches the next
// one; applied at once when the application exists. An empty function
// follows none.
void followQtLanguage(std::function<std::string()> language);

// Brings Qt's texts to the followed language (the dialogs call it).
void applyQtLanguage();

// The session's language for a program without a setting of its own: the
// viewer's [System] Lang (ORVA.INI in the Windows directory), else
// fallback().
std::string settingsLanguage(const std::function<std::string()> &fallback);

} // namespace platform
