/*
 * Packs four text parts into a fixed 13-character page code and takes such a code apart again into
 * the shared sub_Declare.Position. Unpacking also looks up the model code in DbLang, so that
 * database has to be set beforehand for CODMOD to be filled.
 */
#include "sub_Routines_pagecode.h"

#include "Sub_Bdd.h"
#include "sub_Commun_text.h"
#include "sub_Declare.h"
#include "vbstring.h"

#include <string_view>

namespace sub_Routines {

namespace {


// Characters from position start (from 1), at most count; shorter near the end.
std::string mid(const std::string &text, std::size_t start, std::size_t count)
{
    // start has to be at least 1: 0 would wrap around in the subtraction and make substr throw.
    if (start > text.size())
        return {};
    return text.substr(start - 1, count);
}

} // namespace

std::string Build_Page_Code(const std::string &SMOD, const std::string &GRP, const std::string &SGRP,
                            const std::string &RUB)
{
    std::string code(13, ' ');
    const std::string smod = platform::trim(SMOD).substr(0, 4);
    const std::string grp = platform::trim(GRP).substr(0, 1);
    const std::string sgrp = platform::trim(SGRP).substr(0, 3);
    std::string rub = platform::trim(RUB);
    if (rub.size() > 3)
        rub = rub.substr(rub.size() - 3);
    // The untouched blanks are the separators and the padding: "AB12", "3", "45", "01234" give
    // "AB12 3 45 234".
    code.replace(0, smod.size(), smod);
    code.replace(5, grp.size(), grp);
    code.replace(7, sgrp.size(), sgrp);
    code.replace(10, rub.size(), rub);
    return code;
}

void Parse_Page_Code(const std::string &pageCode)
{
    orva::NavPosition &pos = sub_Declare.Position;
    pos.SMOD = platform::trim(mid(pageCode, 1, 4));
    pos.GRP = mid(pageCode, 6, 1);
    pos.SGRP = mid(pageCode, 8, 3);
    pos.RUB = mid(pageCode, 11, 3);
    // No row gives the empty text; a null model code cannot become text.
    const platform::DbValue codmod = Sub_Bdd::Aff_Field(sub_Declare.DbLang, "T_SMOD", "CODMOD", "SMOD=?", {pos.SMOD});
    // The four parts are already stored when this throws; CODMOD still holds its earlier value.
    if (codmod.isNull())
        throw platform::VbError(94, "Invalid use of Null");
    pos.CODMOD = sub_Commun::Empty_If_Null(codmod);
}

} // namespace sub_Routines
