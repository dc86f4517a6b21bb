#pragma once

#include <string>
#include <string_view>

// Text inside the programs is cp1252 bytes held in std::string. These convert
// at the edges (SQLite and Qt speak UTF-8).
namespace platform {

// cp1252 bytes to UTF-8. The five undefined bytes map to the C1 controls.
std::string cp1252ToUtf8(std::string_view text);

// UTF-8 to cp1252. A character cp1252 cannot hold, or a malformed sequence,
// becomes '?'.
std::string utf8ToCp1252(std::string_view text);

// The Unicode code point of one cp1252 byte.
char32_t cp1252ToUnicode(unsigned char c);

} // namespace platform
