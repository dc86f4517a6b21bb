/*
 * Turns raw validity codes into display text and joins a from side and a to side. The first
 * character decides between the ENLI and the ordinary formatter, and both range routines share one
 * joiner that differs only in adding the words. Those words, DEBUT and FIN, come from sub_Declare
 * and must be loaded beforehand. Callers can test their own variables afterwards, because a side
 * without display text is emptied.
 */
#include "sub_Routines_validity.h"

#include "sub_Commun_text.h"
#include "sub_Declare.h"
#include "vbnum.h"
#include "vbstring.h"

#include <string_view>

namespace sub_Routines {

namespace {

constexpr std::int16_t kHalf = 21;


bool isEnli(const std::string &value)
{
    return !value.empty() && (value[0] == 'E' || value[0] == 'D');
}

std::string fit(const std::string &text)
{
    return sub_Commun::Pad_Right(text, kHalf);
}

// The display text of one side: an ENLI code's at 21 characters, an ordinary
// code's as it comes.
std::string sideText(const std::string &value)
{
    // The fitted text keeps its trailing blanks, so an ENLI "to" side ends a range at full width,
    // while an ordinary one ends at its last character.
    if (isEnli(value)) {
        const std::string shown = Format_Enli_Code(value);
        return shown.empty() ? shown : fit(shown);
    }
    return Format_Val_Code(value);
}

std::string formatRange(std::string &from, std::string &to, bool withWords)
{
    const std::string fromText = sideText(from);
    std::string fromPart;
    if (fromText.empty())
        from.clear();
    else
        fromPart = withWords ? sub_Declare.DEBUT + " " + fit(fromText) : fit(fromText);

    const std::string toText = sideText(to);
    std::string toPart;
    if (toText.empty())
        to.clear();
    else
        toPart = withWords ? sub_Declare.FIN + " " + toText : toText;

    // With a "from" side alone the result still ends in the separating blank; with a "to" side
    // alone nothing precedes it.
    return fromPart.empty() ? toPart : fromPart + " " + toPart;
}

} // namespace

std::string Format_Val_Code(const std::string &code)
{
    // The padding lets the cuts below work on short codes, since substr throws when its start lies
    // past the end. The number wins over the modification, and that over the date: "20240131" +
    // "O" + "00012345" shows "O 12345".
    std::string full = code.size() < 21 ? code + std::string(21 - code.size(), ' ') : code;
    const std::string date = full.substr(0, 8);
    const std::string letter = full.substr(8, 1);
    const std::string number = full.substr(9, 8);
    const std::string modification = full.substr(17, 4);
    std::string shown;
    if (!platform::trim(number).empty())
        shown = letter + " " + (letter == "O" ? number.substr(3) : number);
    else if (!platform::trim(modification).empty())
        shown = "MOD " + modification;
    else if (platform::val(date) > 0)
        shown = date.substr(6, 2) + "/" + date.substr(4, 2) + "/" + date.substr(0, 4);
    return platform::trim(shown);
}

std::string Format_Enli_Code(const std::string &code)
{
    if (code.empty())
        return {};
    if (code[0] == 'D')
        return code.substr(0, 10);
    if (code[0] == 'E')
        return code;
    return {};
}

std::string Pair_Enli_Codes(std::string &from, std::string &to)
{
    const std::string fa = Format_Enli_Code(from);
    const std::string fb = Format_Enli_Code(to);
    if (fa.empty())
        from.clear();
    if (fb.empty())
        to.clear();
    // An absent side becomes 21 blanks, so the second text starts at the same column either way.
    return fit(fa) + fit(fb);
}

std::string Pair_Val_Codes(std::string &from, std::string &to)
{
    if (Format_Val_Code(from).empty())
        from.clear();
    if (Format_Val_Code(to).empty())
        to.clear();
    return fit(from) + fit(to);
}

std::string Format_Validity_Range(std::string &from, std::string &to)
{
    return formatRange(from, to, true);
}

std::string Format_Validity_Columns(std::string &from, std::string &to)
{
    return formatRange(from, to, false);
}

std::string Join_Nonblank(const std::string &a, const std::string &b, const std::string &c)
{
    // Only b and c are tested for blanks: a blank a with "x" for b gives " x", leading blank
    // included.
    std::string out = platform::trim(a);
    for (const std::string *part : {&b, &c}) {
        const std::string t = platform::trim(*part);
        if (!t.empty())
            out += " " + t;
    }
    return out;
}

} // namespace sub_Routines
