#pragma once

#include <string>

// The 13-character page code: SMOD in 1-4, GRP in 6, SGRP in 8-10, RUB in 11-13.
namespace sub_Routines {

// The page code of the trimmed parts, blanks where a part is shorter: the
// first 4 characters of SMOD, the first of GRP, the first 3 of SGRP and the
// last 3 of RUB.
std::string Build_Page_Code(const std::string &SMOD, const std::string &GRP, const std::string &SGRP,
                            const std::string &RUB);

// Sets SMOD (trimmed), GRP, SGRP and RUB of sub_Declare.Position from the page
// code (a shorter code gives shorter or empty parts), then CODMOD to the model
// code of that sub-model in T_SMOD of DbLang: empty when there is no row, the
// lookup fails or the code is null.
void Parse_Page_Code(const std::string &pageCode);

} // namespace sub_Routines
