/*
 * Converts text between cp1252 bytes and UTF-8 in two ways. The plain pair writes '?' for what
 * cp1252 cannot hold; the name routines write an escape instead, so that the original bytes can be
 * rebuilt. Both decode through decodeUtf8 and map through unicodeToCp1252 and kHigh. Escapes are
 * written by appendEscape and read by escapeAt, so these two must agree on the format. No state is
 * kept between calls.
 */
#include "cp1252.h"

#include "vbstring.h"

#include <algorithm>
#include <array>
#include <optional>

namespace platform {

namespace {

// Code points of bytes 0x80-0x9F; the undefined ones keep their C1 value.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Bytes of a name that is not UTF-8 travel as these code points.
constexpr char32_t kRawByteBase = 0xDC00;

// One UTF-8 sequence at text[i]: its code point and length, or nullopt when
// the bytes there are not well-formed UTF-8.
struct Decoded {
    char32_t cp;
    std::size_t len;
};

std::optional<Decoded> decodeUtf8(std::string_view text, std::size_t i)
{
    const auto c = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length, 0 for a stray continuation byte or an invalid lead, and 0x7F
    // >> len masks its payload bits. For E2 82 AC the length is 3 and the value grows from 0x2 to
    // 0x82 to 0x20AC.
    const std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > text.size())
        return std::nullopt;
    char32_t cp = len == 1 ? c : c & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k) {
        const auto cc = static_cast<unsigned char>(text[i + k]);
        if ((cc >> 6) != 0x2)
            return std::nullopt;
        cp = (cp << 6) | (cc & 0x3F);
    }
    constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    // Refuses overlong forms (C0 80 would give 0, below the 0x80 a two-byte sequence must reach)
    // and surrogates. The latter keeps U+DC80-U+DCFF free to stand for raw bytes.
    if (cp < least[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000))
        return std::nullopt;
    return Decoded{cp, len};
}

// The code point of the escape at text[i], or nullopt when there is none.
std::optional<char32_t> escapeAt(std::string_view text, std::size_t i)
{
    if (text[i] != kNameEscape || i + kNameEscapeSize > text.size())
        return std::nullopt;
    char32_t cp = 0;
    for (std::size_t k = 1; k < kNameEscapeSize; ++k) {
        const int d = hexDigit(text[i + k]);
        if (d < 0)
            return std::nullopt;
        cp = cp * 16 + static_cast<char32_t>(d);
    }
    // Of the surrogates, only those carrying a raw byte 0x80-0xFF are accepted; a lower byte is
    // ASCII and decodes by itself.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000 && (cp < kRawByteBase + 0x80 || cp > kRawByteBase + 0xFF)))
        return std::nullopt;
    return cp;
}

void appendEscape(std::string &out, char32_t cp)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    out += kNameEscape;
    for (int shift = 20; shift >= 0; shift -= 4)
        out += digits[(cp >> shift) & 0xF];
}

// Returns '?' both for a real question mark and for a character without a place, so a caller that
// must tell them apart looks at cp as well.
char unicodeToCp1252(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<char>(cp);
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] == cp)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

} // namespace

void appendUtf8(std::string &out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

char32_t cp1252ToUnicode(unsigned char c)
{
    if (c >= 0x80 && c < 0xA0)
        return kHigh[c - 0x80];
    return c;
}

bool isAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string cp1252ToUtf8(std::string_view text)
{
    if (isAscii(text))
        return std::string(text);
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (unsigned char c : text)
        appendUtf8(out, cp1252ToUnicode(c));
    return out;
}

namespace {

std::string namesToCp1252(std::string_view utf8, bool controlsAsBytes)
{
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto d = decodeUtf8(utf8, i);
        if (!d) {
            // Only one byte is consumed, so decoding resumes at the very next byte and a good
            // character after a bad one is kept.
            appendEscape(out, kRawByteBase + static_cast<unsigned char>(utf8[i]));
            ++i;
            continue;
        }
        const char c = unicodeToCp1252(d->cp);
        // The C1 controls are escaped too, so that 0x81 in a text always
        // starts an escape.
        const bool control = d->cp >= 0x80 && d->cp < 0xA0;
        // U+00E9 is held as the byte E9; U+0142 has no byte and becomes 0x81 followed by 000142.
        const bool held = (c != '?' || d->cp == U'?') && (!control || controlsAsBytes);
        if (held)
            out += c;
        else
            appendEscape(out, d->cp);
        i += d->len;
    }
    return out;
}

} // namespace

std::string nameToCp1252(std::string_view utf8)
{
    return namesToCp1252(utf8, false);
}

std::string engineNameToCp1252(std::string_view utf8)
{
    return namesToCp1252(utf8, true);
}

namespace {

// The bytes of the character at text[i].
std::size_t nameCharSize(std::string_view text, std::size_t i)
{
    // A byte 0x81 that starts no valid escape counts as one character, so the loops over a name
    // advance at every turn.
    return escapeAt(text, i) ? kNameEscapeSize : 1;
}

} // namespace

std::size_t nameLength(std::string_view cp1252)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < cp1252.size(); i += nameCharSize(cp1252, i))
        ++count;
    return count;
}

std::string_view namePrefix(std::string_view cp1252, std::size_t count)
{
    std::size_t i = 0;
    for (; i < cp1252.size() && count > 0; --count)
        i += nameCharSize(cp1252, i);
    return cp1252.substr(0, i);
}

std::string nameFromCp1252(std::string_view cp1252)
{
    std::string out;
    out.reserve(cp1252.size() + cp1252.size() / 8);
    for (std::size_t i = 0; i < cp1252.size(); ++i) {
        if (const auto cp = escapeAt(cp1252, i)) {
            // A raw byte goes out as it came in: the escape 00DCFF gives the single byte FF.
            if (*cp >= kRawByteBase + 0x80 && *cp <= kRawByteBase + 0xFF)
                out += static_cast<char>(*cp - kRawByteBase);
            else
                appendUtf8(out, *cp);
            // The loop's own ++i steps over the seventh byte.
            i += kNameEscapeSize - 1;
        } else {
            appendUtf8(out, cp1252ToUnicode(static_cast<unsigned char>(cp1252[i])));
        }
    }
    return out;
}

std::string utf8ToCp1252(std::string_view text)
{
    if (isAscii(text))
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto d = decodeUtf8(text, i);
        // Each byte that does not decode gives its own '?', so a truncated E2 82 at the end gives
        // two.
        out += d ? unicodeToCp1252(d->cp) : '?';
        i += d ? d->len : 1;
    }
    return out;
}

} // namespace platform
