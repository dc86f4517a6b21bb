/*
 * Turns database rows into the fixed-width records PageLine and LabelLine. Two tables pair each
 * column name with a record member and its width, and both clearing and reading walk them, so a
 * field's treatment is set in one place. Page rows go through a cached plan of column positions,
 * and a column that fails is logged and blanked on its own. Label rows look each column up by name
 * and let exceptions pass to the caller. Coefficient columns of a page row are also normalised by
 * Format_Coef.
 */
#include "Sub_Bdd_records.h"

#include "failures.h"
#include "sub_Commun_text.h"
#include "vbnum.h"
#include "vbstring.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string_view>

namespace Sub_Bdd {

namespace {

std::string blanks(int width)
{
    return std::string(static_cast<std::size_t>(width), ' ');
}

// Pads or cuts on the right: "AB" at width 3 becomes "AB" and one blank, "ABCD" becomes "ABC".
// Widths count bytes, which equal characters in cp1252.
std::string fit(std::string text, int width)
{
    text.resize(static_cast<std::size_t>(width), ' ');
    return text;
}

void unSpecial(std::string &text)
{
    std::replace(text.begin(), text.end(), kSpecialBlank, ' ');
}

// The number a column's text begins with, rounded half to even; 0 when it
// cannot be read or does not fit.
template <typename Int>
Int wholeNumber(const std::optional<std::string> &text)
{
    if (!text)
        return 0;
    // Going through optional values turns a failed conversion into 0 instead of an exception. The
    // range test matters for the 16-bit GRP: "40000" fits the 32-bit result but not Int, so it
    // gives 0 rather than a wrapped number.
    const std::optional<std::int32_t> n = platform::cLng(platform::val(*text));
    if (!n || *n < std::numeric_limits<Int>::min() || *n > std::numeric_limits<Int>::max())
        return 0;
    return static_cast<Int>(*n);
}

// The columns after NumLigne in record order; GRP has no text member.
struct TextField {
    const char *column;
    // Null for a column that is not stored as text; every loop over the table must test it before
    // use, because applying a null member pointer is undefined.
    std::string PageLine::*member;
    int width;
    // True when the text passes Format_Coef before it is fitted to the width.
    bool coefficient;
};

// Each text member of PageLine needs its entry here. Read_Page_Line may refill a line already used
// for another row, so a member left out would keep the previous row's text. Adding an entry needs
// no other change, as the plan's array takes its size from this table.
const TextField kPageText[] = {
    {"numPage", &PageLine::numPage, PageLine::kNumPage, false},
    {"NUMIMG", &PageLine::NUMIMG, PageLine::kNUMIMG, false},
    {"GRP", nullptr, 0, false},
    {"sGrp", &PageLine::sGrp, PageLine::kSGrp, false},
    {"REPERE", &PageLine::REPERE, PageLine::kREPERE, false},
    {"RANG", &PageLine::RANG, PageLine::kRANG, false},
    {"numPR", &PageLine::numPR, PageLine::kNumPR, false},
    {"Coef", &PageLine::Coef, PageLine::kCoef, true},
    {"DESPR", &PageLine::DESPR, PageLine::kDESPR, false},
    {"DESCOMP", &PageLine::DESCOMP, PageLine::kDESCOMP, false},
    {"ATT1", &PageLine::ATT1, PageLine::kATT, false},
    {"ATT2", &PageLine::ATT2, PageLine::kATT, false},
    {"ATT3", &PageLine::ATT3, PageLine::kATT, false},
    {"ATT4", &PageLine::ATT4, PageLine::kATT, false},
    {"ATT5", &PageLine::ATT5, PageLine::kATT, false},
    {"ATT6", &PageLine::ATT6, PageLine::kATT, false},
    {"ATT7", &PageLine::ATT7, PageLine::kATT, false},
    {"ATT8", &PageLine::ATT8, PageLine::kATT, false},
    {"ATT9", &PageLine::ATT9, PageLine::kATT, false},
    {"ATT10", &PageLine::ATT10, PageLine::kATT, false},
    {"ATT11", &PageLine::ATT11, PageLine::kATT, false},
    {"ATT12", &PageLine::ATT12, PageLine::kATT, false},
    {"ATT13", &PageLine::ATT13, PageLine::kATT, false},
    {"ATT14", &PageLine::ATT14, PageLine::kATT, false},
    {"REFA", &PageLine::REFA, PageLine::kREFA, false},
    {"NLF", &PageLine::NLF, PageLine::kNLF, false},
    {"VALDEB", &PageLine::VALDEB, PageLine::kVAL, false},
    {"VALFIN", &PageLine::VALFIN, PageLine::kVAL, false},
    {"OBSLIG", &PageLine::OBSLIG, PageLine::kOBSLIG, false},
    {"CODCOUL", &PageLine::CODCOUL, PageLine::kCODCOUL, false},
    {"CODMAT", &PageLine::CODMAT, PageLine::kCODMAT, false},
    {"DROITG", &PageLine::DROITG, PageLine::kDROITG, false},
    {"LSTNFP", &PageLine::LSTNFP, PageLine::kLSTNFP, false},
    {"ENLIDEB", &PageLine::ENLIDEB, PageLine::kENLI, false},
    {"ENLICODDEB", &PageLine::ENLICODDEB, PageLine::kENLICOD, false},
    {"ENLIFIN", &PageLine::ENLIFIN, PageLine::kENLI, false},
    {"ENLICODFIN", &PageLine::ENLICODFIN, PageLine::kENLICOD, false},
    {"REMPL1", &PageLine::REMPL1, PageLine::kREMPL, false},
    {"COEF1", &PageLine::COEF1, PageLine::kCOEFn, true},
    {"REMPL2", &PageLine::REMPL2, PageLine::kREMPL, false},
    {"COEF2", &PageLine::COEF2, PageLine::kCOEFn, true},
    {"REMPL3", &PageLine::REMPL3, PageLine::kREMPL, false},
    {"COEF3", &PageLine::COEF3, PageLine::kCOEFn, true},
    {"REMPL4", &PageLine::REMPL4, PageLine::kREMPL, false},
    {"COEF4", &PageLine::COEF4, PageLine::kCOEFn, true},
};

struct LabelField {
    const char *column;
    std::string LabelLine::*member;
    int width;
    // True where the special blank must reach the record unchanged instead of becoming an ordinary
    // blank.
    bool keepsSpecialBlank;
};

const LabelField kLabelText[] = {
    {"numPage", &LabelLine::numPage, LabelLine::kNumPage, false},
    {"FOUR", &LabelLine::FOUR, LabelLine::kFOUR, false},
    {"REFA", &LabelLine::REFA, LabelLine::kREF, false},
    {"REFD", &LabelLine::REFD, LabelLine::kREF, false},
    {"VALDEB", &LabelLine::VALDEB, LabelLine::kVAL, false},
    {"VALFIN", &LabelLine::VALFIN, LabelLine::kVAL, false},
    {"ATT1", &LabelLine::ATT1, LabelLine::kATT, false},
    {"ATT2", &LabelLine::ATT2, LabelLine::kATT, false},
    {"ATT3", &LabelLine::ATT3, LabelLine::kATT, false},
    {"ATT4", &LabelLine::ATT4, LabelLine::kATT, false},
    {"ATT5", &LabelLine::ATT5, LabelLine::kATT, false},
    {"ATT6", &LabelLine::ATT6, LabelLine::kATT, false},
    {"ATT7", &LabelLine::ATT7, LabelLine::kATT, false},
    {"ATT8", &LabelLine::ATT8, LabelLine::kATT, false},
    {"LIBAFP", &LabelLine::LIBAFP, LabelLine::kLIBAF, false},
    {"LIBAFV", &LabelLine::LIBAFV, LabelLine::kLIBAF, false},
    {"ENLIDEB", &LabelLine::ENLIDEB, LabelLine::kENLI, true},
    {"ENLIFIN", &LabelLine::ENLIFIN, LabelLine::kENLI, true},
    {"TOPLIBAF", &LabelLine::TOPLIBAF, LabelLine::kTOPLIBAF, true},
};

} // namespace

void Clear_Page_Line(PageLine &line)
{
    for (const TextField &f : kPageText) {
        if (f.member)
            line.*f.member = blanks(f.width);
    }
    // GRP has no text to blank, so the loop passes over it and it is reset here.
    line.GRP = 0;
}

void Clear_Label_Line(LabelLine &line)
{
    for (const LabelField &f : kLabelText)
        line.*f.member = blanks(f.width);
}

std::string Format_Coef(const std::string &text)
{
    // Worked example: "2 (12)" leaves "12)" after the opening bracket, the closing one is found at
    // position 3 counted from 1, and the first two characters give "12". With no closing bracket,
    // the rest of the text is read as it stands.
    std::string rest = text;
    if (const std::size_t open = rest.find('('); open != std::string::npos) {
        rest = rest.substr(open + 1);
        if (const int close = sub_Commun::Find_Last(rest, ")"); close > 0)
            rest = rest.substr(0, static_cast<std::size_t>(close - 1));
    }
    const double value = platform::val(rest);
    // The test comes before rounding, so only a true zero gives the empty text; 0.4 passes and
    // rounds to 0, giving "00".
    if (value == 0 || !std::isfinite(value))
        return {};
    // Halves go to the even neighbour: 2.5 gives "02" and 3.5 gives "04".
    const double whole = platform::roundHalfEven(value);
    // Keeps the cast below within the range of a 64-bit integer, since converting a larger double
    // would be undefined.
    if (std::fabs(whole) > 1e15)
        return {};
    return platform::formatZeroPadded(static_cast<std::int64_t>(whole), 2);
}

namespace {

// The positions of the record's columns in a recordset's fields (-1 for a
// missing one), found once for each field layout: a page is read row by row
// from one query, so the layout rarely changes.
struct PagePlan {
    std::string layout;
    int numLigne = -1;
    // Runs parallel to kPageText, GRP included, so the same index serves both.
    std::array<int, std::size(kPageText)> columns{};
};

const PagePlan &pagePlan(const platform::Recordset &rows)
{
    // One plan is shared by all callers, and the returned reference shows the new positions once a
    // recordset with another layout is asked for. Use it for the current row and do not keep it.
    static PagePlan plan;
    const std::string &layout = rows.fieldLayout();
    // The empty test forces a build on the first call, when the positions are not yet filled in.
    if (plan.layout.empty() || plan.layout != layout) {
        plan.layout = layout;
        plan.numLigne = rows.fieldIndex("NumLigne");
        for (std::size_t i = 0; i < std::size(kPageText); ++i)
            plan.columns[i] = rows.fieldIndex(kPageText[i].column);
    }
    return plan;
}

// The column at index of the current row as text into out (empty for null);
// false when it cannot be read.
bool readText(const platform::Recordset &rows, int index, std::string &out)
{
    if (index < 0)
        return false;
    try {
        // Tries to write straight into the caller's string, which reuses its storage; when that
        // declines, the value is fetched and converted instead. After an exception the content of
        // out is not to be relied on, and the caller overwrites it.
        if (!rows.textInto(index, out))
            out = sub_Commun::Empty_If_Null(rows.field(index));
        return true;
    } catch (const std::exception &e) {
        platform::Log_Swallowed(e.what());
        return false;
    }
}

// The whole number of the column at index, as wholeNumber reads its text; a
// stored integer is taken as it is.
template <typename Int>
Int wholeNumberAt(const platform::Recordset &rows, int index)
{
    if (index < 0)
        return 0;
    try {
        const platform::DbValue value = rows.field(index);
        if (value.isInteger()) {
            // The range is tested on the full 64-bit value before narrowing, so an oversized
            // integer gives 0, just as its text would.
            const std::int64_t n = value.integer();
            return n < std::numeric_limits<Int>::min() || n > std::numeric_limits<Int>::max() ? 0
                                                                                                : static_cast<Int>(n);
        }
        return wholeNumber<Int>(sub_Commun::Empty_If_Null(value));
    } catch (const std::exception &e) {
        platform::Log_Swallowed(e.what());
        return 0;
    }
}

} // namespace

PageLine Read_Page_Line(const platform::Recordset &rows)
{
    PageLine line;
    // A new PageLine has empty texts, not blanks at their widths; this call brings each one to its
    // width, even when reading fails.
    Read_Page_Line(rows, line);
    return line;
}

void Read_Page_Line(const platform::Recordset &rows, PageLine &line)
{
    const PagePlan *found = nullptr;
    try {
        // Without column positions nothing can be read, so the whole record is blanked. NumLigne
        // is set separately because Clear_Page_Line leaves it alone.
        found = &pagePlan(rows);
    } catch (const std::exception &e) {
        platform::Log_Swallowed(e.what());
        Clear_Page_Line(line);
        line.NumLigne = 0;
        return;
    }
    const PagePlan &plan = *found;
    // Each field is set once: its column's text, or blanks.
    line.NumLigne = wholeNumberAt<std::int32_t>(rows, plan.numLigne);
    for (std::size_t i = 0; i < std::size(kPageText); ++i) {
        const TextField &f = kPageText[i];
        if (!f.member) {
            line.GRP = wholeNumberAt<std::int16_t>(rows, plan.columns[i]);
            continue;
        }
        // A reference into the record, so the steps below work in place and keep the string's
        // storage from row to row.
        std::string &field = line.*f.member;
        if (!readText(rows, plan.columns[i], field)) {
            field = blanks(f.width);
            continue;
        }
        // The order matters: special blanks go first so that the coefficient is parsed from
        // ordinary text, and the width is applied last because a text such as "2 (12)" is longer
        // than the field its result goes into. An empty coefficient becomes all blanks.
        unSpecial(field);
        if (f.coefficient)
            field = Format_Coef(field);
        field.resize(static_cast<std::size_t>(f.width), ' ');
    }
}

LabelLine Read_Label_Line(const platform::Recordset &rows)
{
    LabelLine line;
    Clear_Label_Line(line);
    // No exception is caught in this function, so a failing column yields no record at all, unlike
    // a page row.
    line.NumLigne = wholeNumber<std::int32_t>(sub_Commun::Empty_If_Null(rows.field("NumLigne")));
    for (const LabelField &f : kLabelText) {
        std::string text = fit(platform::trim(sub_Commun::Empty_If_Null(rows.field(f.column))), f.width);
        if (!f.keepsSpecialBlank)
            unSpecial(text);
        line.*f.member = std::move(text);
    }
    // Must follow the loop, which fills both fields. They share one width, so the copy keeps the
    // record's fixed size.
    if (platform::trim(line.LIBAFV).empty())
        line.LIBAFV = line.LIBAFP;
    // The field is one character wide here, so comparing with "F" is exact. A special blank kept
    // by the loop also ends as an ordinary blank.
    if (line.TOPLIBAF != "F")
        line.TOPLIBAF.assign(1, ' ');
    return line;
}

} // namespace Sub_Bdd
