#pragma once

#include <cstdint>
#include <string>

struct PageLine;

// The part list of a drawing page.
namespace sub_Page {

// The attribute codes of the line before the current one.
extern std::string PrevAttr;

// Writes tmpPage.HTM of the work folder: the observations of the page of
// sub_Declare.Position and one row per run of consecutive lines of one part.
// Fills "%BODY%" of sub_Declare.PagePrintBlock with the same rows. Returns the
// page's path, or the empty text when the page cannot be written (the error
// is recorded and no page is left behind).
std::string Build_Part_List();

// True when REMPL1 or LSTNFP is not blank.
bool Has_Replacement(const PageLine &line);

// Stores the line's validity in T_LIB_VALID and its extra attribute codes in
// T_LIB_POSTE under LineNo.
void Store_Line_Validity(const PageLine &line);

// The line's codes ATT1 to ATT14 that sub_Declare.ZoneAtt does not hold.
std::string Get_Line_Attributes(const PageLine &line);

} // namespace sub_Page
