#pragma once

#include <cstdint>
#include <string>

// The group page of the current sub-model: the common group template with a
// picture and a list entry for each group that the sub-model offers.
class clsGRP {
public:
    // Description of the error that ended the last run.
    std::string ErrorLib;
    // Link mode flag; the pages always carry navigation: links.
    bool ForWeb = false;

    // Writes the page (DestFile empty: tmpGROUPS.HTM of the work folder) and
    // names it in sub_Declare.LastPage. Returns 0, or the number of the error
    // that ended the run; a run that fails leaves that page empty.
    std::int32_t GenererPage(const std::string &DestFile);
};
