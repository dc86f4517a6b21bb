/*
 * Runs the picking list shown in WebBrowser1, whose links carry commands instead of real
 * addresses. WebBrowser1_BeforeNavigate2 cancels such a link and posts the work, which edits the
 * lines in sub_Declare, reads the form back, or prints or exports the list. Show_Picage builds the
 * page from a template and Picage_Rows; Read_Picage_Form reads it back by the same form and field
 * names, so the two must stay in step. The form has to be read before another page replaces it.
 * The customer fields travel through the INFOPICA section of the settings between displays.
 */
#include "frmPage.h"

#include "failures.h"

#include "sub_Commun_files.h"
#include "sub_Commun_html.h"
#include "sub_Commun_ini.h"
#include "sub_Commun_text.h"
#include "sub_Declare.h"
#include "sub_Page_files.h"
#include "sub_Page_picage.h"
#include "sub_Page_util.h"
#include "sub_Routines_texts.h"
#include "sub_Web.h"
#include "vbnum.h"
#include "vbstring.h"

#include <cmath>
#include <limits>

using platform::Ignore;
using orva::escapeHtml;

namespace {

const std::string kCrLf = "\r\n";

bool contains(const std::string &text, const char *piece)
{
    return text.find(piece) != std::string::npos;
}

// A price or total as the page shows it: the single's text with two decimals.
std::string priceText(float value)
{
    return sub_Page::Format_Price(platform::cStr(value));
}

// Shared by the page builder and the form reader so that both reach the same totals: 3 pieces at
// 12.5 give 37.5.
void computeTotals(orva::PicageLine &line)
{
    line.TotalHT = static_cast<float>(line.Qty) * line.PX_HT;
    line.TotalTTC = static_cast<float>(line.Qty) * line.PX_TTC;
}

// A quantity typed into the page: the number it begins with, halves rounded
// away from zero; nullopt when it does not fit.
std::optional<int16_t> quantityOf(const std::string &text)
{
    // "2.5" gives 3 here, while a "KILL:" index is rounded half to even.
    const double q = std::round(platform::val(text));
    // Written as a negated range test so that a value that is not a number fails it too. 40000 is
    // beyond 32767 and gives nullopt, upon which Read_Picage_Form keeps the old quantity.
    if (!(q >= std::numeric_limits<int16_t>::min() && q <= std::numeric_limits<int16_t>::max()))
        return std::nullopt;
    return static_cast<int16_t>(q);
}

// The settings file takes one line per value.
std::string oneLine(std::string text)
{
    for (char &ch : text)
        if (ch == '\r' || ch == '\n')
            ch = ' ';
    return text;
}

// Copied beside the temporary page because its markup names pictures without a folder, as the rows
// do with pic_Trash1.gif.
const char *const kPicagePictures[] = {"trame.gif",   "pic_Trash1.gif", "pic_Cancel.gif", "pic_Save.gif",
                                       "pic_Print.gif", "pic_New.gif",  "pic_2text.gif"};

} // namespace

namespace orva {

int Kill_Index(const std::string &URL)
{
    // Upper case serves the search alone; the number is cut from the URL itself at the same
    // position, so "kill:3" gives 3.
    const std::string upper = platform::ucase(URL);
    const auto at = upper.find("KILL:");
    if (at == std::string::npos)
        return 0;
    const auto index = platform::cLng(platform::val(URL.substr(at + 5)));
    // A number that does not fit becomes -1, which Remove_Picage_Line turns away, so no line is
    // removed by mistake.
    return index.value_or(-1);
}

std::string Picage_Rows()
{
    auto &d = sub_Declare;
    std::string rows;
    for (int i = 0; i <= d.PicageLast; ++i) {
        PicageLine &line = d.Picage[static_cast<std::size_t>(i)];
        // Building the rows also refreshes the totals stored in the list, not just those on the
        // page.
        computeTotals(line);
        // Form names count from 1 and the KILL link from 0: the first line is form1 with KILL:0.
        const std::string n = std::to_string(i + 1);
        // The field that follows this quantity: with two lines, form1 leads to form2.c0 and form2
        // leads on to the customer field frmInfos.T1.
        const std::string next = i < d.PicageLast ? "form" + std::to_string(i + 2) + ".c0" : "frmInfos.T1";
        // One form per line lets the field names repeat. Read_Picage_Form looks up c0, p0 and p1
        // by these names, so a renamed field would silently keep its stored value.
        const std::string lines[] = {
            "<form name=\"form" + n + "\">",
            "<table border=\"0\" width=\"100%\">",
            "<tr>",
            "<td valign=\"top\" align=\"center\" width=\"20\"><a href=\"KILL:" + std::to_string(i) +
                "\"><img src=\"pic_Trash1.gif\" border=\"0\"></a></td>",
            "<td valign=\"top\" align=\"left\" width=\"27\"><font size=\"-1\">" + escapeHtml(line.NUMPR) +
                "</font></td>",
            "<td valign=\"top\" align=\"left\" width=\"77\"><font size=\"-1\">" + escapeHtml(line.DESPR) +
                "</font></td>",
            "<td valign=\"middle\" align=\"center\" width=\"47\"><input type=\"text\" onFocus=\"nextfield ='" + next +
                "';this.select();\" name=\"c0\" size=\"4\" maxlength=\"2\" value=" +
                platform::formatZeroPadded(line.Qty, 2) + " OnChange=\"Compute(form" + n + ");\"></td>",
            "<td valign=\"middle\" align=\"center\" width=\"56\"><input type=\"text\" readonly name=\"p0\" size=\"6\" "
            "value=\"" + priceText(line.PX_HT) + "\"></td>",
            "<td valign=\"middle\" align=\"center\" width=\"57\"><input type=\"text\" readonly name=\"p1\" size=\"6\" "
            "value=\"" + priceText(line.PX_TTC) + "\"></td>",
            "<td valign=\"middle\" align=\"center\" width=\"56\"><input type=\"text\" readonly OnChange=\"Total();\" "
            "name=\"t0\" size=\"6\" value=\"" + priceText(line.TotalHT) + "\"></td>",
            "<td valign=\"middle\" align=\"center\" width=\"56\"><input type=\"text\" readonly OnChange=\"Total();\" "
            "name=\"t1\" size=\"6\" value=\"" + priceText(line.TotalTTC) + "\"></td>",
            "</tr>",
            "</table>",
            "</form>",
        };
        for (const std::string &text : lines)
            rows += text + kCrLf;
    }
    return rows;
}

} // namespace orva

