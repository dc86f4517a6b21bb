// Text rules of the database layer: the Latin-1 case-blind comparison and the
// LIKE pattern match, on cp1252 texts and on the UTF-8 texts inside SQLite.
#include "database_p.h"

#include "cp1252.h"

#include <algorithm>

namespace platform {

namespace dbtext {

char32_t foldCase(char32_t c)
{
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') ? c - 0x20 : c;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return c - 0x20;
    switch (c) {
    case 0xFF: return 0x178;  // ÿ -> Ÿ
    case 0x161: return 0x160; // š -> Š
    case 0x153: return 0x152; // œ -> Œ
    case 0x17E: return 0x17D; // ž -> Ž
    default: return c;
    }
}

namespace {

// Reads one code point of UTF-8 at p (p < end). A malformed byte stands for
// itself, so any byte string compares consistently.
char32_t nextUtf8(const unsigned char *&p, const unsigned char *end)
{
    unsigned char b = *p++;
    if (b < 0x80)
        return b;
    int more = 0;
    char32_t cp = 0;
    if ((b & 0xE0) == 0xC0) {
        more = 1;
        cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        more = 2;
        cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        more = 3;
        cp = b & 0x07;
    } else {
        return b;
    }
    if (end - p < more)
        return b;
    for (int i = 0; i < more; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return b;
    }
    for (int i = 0; i < more; ++i)
        cp = (cp << 6) | (*p++ & 0x3F);
    return cp;
}

struct Utf8Reader {
    const unsigned char *p;
    const unsigned char *end;
    bool done() const { return p >= end; }
    char32_t next() { return nextUtf8(p, end); }
    // A byte that no character read before it can reach into.
    static bool starts(unsigned char c) { return (c & 0xC0) != 0x80; }
};

struct Cp1252Reader {
    const unsigned char *p;
    const unsigned char *end;
    bool done() const { return p >= end; }
    char32_t next() { return cp1252ToUnicode(*p++); }
    static bool starts(unsigned char) { return true; }
};

// Steps both readers over the bytes they have in common, up to the start of
// a character: the same bytes read as the same characters.
template <typename Reader>
void skipSameBytes(Reader &a, Reader &b)
{
    const std::size_t lengthA = static_cast<std::size_t>(a.end - a.p);
    const std::size_t lengthB = static_cast<std::size_t>(b.end - b.p);
    std::size_t same = static_cast<std::size_t>(
        std::mismatch(a.p, a.p + std::min(lengthA, lengthB), b.p).first - a.p);
    while (same > 0 && ((same < lengthA && !Reader::starts(a.p[same])) ||
                        (same < lengthB && !Reader::starts(b.p[same]))))
        --same;
    a.p += same;
    b.p += same;
}

template <typename Reader>
int compareWith(Reader a, Reader b)
{
    skipSameBytes(a, b);
    while (!a.done() && !b.done()) {
        char32_t ca = foldCase(a.next());
        char32_t cb = foldCase(b.next());
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    // The shorter text counts as padded with blanks: trailing blanks never
    // decide, so "770199" equals "770199 ".
    const int sign = a.done() ? -1 : 1;
    Reader &rest = a.done() ? b : a;
    while (!rest.done()) {
        const char32_t c = foldCase(rest.next());
        if (c != ' ')
            return c > ' ' ? sign : -sign;
    }
    return 0;
}

// '*' any run, '?' one character, all else literal and case-blind. The last
// '*' seen is the only backtracking point, which is enough for this pattern
// language.
template <typename Reader>
bool likeWith(Reader pattern, Reader text)
{
    Reader starPattern{nullptr, nullptr};
    Reader starText{nullptr, nullptr};
    bool haveStar = false;
    for (;;) {
        if (!pattern.done()) {
            Reader savedPattern = pattern;
            char32_t pc = pattern.next();
            if (pc == '*') {
                haveStar = true;
                starPattern = pattern;
                starText = text;
                continue;
            }
            if (!text.done()) {
                Reader savedText = text;
                char32_t tc = text.next();
                if (pc == '?' || foldCase(pc) == foldCase(tc))
                    continue;
                text = savedText;
            }
            pattern = savedPattern;
        } else if (text.done()) {
            return true;
        }
        if (!haveStar || starText.done())
            return false;
        starText.next();
        text = starText;
        pattern = starPattern;
    }
}

const unsigned char *bytes(std::string_view s)
{
    return reinterpret_cast<const unsigned char *>(s.data());
}

} // namespace

int compareUtf8NoCase(std::string_view a, std::string_view b)
{
    return compareWith(Utf8Reader{bytes(a), bytes(a) + a.size()}, Utf8Reader{bytes(b), bytes(b) + b.size()});
}

int collateNoCase(void *, int na, const void *a, int nb, const void *b)
{
    return compareUtf8NoCase(std::string_view(static_cast<const char *>(a), static_cast<std::size_t>(na)),
                             std::string_view(static_cast<const char *>(b), static_cast<std::size_t>(nb)));
}

bool likeUtf8(std::string_view pattern, std::string_view text)
{
    return likeWith(Utf8Reader{bytes(pattern), bytes(pattern) + pattern.size()},
                    Utf8Reader{bytes(text), bytes(text) + text.size()});
}

} // namespace dbtext

char32_t noCaseCode(unsigned char c)
{
    return dbtext::foldCase(cp1252ToUnicode(c));
}

int compareNoCase(std::string_view a, std::string_view b)
{
    using dbtext::Cp1252Reader;
    return dbtext::compareWith(Cp1252Reader{dbtext::bytes(a), dbtext::bytes(a) + a.size()},
                               Cp1252Reader{dbtext::bytes(b), dbtext::bytes(b) + b.size()});
}

bool likeMatch(std::string_view pattern, std::string_view text)
{
    using dbtext::Cp1252Reader;
    return dbtext::likeWith(Cp1252Reader{dbtext::bytes(pattern), dbtext::bytes(pattern) + pattern.size()},
                            Cp1252Reader{dbtext::bytes(text), dbtext::bytes(text) + text.size()});
}

} // namespace platform
