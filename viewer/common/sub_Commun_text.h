#pragma once

#include "database.h"
#include "failures.h"

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// Text and list routines. Texts are cp1252 bytes; positions count from 1; a
// blank is the space character alone; comparisons are by character code and
// case-sensitive unless told otherwise.
namespace sub_Commun {

constexpr int kTokenSlots = 100;

// The tokens of the last Split_Tokens, indexes 0 to 99; every slot from
// TokenCount on is empty.
extern std::array<std::string, kTokenSlots> Tokens;
// How many tokens the last split stored: 0 before the first split.
extern std::int16_t TokenCount;

// Replaces every occurrence of find in text, left to right; replaced parts are
// not searched again. An empty find or text changes nothing.
void Replace_In_Place(const std::string &find, const std::string &replacement, std::string &text);

// Replace_In_Place of each pair in turn, with the same result, prepared once
// for the lines of a page. A key of the form %NAME% (no '%' inside) can only
// stand between two neighbouring '%' of a text: only the pairs whose key is
// there (and those whose key has another form) are replaced.
class Placeholders {
public:
    explicit Placeholders(std::vector<std::pair<std::string, std::string>> pairs);
    void Replace_In(std::string &text) const;

private:
    // The first pair from index from on that may change text, or npos.
    std::size_t nextPair(const std::string &text, std::size_t from) const;

    std::vector<std::pair<std::string, std::string>> m_pairs;
    std::unordered_map<std::string, std::vector<std::size_t>> m_placeholders; // key: its pairs, in order
    std::vector<std::size_t> m_others;                                        // pairs of other keys, in order
};

// A field value as text by the standard conversion: empty for null or no value.
std::string Empty_If_Null(const platform::DbValue &value);

double Get_Max(double a, double b);

// The text before the first NUL, or all of it.
std::string Cut_At_Nul(const std::string &text);

// Position (from 1) of the last occurrence of find in text, without regard to
// case; 0 when absent. The search starts where find last fits and steps back
// by its length.
int Find_Last(const std::string &text, const std::string &find);

// Splits text on separator into Tokens and returns the index of the last
// token (TokenCount - 1). An empty text gives one empty token. Throws
// VbError 9 at a 101st token, with the first 100 stored.
std::int16_t Split_Tokens(const std::string &text, const std::string &separator = "/");

// The part of rest before the first separator; rest keeps what follows the
// separator's first character (or becomes empty when there is none).
std::string Take_Token(std::string &rest, const std::string &separator);

// The text before the first blank, or all of it.
std::string Get_First_Word(const std::string &text);

// text cut or filled with blanks to exactly width characters. Throws VbError 5
// for a negative width.
std::string Pad_Right(const std::string &text, std::int16_t width);

// Each blank before the first non-blank character becomes "&nbsp;".
void Convert_Leading_Spaces(std::string &text);

// Removes every blank.
void Remove_Spaces(std::string &text);

} // namespace sub_Commun

namespace sub_Routines {

// Appends item to list unless list holds it somewhere (an empty item counts
// as held).
void Append_Unique(std::string &list, const std::string &item);

// Sorts items[low..high] in place, ascending or descending by character code.
// Note the order of the bounds: high before low.
void Quick_Sort(std::vector<std::string> &items, bool ascending, std::int32_t high, std::int32_t low);

// The partition step: the pivot's final index, or nullopt when the range had
// fewer than three items (two are put in order here).
std::optional<std::int32_t> Partition_Items(std::vector<std::string> &items, std::int32_t low, std::int32_t high,
                                            bool ascending);

// 0 when equal; -1 when items[i] comes first in the given direction, else 1.
int Compare_Items(const std::vector<std::string> &items, std::int32_t i, std::int32_t j, bool ascending);

void Swap_Items(std::vector<std::string> &items, std::int32_t i, std::int32_t j);

} // namespace sub_Routines
