#include "frmSearch.h"

#include "frmSearch_p.h"

#include "Sub_Bdd.h"
#include "sub_Commun_text.h"
#include "sub_Commun_html.h"
#include "vbstring.h"

using platform::Ignore;

using namespace orva::search;
using orva::escapeHtml;

std::string frmSearch::Copy_Form(const std::string &templatePath,
                                 const std::vector<std::pair<std::string, std::string>> &placeholders,
                                 ErrorState &err)
{
    auto &d = sub_Declare;
    d.LastPage = d.TempDir + "/tmpORVA.HTM";
    // Pairs are applied in order, so text inserted by one pair is still subject to the pairs after
    // it. An error state already set on entry ends the page after its first line.
    Write_Page(templatePath, d.LastPage, err, [&](std::string &line) {
        for (const auto &[find, replacement] : placeholders)
            sub_Commun::Replace_In_Place(find, replacement, line);
    });
    err.clear();
    return d.LastPage;
}

std::string frmSearch::Prepare_Rech(const std::string &templatePath)
{
    ErrorState err;
    return Copy_Form(templatePath, {{"%TITRE%", escapeHtml(PageTitle)}}, err);
}

std::string frmSearch::Prepare_Rech_BoiteV(const std::string &templatePath)
{
    ErrorState err;
    std::string models;
    std::string last;
    std::unique_ptr<platform::Recordset> records;
    err.step([&] { records = Open_Snapshot(sub_Declare.DbAll, "SELECT * FROM T_MOD"); });
    Read_Records(records.get(), err, [&] {
        const std::string value = sub_Commun::Get_First_Word(sub_Commun::Empty_If_Null(records->field("CODMOD")));
        const std::string label = sub_Commun::Get_First_Word(sub_Commun::Empty_If_Null(records->field("LIB")));
        if (value != last) {
            models += Option(escapeHtml(value), escapeHtml(label));
            last = value;
        }
    });
    if (records)
        Ignore([&] { records->close(); });
    const std::string path = Data_Folder_Url("Images/Boite/");
    return Copy_Form(templatePath, {{"%TITRE%", escapeHtml(PageTitle)}, {"%PATH%", path}, {"%MODEL%", models}},
                     err);
}

std::string frmSearch::Prepare_Rech_TABI(const std::string &templatePath)
{
    auto &d = sub_Declare;
    Process_Events();
    ErrorState err;
    std::string smods;
    std::unique_ptr<platform::Recordset> records;
    err.step([&] {
        records = Open_Snapshot(d.DbLang, "SELECT DISTINCT SMOD,VEHICULE FROM T_TABI ORDER BY VEHICULE");
    });
    Read_Records(records.get(), err, [&] {
        const std::string s = sub_Commun::Empty_If_Null(records->field("SMOD"));
        // Pads or cuts the code to four characters so that the names line up: "AB" becomes "AB",
        // two blanks and " - ". The blanks become non-breaking before the name is added, so the
        // name keeps its ordinary ones.
        std::string label = escapeHtml((s + "    ").substr(0, 4)) + " - ";
        sub_Commun::Replace_In_Place(" ", "&nbsp;", label);
        const platform::Criterion prefix = Sub_Bdd::Make_Criterion(s + "*");
        const std::string name = sub_Commun::Empty_If_Null(
            Sub_Bdd::Aff_Field(d.DbLang, "T_SMOD", "LIB", "SMOD " + prefix.sql(), {prefix.value}));
        label += escapeHtml(!name.empty() ? name : sub_Commun::Empty_If_Null(records->field("VEHICULE")));
        smods += Option(escapeHtml(s), label);
    });
    if (records)
        Ignore([&] { records->close(); });
    // A failure in the first list must not stop the second; the options gathered so far are kept.
    err.clear();

    std::string countries = Option("*", "*");
    for (int i = 0; i <= PaysCount; ++i)
        PaysCodes[std::size_t(i)].clear();
    PaysCount = 0;
    err.step([&] { records = Open_Snapshot(d.DbLang, "SELECT DISTINCT PAYS FROM T_TABI"); });
    Read_Records(records.get(), err, [&] {
        std::string v = sub_Commun::Empty_If_Null(records->field(0));
        // Brings a single code to the dashed form of a list: "F" becomes "-F-", while "-F-D-"
        // stays as it is.
        if (v.rfind('-', 0) != 0)
            v = "-" + platform::trim(v) + "-";
        Add_Pays_Codes(v);
    });
    for (int i = 0; i < PaysCount; ++i)
        countries += Option(escapeHtml(PaysCodes[std::size_t(i)]), escapeHtml(PaysCodes[std::size_t(i)]));
    if (records)
        Ignore([&] { records->close(); });
    return Copy_Form(templatePath, {{"%TITRE%", escapeHtml(PageTitle)}, {"%SMOD%", smods}, {"%PAYS%", countries}},
                     err);
}

void frmSearch::Add_Pays_Codes(const std::string &v)
{
    try {
        sub_Commun::Split_Tokens(v, "-");
    } catch (const std::exception &e) {
        platform::Log_Swallowed(e.what());
        return;
    }
    for (int i = 0; i < sub_Commun::TokenCount; ++i) {
        const std::string &piece = sub_Commun::Tokens[std::size_t(i)];
        if (piece.empty())
            continue;
        bool known = false;
        for (int k = 0; k < PaysCount && !known; ++k)
            known = PaysCodes[std::size_t(k)] == piece;
        if (known)
            continue;
        if (PaysCount == 255)
            return;
        PaysCodes[PaysCount] = piece;
        ++PaysCount;
    }
}
