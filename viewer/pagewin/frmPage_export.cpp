/*
 * Turns the picking list held in sub_Declare into a printed page or into a text file in the
 * program folder. Both routes walk Picage from 0 to PicageLast and use the totals stored in each
 * line, so these must be up to date beforehand, as Read_Picage_Form leaves them. Printing fills a
 * template through Print_Written_Page and adds up the totals in fixed-point currency; the export
 * joins the fields with semicolons and appends to the file. The date texts and decimal separator
 * come from frmPageServices when set there, else from the defaults here.
 */
#include "frmPage.h"

#include "cp1252.h"
#include "failures.h"
#include "files.h"
#include "folders.h"
#include "sub_Commun_files.h"
#include "sub_Commun_text.h"
#include "sub_Declare.h"
#include "sub_Page_files.h"
#include "sub_Page_picage.h"
#include "sub_Commun_html.h"
#include "sub_Page_util.h"
#include "sub_Routines_main.h"
#include "ui.h"
#include "vbnum.h"
#include "vbstring.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iomanip>
#include <locale>
#include <sstream>
#include <stdexcept>

using orva::escapeHtml;

namespace {

const std::string kCrLf = "\r\n";

// A single as the fixed-point currency (value x 10 000), rounded half to even.
// A value beyond the currency's 64-bit range, or no number at all, is the
// currency type's overflow.
std::int64_t toCurrency(float value)
{
    // As a double this literal becomes 2^63, the first value that no longer fits, hence >= at the
    // top; -2^63 itself fits, hence < at the bottom. The test has to precede the cast, which is
    // undefined for a value out of range.
    constexpr double kLimit = 9223372036854775807.0;
    const double scaled = platform::roundHalfEven(static_cast<double>(value) * 10000.0);
    if (!std::isfinite(scaled) || scaled >= kLimit || scaled < -kLimit)
        throw std::overflow_error("Overflow");
    return static_cast<std::int64_t>(scaled);
}

// The currency value's standard text: "47.5", "0".
std::string currencyText(orva::CurrencySum value)
{
    const bool negative = value < 0;
    // Negating the unsigned value gives a magnitude even for the most negative total, which has no
    // positive counterpart in the signed type.
    unsigned __int128 magnitude = negative ? -static_cast<unsigned __int128>(value) : static_cast<unsigned __int128>(value);
    // The padding keeps the decimals in their places: 10500 leaves 500, written "0500" and trimmed
    // to "05", giving "1.05" and not "1.5".
    std::string decimals = platform::formatZeroPadded(static_cast<std::int64_t>(magnitude % 10000), 4);
    magnitude /= 10000;
    std::string text;
    // The loop runs at least once, so a zero total still gets its "0".
    do {
        text.insert(text.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
        magnitude /= 10;
    } while (magnitude != 0);
    while (!decimals.empty() && decimals.back() == '0')
        decimals.pop_back();
    if (!decimals.empty())
        text += "." + decimals;
    return negative ? "-" + text : text;
}

bool isDeviceName(const std::string &name)
{
    // Windows takes a device name with an extension for the device too, so just the part before
    // the first dot counts: "con.old" matches CON.
    const std::string base = platform::ucase(name.substr(0, name.find('.')));
    if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL")
        return true;
    return base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) &&
           base[3] >= '1' && base[3] <= '9';
}

std::tm localNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return tm;
}

std::locale userLocale()
{
    // The constructor throws when the environment names a locale that is not installed; the
    // classic locale then serves.
    try {
        return std::locale("");
    } catch (const std::exception &e) {
        platform::Log_Swallowed(e.what());
        return std::locale::classic();
    }
}

} // namespace

namespace orva {

std::string Default_General_Date()
{
    const std::tm tm = localNow();
    std::ostringstream out;
    out.imbue(userLocale());
    out << std::put_time(&tm, "%x %X");
    return out.str();
}

std::string Default_Date_Stamp()
{
    const std::tm tm = localNow();
    char text[16];
    std::strftime(text, sizeof text, "%Y%m%d", &tm);
    return text;
}

char Default_Decimal_Separator()
{
    return std::use_facet<std::numpunct<char>>(userLocale()).decimal_point();
}

std::string Safe_File_Name(const std::string &name)
{
    std::string safe = name;
    for (char &ch : safe) {
        // Unsigned, so that accented characters above 127 do not count as control characters.
        const auto u = static_cast<unsigned char>(ch);
        if (u < 32 || std::strchr("\\/:*?\"<>|", ch))
            ch = '_';
    }
    return isDeviceName(safe) ? "_" + safe : safe;
}

std::string Export_Number(double value, bool single, char separator)
{
    const double magnitude = std::fabs(value);
    // A single is converted as a float; widened to double, 0.1 would bring along the digits of its
    // binary rounding.
    std::string digits = single ? platform::cStr(static_cast<float>(magnitude)) : platform::cStr(magnitude);
    for (char &ch : digits)
        if (ch == '.')
            ch = separator;
    // With a comma as separator, 47.5 becomes " 47,5 " and -3 becomes "-3 ".
    return (value < 0 ? "-" : " ") + digits + " ";
}

std::string Export_Line(const PicageLine &line, char separator)
{
    return Export_Number(line.LineNo, false, separator) + ";" + line.NUMPR + ";" +
           Export_Number(line.Qty, false, separator) + ";" + line.DESPR + ";" +
           Export_Number(line.PX_HT, true, separator) + ";" + Export_Number(line.PX_TTC, true, separator) + ";" +
           Export_Number(line.TotalHT, true, separator) + ";" + Export_Number(line.TotalTTC, true, separator);
}

std::string Print_Rows(bool WithPrices, CurrencySum &totalHT, CurrencySum &totalTTC)
{
    const auto &d = sub_Declare;
    const auto price = [](float value) { return sub_Page::Format_Price(platform::cStr(value)); };
    std::string rows;
    totalHT = 0;
    totalTTC = 0;
    // An empty list has PicageLast at -1, so it gives no rows and zero totals.
    for (int i = 0; i <= d.PicageLast; ++i) {
        const PicageLine &line = d.Picage[static_cast<std::size_t>(i)];
        rows += "<tr>" + kCrLf;
        rows += "   <td>" + escapeHtml(line.NUMPR) + "</td>" + kCrLf;
        rows += "   <td>" + escapeHtml(line.DESPR) + "</td>" + kCrLf;
        rows += "   <td  align=\"center\">" + std::to_string(line.Qty) + "</td>" + kCrLf;
        if (WithPrices) {
            rows += "   <td  align=\"right\">" + price(line.PX_HT) + "</td>" + kCrLf;
            rows += "   <td  align=\"right\">" + price(line.TotalHT) + "</td>" + kCrLf;
            rows += "   <td  align=\"right\">" + price(line.TotalTTC) + "</td>" + kCrLf;
        }
        rows += "   <td>&nbsp;</td>" + kCrLf;
        rows += "   <td>&nbsp;</td>" + kCrLf;
        rows += "</tr>";
        // Added up whether or not prices are printed. A total beyond the currency range throws
        // here and ends the page.
        totalHT += toCurrency(line.TotalHT);
        totalTTC += toCurrency(line.TotalTTC);
    }
    return rows;
}

} // namespace orva

