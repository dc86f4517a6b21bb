// The part searches: replacement, part number, price.
#include "frmSearch.h"

#include "frmSearch_p.h"

#include "Sub_Bdd.h"
#include "files.h"
#include "sub_Commun_text.h"
#include "sub_Page_files.h"
#include "sub_Page_picage.h"
#include "sub_Commun_html.h"
#include "vbstring.h"

using platform::Ignore;

using namespace orva::search;
using orva::escapeHtml;

namespace {

std::string Compact(std::string number)
{
    sub_Commun::Remove_Spaces(number);
    return number;
}

// A typed part number in the stored form: one blank after the fourth
// character of a number of five characters or more that holds none.
std::string Prepare_Number(std::string number)
{
    // "90112345" becomes "9011 2345"; "9011" and "90 112345" stay unchanged.
    if (number.size() >= 5 && number.find(' ') == std::string::npos)
        number.insert(4, " ");
    return number;
}

// The replacement-list link of a row, or the list reference as plain text
// when it names no file of the list folder.
std::string List_Cell(const std::string &reference, const std::string &part)
{
    // The caller has checked for the "LE-" prefix; a reference shorter than three characters would
    // make substr throw. "LE-123" gives "123".
    const std::string name = reference.substr(3);
    // The name comes from the database and becomes part of a path, so it must be a single file
    // name.
    if (!platform::isSafeComponent(name))
        return Data_Content(reference);
    // The anchor is the part number without blanks: for "9011 2345" the address ends in
    // "123.HTM#90112345".
    const std::string address = sub_Declare.HtmlDir + "/Listes/" + name + ".HTM#" + Compact(part);
    return "<a HREF = \"" + escapeHtml(address) + "\">" + escapeHtml(reference) + "&nbsp;</a>&nbsp;";
}

// Three cells, to match the three columns of the part number and price rows.
std::string Ellipsis_Row()
{
    const std::string dots = Result_Cell("left", "-2", "...&nbsp;");
    return "<TR>" + dots + dots + dots + "</TR>";
}

} // namespace

// Looks the number up on both sides of a replacement, in compact form. It sets no empty page and
// no ellipsis, so a search without a match shows the template with no rows.
void frmSearch::Rech_Rempl()
{
    BusySpan busy(Busy());
    Process_Events();
    ErrorState err;
    const std::string compact = Compact(Input(err, "NUMPR", true, false));
    const platform::Criterion criterion = Sub_Bdd::Make_Criterion(compact);
    Query query;
    query.db = sub_Declare.DbLang;
    // FROM and TO are SQL keywords and need the quotes to be read as column names. The criterion
    // appears twice, hence its value is passed twice.
    query.sql = "SELECT * FROM T_RPL WHERE \"FROM\" " + criterion.sql() + " OR \"TO\" " + criterion.sql();
    query.params = {criterion.value, criterion.value};
    query.row = [](platform::Recordset &records, ErrorState &) {
        const std::string part = sub_Commun::Empty_If_Null(records.field(0));
        const std::string second = sub_Commun::Empty_If_Null(records.field(1));
        const bool list = platform::ucase(second.substr(0, 3)) == "LE-";
        return "<TR>" + Result_Cell("center", "-2", Data_Content(part)) +
               Result_Cell("center", "-2", list ? List_Cell(second, part) : Data_Content(second)) +
               Result_Cell("center", "-2", Data_Content(records.field(2))) +
               Result_Cell("center", "-2", Data_Content(records.field(3))) + "</TR>";
    };
    query.resultTemplate = Language_Dir() + "/res_Rempl.htm";
    Show_Result(query, err);
}

// Lists the pages that hold a part number, with a label and a legend looked up for each row. The
// page window is loaded before the run and unloaded after Show_Result has built the rows.
void frmSearch::rech_NumPR()
{
    BusySpan busy(Busy());
    Ignore([&] { m_page->Load(); });
    Process_Events();
    Ignore([] { sub_Page::removeFile(sub_Declare.TempDir + "/tmpRaccourci.HTM"); });
    ErrorState err;
    const std::string prepared = Prepare_Number(Input(err, "NUMPR", true, true));
    // Both spellings are searched: "90112345" is looked up as "9011 2345" and as "90112345".
    const platform::Criterion spaced = Sub_Bdd::Make_Criterion(prepared);
    const platform::Criterion compact = Sub_Bdd::Make_Criterion(Compact(prepared));
    Query query;
    query.db = sub_Declare.DbLang;
    query.sql = "SELECT DISTINCT NUMPAGE FROM T_PG WHERE NUMPR " + spaced.sql() + " OR NUMPR " + compact.sql() +
                " ORDER BY NUMPAGE";
    query.params = {spaced.value, compact.value};
    query.row = [this](platform::Recordset &records, ErrorState &rowErr) {
        std::string page;
        rowErr.step([&] { page = sub_Commun::Empty_If_Null(records.field("NUMPAGE")); });
        std::string label;
        // The first four characters of the page code, trimmed, are the key into T_SMOD. A failed
        // lookup leaves the label empty and keeps the row.
        Ignore([&] { label = Get_Lib_SMOD(platform::trim(page.substr(0, 4))); });
        std::string legend;
        Ignore([&] { legend = Get_Page_Legend(page); });
        // A page code that could not be read leaves its cell blank; without the clear,
        // Read_Records would stop after this row.
        rowErr.clear();
        // The "PG(" text is what WebBrowser1_BeforeNavigate2 searches for, so the two must change
        // together.
        const std::string link =
            "<a HREF = \"PG(" + escapeHtml(page) + ")\"> " + escapeHtml(page) + "&nbsp;</a>&nbsp;";
        // The legend is the page's own markup.
        return "<TR>" + Result_Cell("left", "-2", escapeHtml(label) + "&nbsp;") + Result_Cell("left", "-2", link) +
               Result_Cell("left", "-2", legend + "&nbsp;") + "</TR>";
    };
    query.ellipsis = Ellipsis_Row();
    query.resultTemplate = Language_Dir() + "/res_NumPR.htm";
    query.emptyPage = Language_Dir() + "/res_NumPR_none.htm";
    Show_Result(query, err);
    Ignore([&] { m_page->Unload(); });
}

void frmSearch::rech_Prix()
{
    BusySpan busy(Busy());
    Process_Events();
    ErrorState err;
    const std::string prepared = Prepare_Number(Input(err, "NUMPR", true, true));
    Query query;
    query.db = sub_Declare.DbWork;
    // Compares by plain equality with the spaced and the compact spelling, whereas rech_NumPR goes
    // through Make_Criterion.
    query.sql = "SELECT * FROM T_PRPX WHERE NUMPR = ? OR NUMPR = ?";
    query.params = {prepared, Compact(prepared)};
    query.row = [](platform::Recordset &records, ErrorState &) {
        const std::string ht = sub_Page::Format_Price(sub_Commun::Empty_If_Null(records.field("PX_HT")));
        const std::string ttc = sub_Page::Format_Price(sub_Commun::Empty_If_Null(records.field("PX_TTC")));
        return "<TR>" + Result_Cell("left", "2", Data_Content(records.field("NUMPR"))) +
               Result_Cell("left", "2", ht + "&nbsp;&nbsp;") + Result_Cell("left", "2", ttc + "&nbsp;") + "</TR>";
    };
    query.ellipsis = Ellipsis_Row();
    query.resultTemplate = Language_Dir() + "/res_Prix.htm";
    query.emptyPage = Language_Dir() + "/res_Prix_none.htm";
    Show_Result(query, err);
}
