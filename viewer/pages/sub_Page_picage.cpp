/*
 * Adds parts of the current page to the list in sub_Declare.Picage and formats prices as text. A
 * new line takes its description and quantity from the page's line in the catalogue and its prices
 * from the work database. What cannot be found becomes empty or 0, and the line is added all the
 * same.
 */
#include "sub_Page_picage.h"

#include "sub_Page_db.h"
#include "sub_Page_util.h"

#include "Sub_Bdd_records.h"
#include "sub_Commun_text.h"
#include "sub_Declare.h"
#include "sub_Routines_pagecode.h"
#include "ui.h"
#include "vbnum.h"
#include "vbstring.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace sub_Page {

using namespace detail;

namespace {

// Coef of a part line (digits or blanks) as a quantity; 0 when it is not a
// whole number.
int16_t quantityOf(const std::string &coef)
{
    const std::string t = platform::trim(coef);
    if (t.empty() || t.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    // A number for which cInt gives no value also becomes 0.
    const auto q = platform::cInt(platform::val(t));
    return q.value_or(0);
}

float priceOf(const std::string &column, const std::string &NUMPR)
{
    const std::optional<double> value = lookupNumber(sub_Declare.DbWork, "T_PRPX", column, "NUMPR=?", {NUMPR});
    return value ? static_cast<float>(*value) : 0.0f;
}

} // namespace

void Add_Picage_Line(std::string NUMPR)
{
    if (NUMPR.empty())
        return;
    const auto &pos = sub_Declare.Position;
    const std::string pageCode = sub_Routines::Build_Page_Code(pos.SMOD, pos.GRP, pos.SGRP, pos.RUB);

    for (const orva::PicageLine &line : sub_Declare.Picage) {
        if (line.NUMPR == NUMPR) {
            platform::sound().beep();
            return;
        }
    }
    // PicageLast is the index of the last used entry, so kPicageSize - 1 is the highest it may
    // reach.
    if (sub_Declare.PicageLast + 1 > orva::kPicageSize - 1) {
        platform::sound().beep();
        return;
    }
    sub_Declare.PicageLast = static_cast<int16_t>(sub_Declare.PicageLast + 1);

    // "+NUMPR": read through the page's index, as for the line observations.
    PageLine pageLine = firstPageLine("SELECT * FROM T_PG WHERE NUMPAGE=? AND +NUMPR=?", {pageCode, NUMPR});

    orva::PicageLine &line = sub_Declare.Picage[static_cast<std::size_t>(sub_Declare.PicageLast)];
    line.LineNo = sub_Declare.PicageLast;
    line.NUMPR = NUMPR;
    line.DESPR = platform::trim(pageLine.DESPR);
    line.Qty = quantityOf(pageLine.Coef);
    line.PX_HT = priceOf("PX_HT", NUMPR);
    line.PX_TTC = priceOf("PX_TTC", NUMPR);
    line.TotalHT = 0;
    line.TotalTTC = 0;
}

std::string Format_Price(std::string text)
{
    sub_Commun::Replace_In_Place(",", ".", text);
    // Works in whole hundredths: "12,5" becomes 1250 and then "12.50"; "0.125" gives 12.5, which
    // is rounded to the even 12, so "0.12".
    const double n = platform::roundHalfEven(platform::val(text) * 100.0);
    if (!std::isfinite(n))
        return "0.00";
    // The whole number's digits, also past the range of a 64-bit integer.
    char digits[400];
    const auto written = std::to_chars(digits, digits + sizeof digits, std::fabs(n), std::chars_format::fixed, 0);
    // Tests the rounded value, so "-0.001" gives "0.00" without a sign.
    const std::string sign = n <= -1 ? "-" : "";
    const std::string s(digits, written.ptr);
    // Three digits are needed to split off two decimals, so shorter ones are padded: 7 gives
    // "0.07" and 50 gives "0.50".
    if (s.size() == 1)
        return sign + "0.0" + s;
    if (s.size() == 2)
        return sign + "0." + s;
    return sign + s.substr(0, s.size() - 2) + "." + s.substr(s.size() - 2);
}

} // namespace sub_Page
