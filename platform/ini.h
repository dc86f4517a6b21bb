#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

// Profile files (sections in brackets, key=value lines), read and written the
// way the Windows profile functions do. Text is cp1252 bytes throughout.
//
// Reading: section and key names match without regard to case, blanks around
// names and values are trimmed, one pair of matching quotes (" or ') around a
// value is stripped, the first occurrence of a section or key wins, lines
// starting with ';' are comments, lines that are neither a section header nor
// key=value are ignored. LF and CRLF line ends are both read.
namespace platform {

inline constexpr std::size_t noLengthLimit = static_cast<std::size_t>(-1);

// The value of key in section of the profile file, or defaultValue when the
// file, section or key is missing or the file cannot be read. A key present
// with nothing after '=' gives the empty text, not the default. At most
// maxLength characters come back (the rest is cut). The file name is looked
// up without regard to case.
std::string readProfileString(const std::filesystem::path &file, std::string_view section,
                              std::string_view key, std::string_view defaultValue = {},
                              std::size_t maxLength = noLengthLimit);

// Writes key=value into section, creating the file, the section (appended at
// the end) or the key (appended to the section) when missing; the first
// occurrence of an existing key is replaced in place. Every other line is kept;
// the file is written with CRLF line ends and replaced atomically (temporary
// file in the same folder, then rename), so a failure leaves the old file.
// Returns false, writing nothing, when the file cannot be written (read-only
// file, missing or unwritable folder) or when a name holds a line break, a key
// holds '=', a section holds ']', or the value holds a line break.
bool writeProfileString(const std::filesystem::path &file, std::string_view section,
                        std::string_view key, std::string_view value);

} // namespace platform
