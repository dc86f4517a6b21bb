/*
 * Turns attribute codes into labels and lays texts out as HTML table rows. A label takes two
 * lookups in the language database, the result of the first being part of the key of the second.
 * The row builders only join strings and insert their text as it stands, so it must be HTML
 * already, whereas Format_Code_Pairs escapes its entries itself. Cell rows are collected in a
 * PartRow, and Build_Part_Row wraps each cell in a table of its own.
 */
#include "sub_Page_rows.h"

#include "sub_Page_db.h"
#include "sub_Page_util.h"

#include "sub_Commun_text.h"
#include "sub_Declare.h"
#include "vbstring.h"

namespace sub_Page {

using namespace detail;

std::string Get_Attribute_Label(const std::string &SMOD, const std::string &code)
{
    const std::string table = lookupText(sub_Declare.DbLang, "T_SMOD", "AT", "SMOD=?", {SMOD});
    // The size tests keep substr from throwing on a short code. X, AB12, two blanks and a minus
    // sign give the key AB12 and the sign that puts SAUF in front.
    const std::string key = platform::trim(code.size() > 1 ? code.substr(1, 6) : std::string());
    const std::string sign = code.size() >= 8 ? code.substr(7, 1) : std::string();
    const std::string label =
        lookupText(sub_Declare.DbLang, "T_CONV", "LIB", "AT=? AND ATTR=?", {table, key});
    if (sign == "-")
        return sub_Declare.SAUF + " " + label;
    return label;
}

std::string Get_Attribute_Labels(const std::string &codes, const std::optional<std::string> &exclude)
{
    const std::string ex = exclude.value_or(std::string());
    std::string result;
    for (std::size_t i = 0; i < codes.size(); i += 8) {
        const std::string part = codes.substr(i, 8);
        if (!ex.empty() && ex.find(part) != std::string::npos)
            continue;
        // Position.SMOD decides which table the labels come from, so it must be set before the
        // call.
        const std::string label = Get_Attribute_Label(sub_Declare.Position.SMOD, part);
        if (!label.empty())
            result += label + ", ";
    }
    if (result.size() >= 2 && result.compare(result.size() - 2, 2, ", ") == 0)
        result.resize(result.size() - 2);
    return result;
}

std::string Format_Code_Pairs(const std::string &text, int16_t &count, uint8_t width)
{
    int16_t n = 0;
    std::string result;
    // With a width of 0 the loop below would not advance and never end.
    if (width == 0) {
        count = 0;
        return result;
    }
    bool second = false;
    for (std::size_t i = 0; i < text.size(); i += width) {
        const std::string entry = text.substr(i, width);
        if (!platform::isBlank(entry))
            ++n;
        // A blank entry is not counted but keeps its place in the pair. Three filled entries give
        // a line of two, a line of one and a count of 3.
        const std::string shown = escapeHtml(platform::trim(entry));
        if (second)
            result += " , " + shown + "<BR>" + kCrLf;
        else
            result += "        " + shown;
        second = !second;
    }
    // An odd number of entries leaves the last line open. Closing it here makes every non-empty
    // result end in a break and a line end, which callers can cut off.
    if (second)
        result += "<BR>" + kCrLf;
    count = n;
    return result;
}

std::string Build_Cell_Row(std::string_view alignment, std::string_view text)
{
    constexpr std::string_view head = "<tr>\r\n<td align=\"";
    constexpr std::string_view middle = "\"><small>";
    constexpr std::string_view tail = "</small></td>\r\n</tr>\r\n";
    const std::string_view a = alignment.empty() ? std::string_view("left") : alignment;
    std::string row;
    row.reserve(head.size() + a.size() + middle.size() + text.size() + tail.size());
    row.append(head).append(a).append(middle).append(text).append(tail);
    return row;
}

std::string Build_Obs_Row(const std::string &text)
{
    std::string row = "<tr><td colspan=\"4\"><small>%OBSPG%</small></font></td></tr>";
    sub_Commun::Replace_In_Place("%OBSPG%", text, row);
    return row;
}

std::string Build_Part_Row(const PartRow &cells)
{
    struct Layout {
        const std::string *text;
        const char *width;
        const char *align;
    };
    // The widths add up to 100%. The pointers refer to the caller's cells and are used only during
    // this call.
    const Layout layout[] = {
        {&cells.cell1, "5%", "center"},
        {&cells.cell2, "20%", "right"},
        {&cells.cell3, "5%", "center"},
        {&cells.cell4, "70%", "left"},
    };
    std::string row = "<tr>" + kCrLf;
    for (std::size_t k = 0; k < 4; ++k) {
        row += std::string("<td width=\"") + layout[k].width + "\" valign=\"top\" align=\"" + layout[k].align +
               "\">";
        row += "<table border=\"0\" width=\"100%\" cellspacing=\"0\" cellpadding=\"0\">";
        row += *layout[k].text + "</table>" + kCrLf;
        // The last cell is closed by the end of the row.
        row += k < 3 ? "</td>" + kCrLf : "</tr>" + kCrLf;
    }
    return row;
}

} // namespace sub_Page
