#pragma once

#include <string>

// The picking-list line of a part and the price text.
namespace sub_Page {

// Adds the part NUMPR of the current page to sub_Declare.Picage: description
// and quantity from its line on the page, prices from T_PRPX. A duplicate
// (any of the 201 slots) or a full list beeps and adds nothing; an empty
// NUMPR does nothing.
void Add_Picage_Line(std::string NUMPR);

// A number held as text ("," or "." as decimal point) as a price with a point
// and two decimals, rounded half to even; unreadable text gives "0.00".
std::string Format_Price(std::string text);

} // namespace sub_Page