void frmPage::Print_Picage(bool WithPrices)
{
    auto &d = sub_Declare;
    const bool printed = Print_Written_Page([&] {
        orva::CurrencySum totalHT = 0;
        orva::CurrencySum totalTTC = 0;
        // Has to run before the two totals are formatted, since it fills them in.
        const std::string rows = orva::Print_Rows(WithPrices, totalHT, totalTTC);
        const std::string textHT = sub_Page::Format_Price(currencyText(totalHT));
        const std::string textTTC = sub_Page::Format_Price(currencyText(totalTTC));
        sub_Commun::Copy_File(d.HtmlDir + "/pic_logo.jpg", d.TempDir + "/pic_logo.jpg");
        d.LastPage = d.TempDir + "/tmpORVA.HTM";
        const std::vector<std::string> lines = Print_Template(
            d.HtmlDir + "/" + d.Position.Language + (WithPrices ? "/PicageOut.HTM" : "/PicageOutNP.HTM"));
        sub_Page::PageFile page(d.LastPage);
        const std::pair<const char *, std::string> fills[] = {
            {"%NOM%", escapeHtml(d.Nom)},      {"%ADRESSE%", escapeHtml(d.Adresse)},
            {"%COMMANDE%", escapeHtml(d.Cmd)}, {"%MONNAIE%", escapeHtml(d.Monnaie)},
            {"%RESULT%", rows},                {"%TOTALHT%", textHT},
            {"%TOTALTTC%", textTTC}};
        // Each line is a copy because the placeholders are replaced in place.
        for (std::string line : lines) {
            for (const auto &[placeholder, value] : fills)
                sub_Commun::Replace_In_Place(placeholder, value, line);
            page.writeLine(line);
        }
        page.commit();
    });
    // Show_Page clears the print failure from the shortcut panel, so it runs just after a
    // successful print; otherwise the user would not see the reason.
    if (printed)
        Show_Page();
}

void frmPage::Export_Picage()
{
    auto &d = sub_Declare;
    // Without a customer name the date names the file, so unnamed exports of one day gather in the
    // same file.
    const std::string name =
        (d.Nom.empty() ? (s.dateStamp ? s.dateStamp() : orva::Default_Date_Stamp()) : orva::Safe_File_Name(d.Nom)) +
        ".TXT";
    const char separator = s.decimalSeparator ? s.decimalSeparator : orva::Default_Decimal_Separator();
    const std::filesystem::path file = platform::resolveForWrite(platform::programDir() / platform::pathFromText(name));
    std::string block = (s.generalDate ? s.generalDate() : orva::Default_General_Date()) + kCrLf;
    for (const std::string *text : {&d.Nom, &d.Adresse, &d.Cmd, &d.Monnaie})
        block += *text + kCrLf;
    block += "----------" + kCrLf;
    for (int i = 0; i <= d.PicageLast; ++i)
        block += orva::Export_Line(d.Picage[static_cast<std::size_t>(i)], separator) + kCrLf;
    block += "------------------------------" + kCrLf;

    // Append mode adds each export after the earlier ones; binary mode leaves the CR LF pairs as
    // they were built.
    std::ofstream out(file, std::ios::binary | std::ios::app);
    if (out)
        out.write(block.data(), static_cast<std::streamsize>(block.size()));
    // Closing writes out what is still buffered, so a full disk may show up just here. The check
    // below then covers opening, writing and closing together.
    if (out)
        out.close();
    if (!out) {
        // Taken first, before the calls that build the message can change errno.
        const std::string reason = std::strerror(errno);
        platform::messageBox().show(platform::utf8ToCp1252(reason) + " : " + platform::textFromPath(file),
                                    platform::MessageButtons::Ok, platform::MessageIcon::Critical,
                                    sub_Routines::App_Title());
    }
}
