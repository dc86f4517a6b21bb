/*
 * Works on cp1252 text byte by byte, so case changes never alter the length. The public functions
 * take views and return new strings. Slicing clamps to the text instead of failing, and mid()
 * counts from 1.
 */
#include "vbstring.h"

#include <algorithm>

namespace platform {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}


namespace {

// Takes an unsigned char because bytes above 0x7F may be negative as plain char and would miss the
// ranges.
char upperChar(unsigned char c)
{
    // Upper and lower case lie 0x20 apart here. 0xF7 is the division sign, and the sharp s at 0xDF
    // falls outside the range.
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return static_cast<char>(c - 0x20);
    if (c == 0x9A || c == 0x9C || c == 0x9E)
        return static_cast<char>(c - 0x10);
    // Subtracting 0x20 would give 0xDF, the sharp s, so this letter is mapped by itself.
    if (c == 0xFF)
        return static_cast<char>(0x9F);
    return static_cast<char>(c);
}

char lowerChar(unsigned char c)
{
    // The mirror of upperChar: 0xD7 is the multiplication sign, and stopping at 0xDE spares the
    // sharp s.
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return static_cast<char>(c + 0x20);
    if (c == 0x8A || c == 0x8C || c == 0x8E)
        return static_cast<char>(c + 0x10);
    if (c == 0x9F)
        return static_cast<char>(0xFF);
    return static_cast<char>(c);
}

} // namespace

std::string ucase(std::string_view text)
{
    std::string out(text);
    for (char &c : out)
        c = upperChar(static_cast<unsigned char>(c));
    return out;
}

std::string lcase(std::string_view text)
{
    std::string out(text);
    for (char &c : out)
        c = lowerChar(static_cast<unsigned char>(c));
    return out;
}

std::string ltrim(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

std::string rtrim(std::string_view text)
{
    const auto last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

std::string trim(std::string_view text)
{
    return rtrim(ltrim(text));
}

bool isBlank(std::string_view text)
{
    // Also true for an empty text, where there is no character to fail the test.
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

std::string left(std::string_view text, std::size_t n)
{
    return std::string(text.substr(0, n));
}

std::string right(std::string_view text, std::size_t n)
{
    // The size is compared first, since size() - n is unsigned and would wrap for a larger n.
    return std::string(text.size() > n ? text.substr(text.size() - n) : text);
}

std::string mid(std::string_view text, std::size_t start, std::size_t length)
{
    // Keeps start - 1 from wrapping at 0 and substr from throwing past the end. With "abcdef", 2
    // and 3, the offset is 1 and the result "bcd".
    if (start == 0 || start > text.size())
        return {};
    return std::string(text.substr(start - 1, length));
}

} // namespace platform
