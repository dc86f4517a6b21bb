#pragma once

#include <string>
#include <string_view>

// Text inside the programs is cp1252 bytes held in std::string. These convert
// at the edges (SQLite and Qt speak UTF-8).
namespace platform {

// True when every byte is below 0x80: the same text in cp1252 and UTF-8.
bool isAscii(std::string_view text);

// cp1252 bytes to UTF-8. The five undefined bytes map to the C1 controls.
std::string cp1252ToUtf8(std::string_view text);

// UTF-8 to cp1252. A character cp1252 cannot hold, or a malformed sequence,
// becomes '?'.
std::string utf8ToCp1252(std::string_view text);

// File and folder names may hold letters that cp1252 has no place for
// (Polish, Greek, Cyrillic, CJK). In the system's text such a letter is carried
// as an escape: the byte 0x81, which cp1252 leaves undefined and no catalogue
// text holds, then six hex digits of its code point. The text stays cp1252, so
// the fixed widths and character routines keep working on it; case changes
// leave the escape readable (its digits are read in either case). A byte of a
// name that is not UTF-8 is carried as U+DC80-U+DCFF and given back as itself,
// so any name comes back exactly. The escape is undone wherever a path meets
// the file system, Qt or the browser engine (pathFromText, toQString).
inline constexpr char kNameEscape = '\x81';
inline constexpr std::size_t kNameEscapeSize = 7;

// A name (UTF-8 bytes, any) as the system's text, without loss.
std::string nameToCp1252(std::string_view utf8);

// The same for a name that the browser engine gives back from a page that the
// programs wrote: the engine read the page's escape bytes as C1 controls, which
// become those bytes again, so the escapes are whole once more.
std::string engineNameToCp1252(std::string_view utf8);

// The UTF-8 name of a text made by nameToCp1252; other bytes read as cp1252.
std::string nameFromCp1252(std::string_view cp1252);

// The characters of a name's text, an escape counting as one.
std::size_t nameLength(std::string_view cp1252);

// The first count characters of a name's text, escapes kept whole.
std::string_view namePrefix(std::string_view cp1252, std::size_t count);

// The Unicode code point of one cp1252 byte.
char32_t cp1252ToUnicode(unsigned char c);

// Appends the UTF-8 bytes of the code point cp to out.
void appendUtf8(std::string &out, char32_t cp);

} // namespace platform
