#pragma once

#include <string>

// Display texts of the validity codes: the 21-character code (date 1-8,
// letter 9, number 10-17, modification 18-21) and the ENLI code ("D": its
// first 10 characters shown, "E": all of it). A "from" or "to" value whose
// first character is "E" or "D" is an ENLI code.
//
// The routines taking from and to by reference clear the caller's variable
// when that side shows nothing, and never write anything else into it.
namespace sub_Routines {

// "<letter> <number>" (the number's last 5 characters after the letter "O"),
// else "MOD <modification>", else the date as DD/MM/YYYY when it reads above
// 0, else ""; trimmed.
std::string Format_Val_Code(const std::string &code);

// The first 10 characters of a code beginning with "D", a code beginning with
// "E" whole, else "".
std::string Format_Enli_Code(const std::string &code);

// The display texts of two ENLI codes, each fitted to 21 characters.
std::string Pair_Enli_Codes(std::string &from, std::string &to);

// The raw codes side by side, each fitted to 21 characters; a side that shows
// nothing gives 21 blanks.
std::string Pair_Val_Codes(std::string &from, std::string &to);

// "<DEBUT> <from text, 21 characters>", a blank, "<FIN> <to text>"; an absent
// side leaves its part out.
std::string Format_Validity_Range(std::string &from, std::string &to);

// As Format_Validity_Range without the words.
std::string Format_Validity_Columns(std::string &from, std::string &to);

// a trimmed, then a blank and b trimmed when b is not blank, then a blank and
// c trimmed when c is not blank.
std::string Join_Nonblank(const std::string &a, const std::string &b, const std::string &c);

} // namespace sub_Routines
