#pragma once

#include <cstdint>
#include <string>

// The work tables of a drawing page (T_LIB_POSTE: attribute lines, T_LIB_VALID:
// validities and line observations), the code filter and the validity text.
namespace sub_Page {

// The text line number of the part being built (the part list owns it).
extern int16_t LineNo;

// Deletes every row of both tables of sub_Declare.DbWork; false on an error.
bool Empty_Work_Tables();

// A row of T_LIB_POSTE (NL, ATTR, NUMLIGNE, NUMPR) into sub_Declare.DbWork.
bool Insert_Lib_Poste(int NL, const std::string &ATTR, int32_t NUMLIGNE, const std::string &NUMPR);

// A row of T_LIB_VALID (NUMLIGNE, VALIDITE, TYPE, NUMPR) into sub_Declare.DbWork.
bool Insert_Lib_Valid(int NUMLIGNE, const std::string &VALIDITE, const std::string &TYPE,
                      const std::string &NUMPR);

// The width-character slices of text that list does not contain, each padded
// to width, without repeats. width is at least 1.
std::string Filter_Codes(const std::string &list, const std::string &text, int16_t width);

// The 42-character validity text of four validity codes, then "¤", then the
// type ("1" from only, "2" from and to, "3" to only; empty when none is set).
// May set LineNo to 255.
std::string Get_Validity_Text(std::string VALDEB, std::string VALFIN, std::string ENLIDEB,
                              std::string ENLIFIN, bool PageLevel);

// Splits a Get_Validity_Text result at its "¤".
struct ValidityText {
    std::string text;
    std::string type;
};
ValidityText Split_Validity(const std::string &value);

} // namespace sub_Page
