#pragma once

#include "sub_Commun_html.h"

#include <string>

// Small text helpers shared by the page composition files.
namespace sub_Page::detail {

inline const std::string kCrLf = "\r\n";
// The currency sign that marks texts under construction.
inline const std::string kMark = "\xA4";

inline bool isBlank(const std::string &text)
{
    return text.find_first_not_of(' ') == std::string::npos;
}

inline std::string trimmed(const std::string &text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

inline bool endsWith(const std::string &text, const std::string &tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

inline bool contains(const std::string &text, const std::string &piece)
{
    return text.find(piece) != std::string::npos;
}

// Upper case the way the original conversion gives it for cp1252 text.
inline std::string upperCase(std::string text)
{
    for (char &ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
            ch = static_cast<char>(c - 0x20);
        else if (c == 0x9A || c == 0x9C || c == 0x9E)
            ch = static_cast<char>(c - 0x10);
        else if (c == 0xFF)
            ch = static_cast<char>(0x9F);
    }
    return text;
}

// The last n characters of text (all of it when shorter).
inline std::string rightChars(const std::string &text, std::size_t n)
{
    return text.size() > n ? text.substr(text.size() - n) : text;
}

// The name the viewer windows call; the implementation is shared.
using orva::escapeHtml;

} // namespace sub_Page::detail