void frmPage::WebBrowser1_BeforeNavigate2(platform::BeforeNavigate &event)
{
    const std::string U = platform::ucase(event.url);
    auto &browser = c.WebBrowser1;
    // The commands load other pages: they run once the browser's own event is
    // over.
    if (contains(U, "NAVIGATION:")) {
        // Cancelled at once, since the browser cannot load a command as a page.
        event.cancel = true;
        if (contains(U, "NAVIGATION:PIC_CANCEL")) {
            browser.post([this] { Show_Page(); });
        } else if (contains(U, "NAVIGATION:PIC_SAVE")) {
            // The form is read first because Show_Page replaces it with the part list.
            browser.post([this] {
                Read_Picage_Form();
                Show_Page();
            });
        } else if (U == "NAVIGATION:PIC_PRINT_NP" || U == "NAVIGATION:PIC_PRINT_P") {
            // Worked out now and captured by value, as U is gone by the time the posted command
            // runs.
            const bool withPrices = U == "NAVIGATION:PIC_PRINT_P";
            browser.post([this, withPrices] {
                Read_Picage_Form();
                Print_Picage(withPrices);
            });
        } else if (contains(U, "NAVIGATION:PIC_NEW")) {
            // Empties the lines but keeps the customer fields, which Show_Picage loads again from
            // the settings.
            browser.post([this] {
                Clear_Picage();
                Show_Picage();
            });
        } else if (contains(U, "NAVIGATION:PIC_EXP")) {
            browser.post([this] {
                Read_Picage_Form();
                Export_Picage();
                Show_Page();
            });
        } else {
            // Any other navigation link names a part to add. It is parsed from event.url, not from
            // U, so that the part number keeps its case; failures are swallowed and the page on
            // show stays.
            std::string keyword;
            std::string NUMPR;
            Ignore([&] { NUMPR = sub_Web::Parse_Navigation_Url(event.url, keyword); });
            sub_Commun::Replace_In_Place("%20", " ", NUMPR);
            Ignore([&] { sub_Page::Add_Picage_Line(NUMPR); });
        }
    } else if (contains(U, "KILL:")) {
        event.cancel = true;
        // The line is removed during the event, while its URL is at hand; just the new display
        // waits.
        Remove_Picage_Line(orva::Kill_Index(event.url));
        browser.post([this] { Show_Picage(); });
    }
    sub_Declare.LastErrNumber = 0;
    sub_Declare.LastErrText.clear();
}

void frmPage::Remove_Picage_Line(int index)
{
    auto &d = sub_Declare;
    // On an empty list PicageLast is -1, so this refuses every index.
    if (index < 0 || index > d.PicageLast)
        return;
    for (int i = index; i < d.PicageLast; ++i)
        d.Picage[static_cast<std::size_t>(i)] = d.Picage[static_cast<std::size_t>(i + 1)];
    d.Picage[static_cast<std::size_t>(d.PicageLast)] = {};
    d.PicageLast = static_cast<int16_t>(d.PicageLast - 1);
}

void frmPage::Clear_Picage()
{
    auto &d = sub_Declare;
    for (int i = 0; i <= d.PicageLast; ++i)
        d.Picage[static_cast<std::size_t>(i)] = {};
    // -1 marks the empty list; the loops over Picage then do not run.
    d.PicageLast = -1;
}

// Overwrites the fields in memory, so edits from the form must have gone through Save_Infopica
// first.
void frmPage::Load_Infopica()
{
    auto &d = sub_Declare;
    d.Nom = sub_Commun::Read_Ini("INFOPICA", "Nom");
    d.Adresse = sub_Commun::Read_Ini("INFOPICA", "Adresse");
    d.Cmd = sub_Commun::Read_Ini("INFOPICA", "Cmd");
    d.Monnaie = sub_Commun::Read_Ini("INFOPICA", "Monnaie");
}

