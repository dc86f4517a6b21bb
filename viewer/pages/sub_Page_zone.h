#pragma once

#include <string>

// The label zone of a drawing page.
namespace sub_Page {

// The application text of page NUMPAGE (a 13-character page code): its
// supplier lines, then its attribute and validity lines. Refills the work
// tables with the page's rows and the page filter lists sub_Declare.ZoneFour,
// ZoneRefA, ZoneAtt and ZoneValid. sub_Declare.Position must name the same
// page. A page without label text gives sub_Declare.SANS_TITRE; a failure
// records the error and gives what was built so far.
std::string Build_Zone_Libaf(const std::string &NUMPAGE);

} // namespace sub_Page
