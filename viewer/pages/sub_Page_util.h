#pragma once

#include "sub_Commun_html.h"
#include "vbstring.h"

#include <string>

// Small text helpers shared by the page composition files.
namespace sub_Page::detail {

inline const std::string kCrLf = "\r\n";
// The currency sign that marks texts under construction.
inline const std::string kMark = "\xA4";

inline bool endsWith(const std::string &text, const std::string &tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

inline bool contains(const std::string &text, const std::string &piece)
{
    return text.find(piece) != std::string::npos;
}

// Names the viewer windows call; the implementations are shared.
using orva::escapeHtml;
using platform::isBlank;
inline std::string trimmed(const std::string &text) { return platform::trim(text); }
inline std::string upperCase(const std::string &text) { return platform::ucase(text); }
inline std::string rightChars(const std::string &text, std::size_t n) { return platform::right(text, n); }

} // namespace sub_Page::detail
