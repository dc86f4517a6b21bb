// The searches on vehicle data: gearbox, wiring harness, identification table.
#include "frmSearch.h"

#include "frmSearch_p.h"

#include "Sub_Bdd.h"
#include "sub_Commun_text.h"
#include "sub_Commun_html.h"
#include "vbstring.h"

using platform::Ignore;

using namespace orva::search;

namespace {

// "%PATH%" of the gearbox and harness results: the gearbox pictures.
void Replace_Path(std::string &line)
{
    sub_Commun::Replace_In_Place("%PATH%", Data_Folder_Url("Images/Boite/"), line);
}

// The identification table's shown columns: the first part of a row, then
// the second.
const char *const kTabiFirst[] = {"T1A", "T1B", "FINIT_COM", "FINIT_TECH", "DCD", "DAZ", "MOTEUR",
                                  "TYPE_REGL", "DGZ", "T1N", "DAE", "DDC", "DHD"};
// The order of the names is the order of the cells, so it has to agree with the column headings of
// the template.
const char *const kTabiSecond[] = {"DVK", "BOITE_PONT", "DCW",   "BV_TRANSF", "REP_BV_TRF", "DDH", "DAG",
                                   "DFJAV", "DFJAR",  "DPL", "DRN", "DDV",       "T6M",        "TECH"};

// The first marker receives the complete rows, and the second is blanked, because Rech_TABI joins
// both parts of a row.
const std::string kLigne1 = "<FONT COLOR=\"#FFFF00\">%LIGNE1%</FONT>";
const std::string kLigne2 = "<FONT COLOR=\"#FFFF00\">%LIGNE2%</FONT>";

// One cell of the identification table; a column that cannot be read gives
// no cell.
void Tabi_Cell(platform::Recordset &records, const char *column, std::string &part)
{
    // The cell is assembled before it is appended, so a failing column leaves the part as it was
    // and the following cells move one place to the left.
    Ignore([&] {
        part += "<td align=center><font face=\"Arial,Helvetica,sans-serif\" size=\"-2\">" +
                orva::escapeHtml(sub_Commun::Empty_If_Null(records.field(column))) + "&nbsp;</font></td>";
    });
}

// Fills both parts of one record's row. The closing tag is in the second part, so they form a row
// only when joined in this order.
void Build_TABI_Row(platform::Recordset &records, std::string &first, std::string &second, ErrorState &err)
{
    first.clear();
    for (const char *column : kTabiFirst)
        Tabi_Cell(records, column, first);
    second.clear();
    for (const char *column : kTabiSecond)
        Tabi_Cell(records, column, second);
    second += "</tr>";
    err.clear();
}

} // namespace

// Finds gearboxes by vehicle and engine. The vehicle is compared as the form gives it; the engine
// is typed text, so it loses its quotes and goes through Make_Criterion.
void frmSearch::Rech_BoiteV()
{
    BusySpan busy(Busy());
    Process_Events();
    ErrorState err;
    const std::string vehicule = Input(err, "VEHICULE", false, false);
    const std::string moteur = Input(err, "MOTEUR", true, false);
    const platform::Criterion engine = Sub_Bdd::Make_Criterion(moteur);
    Query query;
    query.db = sub_Declare.DbAll;
    query.sql = "SELECT * FROM T_BOITE WHERE VEHICULE = ? AND MOTEUR " + engine.sql();
    query.params = {vehicule, engine.value};
    query.row = [](platform::Recordset &records, ErrorState &) {
        std::string row = "<TR>";
        // Shows fields 2 to 12, eleven cells; the positions depend on the column order of T_BOITE.
        for (int i = 2; i <= 12; ++i)
            row += Result_Cell("center", "-2", Data_Content(records.field(i)));
        return row + "</TR>";
    };
    query.resultTemplate = Language_Dir() + "/res_BoiteV.htm";
    query.replacements = Replace_Path;
    Show_Result(query, err);
}

