#pragma once

#include <cstdint>
#include <string>

// The sub-model page of the current model: the model's template filled with a
// label and a CATALOG link for each of its sub-models.
class clsSMOD {
public:
    // Description of the error that ended the last run.
    std::string ErrorLib;
    // Link mode flag; the pages always carry navigation: links.
    bool ForWeb = false;

    // Writes the page (DestFile empty: tmpSModels.HTM of the work folder) and
    // names it in sub_Declare.LastPage. Returns 0, or the number of the error
    // that ended the run; a run that fails leaves that page empty.
    std::int32_t GenererPage(const std::string &DestFile);
};
