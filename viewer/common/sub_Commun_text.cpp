#include "sub_Commun_text.h"

#include "cp1252.h"
#include "vbnum.h"

#include <algorithm>
#include <utility>

namespace {

// Lower case of a cp1252 letter (ASCII, Latin-1 and the letters of 0x80-0x9F).
unsigned char foldCase(unsigned char c)
{
    // 0xD7 is the multiplication sign amid the capitals, so it must stay as it is.
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return static_cast<unsigned char>(c + 0x20);
    switch (c) {
    case 0x8A: case 0x8C: case 0x8E: return static_cast<unsigned char>(c + 0x10);
    case 0x9F: return 0xFF;
    default: return c;
    }
}

bool equalIgnoringCase(std::string_view a, std::string_view b)
{
    // The form with both end iterators makes texts of different lengths unequal instead of reading
    // past the shorter one.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return foldCase(static_cast<unsigned char>(x)) == foldCase(static_cast<unsigned char>(y));
    });
}

bool isPlaceholder(std::string_view key)
{
    return key.size() >= 2 && key.front() == '%' && key.back() == '%' &&
           key.substr(1, key.size() - 2).find('%') == std::string_view::npos;
}

// The first index of indexes (in order) that is from or more, or npos.
std::size_t firstFrom(const std::vector<std::size_t> &indexes, std::size_t from)
{
    // The binary search relies on ascending indexes, which the constructor ensures by adding them
    // in pair order.
    const auto it = std::lower_bound(indexes.begin(), indexes.end(), from);
    return it == indexes.end() ? std::string::npos : *it;
}

} // namespace

namespace sub_Commun {

std::array<std::string, kTokenSlots> Tokens;
std::int16_t TokenCount = 0;

void Replace_In_Place(const std::string &find, const std::string &replacement, std::string &text)
{
    if (find.empty() || text.empty())
        return;
    std::string out;
    std::size_t from = 0;
    // Searches go on in the untouched text while the result grows in out, so a replacement that
    // contains find cannot loop: "aa" to "a" turns "aaaa" into "aa".
    for (std::size_t at = text.find(find); at != std::string::npos; at = text.find(find, from)) {
        out.append(text, from, at - from).append(replacement);
        from = at + find.size();
    }
    // find is not empty here, so from is still 0 only when nothing matched.
    if (from == 0)
        return;
    out.append(text, from, std::string::npos);
    text = std::move(out);
}

Placeholders::Placeholders(std::vector<std::pair<std::string, std::string>> pairs) : m_pairs(std::move(pairs))
{
    // Keeps indexes rather than copies, so that a key listed twice has both its pairs applied in
    // their order.
    for (std::size_t i = 0; i < m_pairs.size(); ++i) {
        if (isPlaceholder(m_pairs[i].first))
            m_placeholders[m_pairs[i].first].push_back(i);
        else
            m_others.push_back(i);
    }
}

std::size_t Placeholders::nextPair(const std::string &text, std::size_t from) const
{
    std::size_t next = firstFrom(m_others, from);
    for (std::size_t at = text.find('%'); at != std::string::npos;) {
        const std::size_t end = text.find('%', at + 1);
        if (end == std::string::npos)
            break;
        const auto found = m_placeholders.find(text.substr(at, end - at + 1));
        if (found != m_placeholders.end())
            next = std::min(next, firstFrom(found->second, from));
        // The closing '%' may also open the next key: "%A%B%" is tested for "%A%" and then for
        // "%B%".
        at = end;
    }
    return next;
}

void Placeholders::Replace_In(std::string &text) const
{
    // The text is scanned again after each replacement because a value may bring in the key of a
    // later pair. Starting at i + 1 keeps an earlier pair from being applied again, as when the
    // pairs are taken in turn.
    for (std::size_t i = nextPair(text, 0); i != std::string::npos; i = nextPair(text, i + 1))
        Replace_In_Place(m_pairs[i].first, m_pairs[i].second, text);
}

std::string Empty_If_Null(const platform::DbValue &value)
{
    if (value.isText())
        return value.text();
    if (value.isInteger())
        return std::to_string(value.integer());
    if (value.isReal())
        return platform::cStr(value.real());
    return {};
}

double Get_Max(double a, double b)
{
    return a > b ? a : b;
}

std::string Cut_At_Nul(const std::string &text)
{
    return text.substr(0, text.find('\0'));
}

int Find_Last(const std::string &text, const std::string &find)
{
    if (find.empty() || find.size() > text.size())
        return 0;
    const std::string_view whole(text);
    // Stepping back by the length of find tries every position for the
    // one-character searches of every caller.
    for (std::size_t at = text.size() - find.size() + 1; at >= 1;) {
        if (equalIgnoringCase(whole.substr(at - 1, find.size()), find))
            return static_cast<int>(at);
        // at is unsigned: without this stop the subtraction would wrap round at the start of the
        // text instead of ending the search.
        if (at <= find.size())
            break;
        at -= find.size();
    }
    return 0;
}

std::string Take_Token(std::string &rest, const std::string &separator)
{
    const std::size_t at = rest.find(separator);
    if (at == std::string::npos) {
        std::string token = std::move(rest);
        rest.clear();
        return token;
    }
    std::string token = rest.substr(0, at);
    rest.erase(0, std::min(at + 1, rest.size()));
    return token;
}

std::int16_t Split_Tokens(const std::string &text, const std::string &separator)
{
    for (int i = 0; i < TokenCount; ++i)
        Tokens[i].clear();
    TokenCount = 0;
    std::string rest = text;
    do {
        std::string token = Take_Token(rest, separator);
        if (TokenCount >= kTokenSlots)
            throw platform::VbError(9, "Subscript out of range");
        Tokens[TokenCount] = std::move(token);
        ++TokenCount;
    } while (!rest.empty());
    return static_cast<std::int16_t>(TokenCount - 1);
}

std::string Get_First_Word(const std::string &text)
{
    return text.substr(0, text.find(' '));
}

std::string Pad_Right(const std::string &text, std::int16_t width)
{
    if (width < 0)
        throw platform::VbError(5, "Invalid procedure call or argument");
    std::string out = text.substr(0, static_cast<std::size_t>(width));
    out.resize(static_cast<std::size_t>(width), ' ');
    return out;
}

void Convert_Leading_Spaces(std::string &text)
{
    // A text of blanks alone gives npos, which min turns into its length, so that all of it is
    // converted. Each blank grows by five characters, hence the reserve.
    const std::size_t blanks = std::min(text.find_first_not_of(' '), text.size());
    std::string out;
    out.reserve(text.size() + blanks * 5);
    for (std::size_t i = 0; i < blanks; ++i)
        out += "&nbsp;";
    out.append(text, blanks, std::string::npos);
    text = std::move(out);
}

void Remove_Spaces(std::string &text)
{
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
}

} // namespace sub_Commun