// Searches harnesses by part number, harness number or both. With neither given it returns before
// Show_Result, leaving the shown result as it is, and the BusySpan ends the busy state on that
// path too.
void frmSearch::Rech_Fais()
{
    BusySpan busy(Busy());
    Process_Events();
    ErrorState err;
    std::string numpr = Input(err, "NUMPR", false, true);
    std::string numfais = Input(err, "NUMFAIS", false, true);
    if (numpr.empty() && numfais.empty())
        return;
    numpr = Remove_Quotes(numpr);
    // Blanks are removed from the part number but kept inside the harness number: "9011 2345" is
    // searched as "90112345".
    sub_Commun::Remove_Spaces(numpr);
    numfais = Remove_Quotes(numfais);
    // Only quotes or blanks typed: nothing left to look for.
    if (numpr.empty() && numfais.empty())
        return;
    Query query;
    query.db = sub_Declare.DbAll;
    query.sql = "SELECT * FROM T_FAIS WHERE ";
    for (const auto &[column, text] : {std::pair<const char *, std::string>{"NUMPR", numpr}, {"NUM", numfais}}) {
        if (text.empty())
            continue;
        const platform::Criterion criterion = Sub_Bdd::Make_Criterion(text);
        // A parameter already present means a condition has been written. With both fields filled
        // the clause is NUMPR, AND, NUM, and the values follow in the same order.
        if (!query.params.empty())
            query.sql += " AND ";
        query.sql += std::string(column) + " " + criterion.sql();
        query.params.push_back(criterion.value);
    }
    query.row = [](platform::Recordset &records, ErrorState &) {
        return "<TR>" + Result_Cell("center", "-2", Data_Content(records.field(0))) +
               Result_Cell("center", "-2", Data_Content(records.field(1))) + "</TR>";
    };
    const std::string dots = Result_Cell("center", "-2", "&nbsp;...&nbsp;");
    query.ellipsis = "<TR>" + dots + dots + "</TR>";
    query.resultTemplate = Language_Dir() + "/res_Fais.htm";
    query.replacements = Replace_Path;
    Show_Result(query, err);
}

// Searches the identification table by SMOD, with optional type and country filters. Each filter
// adds its SQL and its values together, so the parameters keep the order of the placeholders.
void frmSearch::Rech_TABI()
{
    BusySpan busy(Busy());
    Process_Events();
    ErrorState err;
    const std::string smod = Input(err, "SMOD", false, false);
    const std::string mine = Input(err, "MINE", true, false);
    const std::string pays = Input(err, "PAYS", false, false);
    Query query;
    query.db = sub_Declare.DbLang;
    query.sql = "SELECT * FROM T_TABI WHERE SMOD = ?";
    query.params = {smod};
    // A lone "*" means any type, so no condition is added.
    if (mine != "*") {
        const platform::Criterion type = Sub_Bdd::Make_Criterion(mine);
        query.sql += " AND T1A " + type.sql();
        query.params.push_back(type.value);
    }
    if (!pays.empty() && pays != "*") {
        // PAYS may hold one code or a dashed list. "F" matches "F" and "-F-D-" but not "-FR-",
        // because the dashes delimit the code.
        query.sql += " AND (PAYS = ? OR PAYS Like ?)";
        query.params.push_back(pays);
        query.params.push_back("*-" + pays + "-*");
    }
    query.row = [](platform::Recordset &records, ErrorState &rowErr) {
        std::string first;
        std::string second;
        Build_TABI_Row(records, first, second, rowErr);
        return first + second;
    };
    // This template lies directly in the HTML folder, not in the folder of the current language.
    query.resultTemplate = sub_Declare.HtmlDir + "/res_TABI.htm";
    query.replacements = [](std::string &line) {
        // The result is written to the temporary folder, where relative picture addresses would no
        // longer lead to the icons.
        sub_Commun::Replace_In_Place("img src=\"IMAGES/icons/", "img src=\"" + Data_Folder_Url("Images/icons/"), line);
        sub_Commun::Replace_In_Place(kLigne2, "", line);
    };
    query.marker = kLigne1;
    Show_Result(query, err);
}
