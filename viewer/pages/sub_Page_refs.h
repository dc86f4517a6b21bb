#pragma once

#include <string>

// The callout-reference, harness and supplier lines of a part (HTML).
namespace sub_Page {

// sub_Declare.REPERE and the part's T_REPG references, three to a line; empty
// when the part has none or on a failure (recorded in LastErrNumber/Text).
std::string Get_Repere_Text(const std::string &NUMPR);

// sub_Declare.FAISCEAU and the part's T_FAIS harnesses (NUMPR as passed or
// without its blanks), three to a line.
std::string Get_Faisceau_Text(const std::string &NUMPR);

// The part's T_FOUR suppliers with their references (when REFA is "O"), less
// what the page's label zone lists; every blank as "&nbsp;".
std::string Get_Fourn_Text(const std::string &NUMPR, const std::string &REFA);

} // namespace sub_Page
