/*
 * Builds the header page by filling the placeholders of an HTML template with the current position
 * and texts read from the catalogue. The position gives a page code, the code leads to the label
 * zone, the date and SNUM, and SNUM with the group and subgroup leads to the label. The same
 * values go into the page's lines and into the print block, whose %BODY% Build_Part_List fills
 * later, so the header has to be built first. Exceptions end in one handler that records them and
 * clears the block.
 */
#include "sub_Page_header.h"

#include "sub_Page_db.h"
#include "sub_Page_files.h"
#include "sub_Page_util.h"
#include "sub_Page_zone.h"

#include "sub_Commun_html.h"
#include "sub_Commun_text.h"
#include "sub_Declare.h"
#include "sub_Routines_pagecode.h"

#include "vbnum.h"
#include "vbstring.h"

#include <optional>

namespace sub_Page {

using namespace detail;

namespace {

// A position value compared "as a number": its whole-number value, or
// nullopt when it is not one (then no row matches).
std::optional<std::int64_t> wholeNumber(const std::string &text)
{
    // At most nine digits are taken, so stoll cannot overflow; "007" gives 7, while "-1", "1.5"
    // and an empty text give nullopt.
    const std::string t = platform::trim(text);
    if (t.empty() || t.size() > 9 || t.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stoll(t);
}

std::string printBlock(const std::string &date, const std::string &label, const std::string &libaf)
{
    const auto &pos = sub_Declare.Position;
    const std::string &nl = kCrLf;
    std::string b;
    b += "<tr>" + nl;
    b += "<td width=\"50%\"><small>" + escapeHtml(pos.Language) + "&nbsp;" + escapeHtml(date) + "</small>" + nl;
    b += "<table border=\"0\" width=\"100%\">" + nl;
    b += "<tr>" + nl;
    b += "<td width=\"15%\" border=\"0\"><small>" + escapeHtml(pos.SMOD) + " " + escapeHtml(pos.GRP) +
         "</small></td>" + nl;
    b += "<td width=\"24%\" border=\"0\"><strong>" + escapeHtml(pos.SGRP) + "<small>" +
         escapeHtml(platform::right(pos.RUB, 3)) + "</small></strong></td>" + nl;
    b += "<td width=\"61%\" border=\"0\"><small><strong>" + escapeHtml(label) + "</strong></small></td>" + nl;
    b += "</tr>" + nl;
    b += "</table>" + nl;
    b += "</td>" + nl;
    // libaf is put in as it stands, without escapeHtml, unlike the other values.
    b += "<td width=\"50%\" valign=\"middle\"><small><strong>" + libaf + "</strong></small></td>" + nl;
    b += "</tr>" + nl;
    b += "<tr>" + nl;
    b += "<td width=\"48%\" valign=\"top\"><small><img src=\"%PICTURE%\" width=\"" + escapeHtml(sub_Declare.TailleX) +
         "\" height=\"" + escapeHtml(sub_Declare.TailleY) + "\"></small></td>" + nl;
    b += "<td width=\"42%\" valign=\"top\">" + nl;
    b += "<table border=\"1\" width=\"100%\" cellspacing=\"0\" cellpadding=\"0\">" + nl;
    b += "%BODY%</table>" + nl;
    b += "</td>" + nl;
    b += "</tr>" + nl;
    return b;
}

} // namespace

std::string Build_Page_Header()
{
    sub_Declare.LastErrNumber = 0;
    sub_Declare.LastErrText.clear();
    // The block is rebuilt below; until then nothing of the page before stays.
    sub_Declare.PagePrintBlock.clear();
    const std::string headerPath = sub_Declare.TempDir + "/tmpEntPage.HTM";
    const CatalogueLookups catalogue;
    std::string result;
    try {
        auto &pos = sub_Declare.Position;
        const std::string pageCode = sub_Routines::Build_Page_Code(pos.SMOD, pos.GRP, pos.SGRP, pos.RUB);
        const std::string libaf = Build_Zone_Libaf(pageCode);

        // A missing date is taken as empty text, while a null SNUM or label below throws in
        // textOrFail and ends the run.
        std::string date = lookupText(sub_Declare.DbLang, "T_PG", "MAJ", "NUMPAGE=?", {pageCode});
        sub_Commun::Replace_In_Place("-", "/", date);

        const auto grp = wholeNumber(pos.GRP);
        std::string snum;
        if (grp) {
            // The page code has to lie between NUMPAGE1 and NUMPAGE2, both included.
            snum = textOrFail(lookupValue(sub_Declare.DbLang, "T_PG_SGRP", "SNUM",
                                          "SMOD=? AND GRP=? AND SGRP=? AND NUMPAGE1<=? AND NUMPAGE2>=?",
                                          {pos.SMOD, *grp, pos.SGRP, pageCode, pageCode}));
        }
        // Nothing found, a blank text and a value of zero all fall back to "1"; so does a GRP that
        // is not a whole number, since no lookup was made for it.
        if (platform::trim(snum).empty() || platform::val(snum) == 0)
            snum = "1";
        // Stored before the file work, so the position keeps this SNUM even when the run fails
        // later.
        pos.SNUM = snum;
        std::string label;
        if (grp) {
            label = textOrFail(lookupValue(sub_Declare.DbLang, "T_SGRP", "LIB", "GRP=? AND SGRP=? AND SNUM=?",
                                           {*grp, pos.SGRP, platform::val(snum)}));
        }

        // Set before the file is opened, so a failure from here on still returns the path, with an
        // empty print block.
        sub_Declare.LastPage = headerPath;
        result = headerPath;
        // Opened before the template is read: when the template cannot be read, the destructor
        // writes the page out without lines, in place of an older header.
        PageFile page(headerPath);
        const std::vector<std::string> lines = readTextLines(sub_Declare.HtmlDir + "/entPage.HTM");
        const std::string lang = escapeHtml(platform::ucase(pos.Language)) + "&nbsp;" + escapeHtml(date);
        for (std::string line : lines) {
            sub_Commun::Replace_In_Place("%LANG%", lang, line);
            sub_Commun::Replace_In_Place("%SMODEL%", escapeHtml(platform::ucase(pos.SMOD)), line);
            sub_Commun::Replace_In_Place("%GROUP%", escapeHtml(pos.GRP), line);
            sub_Commun::Replace_In_Place("%SGROUP%", escapeHtml(platform::ucase(pos.SGRP)), line);
            sub_Commun::Replace_In_Place("%NUMRUB%", escapeHtml(platform::ucase(platform::right(pos.RUB, 3))), line);
            sub_Commun::Replace_In_Place("%LIBSGROUP%", escapeHtml(label), line);
            sub_Commun::Replace_In_Place("%LIBAF%", libaf, line);
            sub_Commun::Encode_Html(line);
            page.writeLine(line);
        }
        sub_Declare.PagePrintBlock = printBlock(date, label, libaf);
        page.commit();
    } catch (const std::exception &e) {
        recordError(e);
        sub_Declare.PagePrintBlock.clear();
        // Before the path is set, the header file stays what LastPage may
        // still name; the caller shows the empty result as an empty header.
    }
    return result;
}

} // namespace sub_Page
