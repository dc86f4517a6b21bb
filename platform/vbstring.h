#pragma once

#include <string>
#include <string_view>

// The string intrinsics the programs were written with, on cp1252 text.
// Positions count from 1, as there.
namespace platform {

// Upper and lower case of ASCII, the Latin-1 letters and the cp1252 extras
// (š/Š, œ/Œ, ž/Ž, ÿ/Ÿ); ß and µ have no single-byte upper case and stay.
// The value of a hexadecimal digit, or -1 when c is none.
int hexDigit(char c);

std::string ucase(std::string_view text);
std::string lcase(std::string_view text);

// Blanks (the space character alone) removed at both ends, the left or the right.
std::string trim(std::string_view text);
std::string ltrim(std::string_view text);
std::string rtrim(std::string_view text);

// True when the text is empty once its blanks are removed.
bool isBlank(std::string_view text);

// The first / last n characters (all of the text when shorter).
std::string left(std::string_view text, std::size_t n);
std::string right(std::string_view text, std::size_t n);

// Mid(text, start[, length]): from 1-based start; empty past the end.
std::string mid(std::string_view text, std::size_t start, std::size_t length = std::string_view::npos);

} // namespace platform