namespace sub_Routines {

void Append_Unique(std::string &list, const std::string &item)
{
    // The test is for a substring, not a list entry: "12" counts as held by "A123".
    if (list.find(item) == std::string::npos)
        list += item;
}

void Quick_Sort(std::vector<std::string> &items, bool ascending, std::int32_t high, std::int32_t low)
{
    if (low >= high)
        return;
    // nullopt means that the range is already in order. Otherwise the pivot is in its final place
    // and both recursive calls leave it out.
    const std::optional<std::int32_t> pivot = Partition_Items(items, low, high, ascending);
    if (!pivot)
        return;
    Quick_Sort(items, ascending, *pivot - 1, low);
    Quick_Sort(items, ascending, high, *pivot + 1);
}

std::optional<std::int32_t> Partition_Items(std::vector<std::string> &items, std::int32_t low, std::int32_t high,
                                            bool ascending)
{
    if (high <= low)
        return std::nullopt;
    const auto c = [&](std::int32_t x, std::int32_t y) { return Compare_Items(items, x, y, ascending); };
    if (high == low + 1) {
        if (c(low, high) > 0)
            Swap_Items(items, low, high);
        return std::nullopt;
    }
    // pv follows the pivot as it is swapped between the two ends. With {2,3,1} ascending, the
    // first swap gives {1,3,2} with pv 2, the second {1,2,3} with pv 1; the bounds then meet there
    // and 1 is returned.
    std::int32_t pv = low;
    while (low < high) {
        while (c(pv, high) <= 0 && high > low)
            --high;
        if (high != pv) {
            Swap_Items(items, low, high);
            if (low == pv)
                pv = high;
        }
        while (c(low, pv) < 0 && low < high)
            ++low;
        if (low != pv) {
            Swap_Items(items, low, high);
            if (high == pv)
                pv = low;
        }
    }
    return pv;
}

int Compare_Items(const std::vector<std::string> &items, std::int32_t i, std::int32_t j, bool ascending)
{
    // By character code: the cp1252 bytes stand for their Unicode characters.
    const std::string &a = items.at(static_cast<std::size_t>(i));
    const std::string &b = items.at(static_cast<std::size_t>(j));
    // Byte order differs from character order for 0x80 to 0x9F: 0x8C is U+0152 and sorts after
    // 0xFF, which is U+00FF.
    const auto code = [](char ch) { return platform::cp1252ToUnicode(static_cast<unsigned char>(ch)); };
    const bool less = std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                                   [&](char x, char y) { return code(x) < code(y); });
    // Equality must be settled first, or equal items would give 1 ascending and -1 descending, and
    // the scans of Partition_Items rely on 0.
    if (!less && a == b)
        return 0;
    return less == ascending ? -1 : 1;
}

void Swap_Items(std::vector<std::string> &items, std::int32_t i, std::int32_t j)
{
    // at() throws std::out_of_range for a bad index; a negative one becomes a huge unsigned value
    // and is refused too.
    std::swap(items.at(static_cast<std::size_t>(i)), items.at(static_cast<std::size_t>(j)));
}

} // namespace sub_Routines
