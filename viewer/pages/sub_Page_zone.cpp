/*
 * Turns the label rows of one page into HTML and, on the same pass, refills two work tables and
 * four filter lists in sub_Declare. Build_Zone_Libaf reads T_LIB forward once: SupplierText
 * gathers the supplier part in memory, while validities and attribute codes go to T_LIB_VALID and
 * T_LIB_POSTE. The attribute and validity lines come afterwards from reFormat_ZoneLibaf, so that
 * call has to follow the loop. The previous supplier, validity texts and TOPLIBAF are carried from
 * row to row, which makes the result depend on row order.
 */
#include "sub_Page_zone.h"

#include "frmPage_lines.h"
#include "sub_Page_db.h"
#include "sub_Page_rows.h"
#include "sub_Page_util.h"
#include "sub_Page_worktables.h"

#include "Sub_Bdd_records.h"
#include "failures.h"
#include "sub_Commun_text.h"
#include "sub_Declare.h"
#include "vbstring.h"

namespace sub_Page {

using namespace detail;

namespace {

bool isDigit(const std::string &c)
{
    return c.size() == 1 && c[0] >= '0' && c[0] <= '9';
}

// The supplier lines of the zone, one supplier after another.
struct SupplierText {
    std::string text;
    std::string refs;       // the current supplier's references, 19 characters each
    // Stays valid until close() because text only grows behind it in the meantime.
    std::size_t nameAt = 0; // where the current supplier's name begins in text

    void begin(const std::string &name)
    {
        nameAt = text.size();
        text += escapeHtml(name);
        refs.clear();
    }

    void addRef(const std::string &ref)
    {
        if (!contains(refs, ref))
            refs += ref;
    }