void frmPage::Save_Infopica()
{
    auto &d = sub_Declare;
    // The line breaks are taken out of the written copy; the field in memory keeps them until the
    // next load.
    sub_Commun::Write_Ini("INFOPICA", "Nom", oneLine(d.Nom));
    sub_Commun::Write_Ini("INFOPICA", "Adresse", oneLine(d.Adresse));
    sub_Commun::Write_Ini("INFOPICA", "Cmd", oneLine(d.Cmd));
    sub_Commun::Write_Ini("INFOPICA", "Monnaie", oneLine(d.Monnaie));
}

void frmPage::Load_Picage_Labels()
{
    auto &d = sub_Declare;
    std::string *captions[] = {&d.PIC1, &d.PIC2, &d.PIC3, &d.PIC4, &d.PIC5};
    // Text n goes into captions[n - 1], so the bound and the array must grow together.
    for (int16_t n = 1; n <= 5; ++n)
        *captions[n - 1] = sub_Routines::Get_Tooltip(d.Position.Language, "PI", "C", n);
}

void frmPage::Show_Picage()
{
    auto &d = sub_Declare;
    Clear_Print_Failure();
    try {
        Load_Picage_Labels();
        const std::string images = d.HtmlDir + "/Images/";
        // This copy decides whether the page is built: a failure abandons the display. The results
        // of the other picture copies are not checked.
        if (sub_Commun::Copy_File(images + "vardelin.gif", d.TempDir + "/vardelin.gif") != 0)
            throw std::runtime_error(d.LastErrText);
        for (const char *picture : kPicagePictures)
            sub_Commun::Copy_File(images + picture, d.TempDir + "/" + picture);
        const std::string rows = orva::Picage_Rows();
        const std::string path = d.TempDir + "/tmpPic.HTM";
        const std::vector<std::string> lines =
            sub_Page::readTextLines(d.HtmlDir + "/" + d.Position.Language + "/Picage.HTM");
        sub_Page::PageFile page(path);
        // Must come before the fills, which take copies of these fields.
        Load_Infopica();
        const std::pair<const char *, std::string> fills[] = {
            {"%NOM%", escapeHtml(d.Nom)},      {"%ADRESSE%", escapeHtml(d.Adresse)},
            {"%COMMANDE%", escapeHtml(d.Cmd)}, {"%MONNAIE%", escapeHtml(d.Monnaie)},
            {"%PIC1%", escapeHtml(d.PIC1)},    {"%PIC2%", escapeHtml(d.PIC2)},
            {"%PIC3%", escapeHtml(d.PIC3)},    {"%PIC4%", escapeHtml(d.PIC4)},
            {"%PIC5%", escapeHtml(d.PIC5)}};
        for (std::string line : lines) {
            sub_Commun::Replace_In_Place("%RESULT%", rows, line);
            for (const auto &[placeholder, value] : fills)
                sub_Commun::Replace_In_Place(placeholder, value, line);
            // Runs after the replacements so that the inserted texts are encoded as well.
            sub_Commun::Encode_Html(line);
            page.writeLine(line);
        }
        page.commit();
        // Set once the page is committed, so a failure before this point leaves LastPage and the
        // browser as they were.
        d.LastPage = path;
        c.WebBrowser1.navigate("file://" + path);
    } catch (const std::exception &e) {
        platform::Log_Swallowed(e.what());
    }
    d.LastErrNumber = 0;
    d.LastErrText.clear();
}

void frmPage::Read_Picage_Form()
{
    auto &d = sub_Declare;
    auto &browser = c.WebBrowser1;
    for (int i = 0; i <= d.PicageLast; ++i) {
        orva::PicageLine &line = d.Picage[static_cast<std::size_t>(i)];
        const std::string form = "form" + std::to_string(i + 1) + ".";
        // A field the page does not have leaves the stored value alone, here and for the prices
        // and customer fields below.
        if (const auto q = browser.elementValue(form + "c0"))
            line.Qty = quantityOf(*q).value_or(line.Qty);
        if (const auto p = browser.elementValue(form + "p0"))
            line.PX_HT = static_cast<float>(platform::val(*p));
        if (const auto p = browser.elementValue(form + "p1"))
            line.PX_TTC = static_cast<float>(platform::val(*p));
        // Totals are computed again from quantity and prices instead of being read from t0 and t1.
        computeTotals(line);
    }
    const std::pair<const char *, std::string *> fields[] = {
        {"frmInfos.T1", &d.Nom}, {"frmInfos.T2", &d.Adresse}, {"frmInfos.T3", &d.Cmd}, {"frmPrix.Monnaie", &d.Monnaie}};
    for (const auto &[id, text] : fields)
        if (const auto value = browser.elementValue(id))
            *text = *value;
    // Saved at once because the next Show_Picage reloads these fields from the settings and would
    // otherwise bring back the old ones.
    Save_Infopica();
}
