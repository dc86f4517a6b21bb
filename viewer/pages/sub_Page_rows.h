#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Attribute labels and the HTML row formatters of the drawing page's part list
// and text zones. Texts are cp1252.
namespace sub_Page {

// The four cells of one part-list row: callout, part number, quantity,
// description. Each is a run of cell rows (Build_Cell_Row).
struct PartRow {
    std::string cell1;
    std::string cell2;
    std::string cell3;
    std::string cell4;
};

// The label of one 8-character attribute code in the current language
// (T_SMOD.AT of SMOD, then T_CONV.LIB of characters 2 to 7). A code whose
// eighth character is "-" gets sub_Declare.SAUF and one space in front, also
// when it has no label. Empty when a plain code has no label or a lookup fails.
std::string Get_Attribute_Label(const std::string &SMOD, const std::string &code);

// The labels of a run of 8-character codes, less the codes that exclude
// contains, joined by ", ". Codes without a label are left out.
std::string Get_Attribute_Labels(const std::string &codes,
                                 const std::optional<std::string> &exclude = std::nullopt);

// A run of width-character entries laid out two to a line; count receives the
// number of non-blank entries. Entries are escaped for HTML. width is at least 1.
std::string Format_Code_Pairs(const std::string &text, int16_t &count, uint8_t width);

// One row of a cell's inner table; an empty alignment means "left". text is
// HTML.
std::string Build_Cell_Row(std::string_view alignment, std::string_view text);

// The observation row across the four columns; text is HTML.
std::string Build_Obs_Row(const std::string &text);

// One four-cell row of the part list.
std::string Build_Part_Row(const PartRow &cells);

} // namespace sub_Page
