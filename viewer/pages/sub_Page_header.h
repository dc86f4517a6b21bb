#pragma once

#include <string>

// The header page of a drawing page and its printable block.
namespace sub_Page {

// Writes tmpEntPage.HTM of the work folder from the data folder's entPage.HTM
// for the page of sub_Declare.Position, builds the page's label zone, sets the
// position's SNUM and rebuilds sub_Declare.PagePrintBlock (with its "%BODY%"
// and "%PICTURE%" placeholders). Returns the page's path, or the empty text
// when the run fails before the page is opened. A failed run leaves the print
// block empty.
std::string Build_Page_Header();

} // namespace sub_Page