    // Lays out the current supplier's references; with three or more, the
    // name gets "- " in front and the references go under it after separator.
    void close(const std::string &separator)
    {
        // Also covers the first call of the loop, made before any supplier has begun.
        if (platform::isBlank(refs))
            return;
        // Filled by Format_Code_Pairs; it decides between the two layouts.
        int16_t count = 0;
        const std::string pairs = Format_Code_Pairs(refs, count, 19);
        if (count >= 3) {
            text.insert(nameAt, "- ");
            text += separator + pairs;
        } else {
            text += pairs;
        }
    }
};

// A validity of the zone into T_LIB_VALID: a new row, or, when the row before
// had the same text, that row moved down to this row's slot.
void storeValidity(const std::string &slotChar, const ValidityText &v, std::string &previous)
{
    // A slot that is not a single digit stores nothing, yet its text still becomes previous for
    // the next row. With equal texts in slots 1, 2 and 3, the first call inserts at 1 and the next
    // two move that row to 2 and then 3, leaving one row at the last slot.
    if (isDigit(slotChar)) {
        const int slot = slotChar[0] - '0';
        if (v.text != previous)
            Insert_Lib_Valid(slot, v.text, v.type, std::string());
        else
            executeIgnoringErrors(sub_Declare.DbWork,
                                  "UPDATE T_LIB_VALID SET NUMLIGNE=? WHERE NUMLIGNE=? AND VALIDITE=?",
                                  {slot, slot - 1, v.text});
    }
    previous = v.text;
}

void addEntry(std::string &list, const std::string &entry, int16_t width)
{
    // Padding gives each list a fixed column width: 15 for suppliers, 19 for references, 42 for
    // validities and 8 for attributes.
    sub_Routines::Append_Unique(list, sub_Commun::Pad_Right(entry, width));
}

} // namespace

std::string Build_Zone_Libaf(const std::string &NUMPAGE)
{
    std::string result;
    sub_Declare.ZoneFour.clear();
    sub_Declare.ZoneRefA.clear();
    sub_Declare.ZoneAtt.clear();
    sub_Declare.ZoneValid.clear();

    std::unique_ptr<platform::Recordset> rows;
    // Declared outside the try block, so it lives until the function returns, through the loop,
    // the reformatting and the error path.
    WorkTransaction transaction;
    try {
        if (!sub_Declare.DbWork || !sub_Declare.DbAll)
            throw platform::DbError(91, "Object variable or With block variable not set");
        sub_Declare.DbWork->execute("DELETE FROM T_LIB_POSTE");
        sub_Declare.DbWork->execute("DELETE FROM T_LIB_VALID");
        rows = sub_Declare.DbAll->openRecordset("SELECT * FROM T_LIB WHERE NUMPAGE=?", {NUMPAGE},
                                                platform::RecordsetType::ForwardOnly);

        SupplierText suppliers;
        std::string prevFour;
        std::string prevDate;
        std::string prevEnli;
        std::string prevTop;
        for (; !rows->eof(); rows->moveNext()) {
            LabelLine line = Sub_Bdd::Read_Label_Line(*rows);
            // An "F" is passed on through prevTop, so from the first such row to the end of the
            // page all rows count as "F". They still appear in the supplier text and the work
            // tables but add nothing to the filter lists.
            if (prevTop == "F")
                line.TOPLIBAF = "F";
            const bool feeds = platform::isBlank(line.TOPLIBAF);

            if (!platform::isBlank(line.FOUR)) {
                if (line.FOUR != prevFour) {
                    if (feeds)
                        addEntry(sub_Declare.ZoneFour, line.FOUR, 15);
                    // The supplier before must be closed first: begin() clears its references and
                    // moves nameAt.
                    suppliers.close(" : <BR>" + kCrLf);
                    suppliers.begin(line.FOUR);
                    // A row without a supplier leaves this untouched, so A, blank, A stays one
                    // block, while A, B, A gives three.
                    prevFour = line.FOUR;
                }
                if (!platform::isBlank(line.REFA)) {
                    suppliers.addRef(line.REFA);
                    if (feeds)
                        addEntry(sub_Declare.ZoneRefA, line.REFA, 19);
                }
                if (!platform::isBlank(line.REFD))
                    suppliers.addRef(line.REFD);
            }

            // An error here costs the row its remaining validity work only; its attributes and the
            // following rows are still handled.
            try {
                const ValidityText date =
                    Split_Validity(Get_Validity_Text(line.VALDEB, line.VALFIN, "", "", true));
                if (!platform::isBlank(date.text)) {
                    if (feeds)
                        addEntry(sub_Declare.ZoneValid, date.text, 42);
                    storeValidity(line.LIBAFV, date, prevDate);
                }
                const ValidityText enli =
                    Split_Validity(Get_Validity_Text("", "", line.ENLIDEB, line.ENLIFIN, true));
                if (!platform::isBlank(enli.text)) {
                    if (feeds)
                        addEntry(sub_Declare.ZoneValid, enli.text, 42);
                    storeValidity(line.LIBAFV, enli, prevEnli);
                }
            } catch (const std::exception &e) {
                platform::Log_Swallowed(e.what());
            }

            // Slots 1 to 9 take attributes; "0", an empty text or a longer one skips them.
            if (isDigit(line.LIBAFP) && line.LIBAFP != "0") {
                std::string codes;
                for (int n = 1; n <= 8; ++n) {
                    const std::string value = fieldText(*rows, "ATT" + std::to_string(n));
                    if (value.empty())
                        continue;
                    // The codes are joined without padding for the work table, whereas the filter
                    // list gets each one padded.
                    codes += value;
                    if (feeds)
                        addEntry(sub_Declare.ZoneAtt, value, 8);
                }
                if (!codes.empty())
                    Insert_Lib_Poste(line.LIBAFP[0] - '0', codes, line.NumLigne, std::string());
            }
            prevTop = line.TOPLIBAF;
        }
        rows->close();
        // The last supplier has no successor to trigger its closing, so it is closed here.
        suppliers.close(" :<BR>");

        if (!suppliers.text.empty()) {
            result += suppliers.text;
            // Six characters are enough to hold "<BR>" with CR LF behind it, so a break that is
            // already there is not doubled.
            const std::string tail =
                suppliers.text.size() > 6 ? suppliers.text.substr(suppliers.text.size() - 6) : suppliers.text;
            if (!contains(tail, "<BR>"))
                result += "<BR>";
        }
        result += frmPage_Lines().reFormat_ZoneLibaf(true);
        if (result.empty())
            result = escapeHtml(sub_Declare.SANS_TITRE);
    } catch (const std::exception &e) {
        // The supplier text joins result only after the loop, so an error while reading rows gives
        // an empty result, without the SANS_TITRE fallback.
        recordError(e);
    }
    if (rows && rows->isOpen())
        rows->close();
    return result;
}

} // namespace sub_Page
