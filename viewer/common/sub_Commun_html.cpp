/*
 * Two independent encoders for text that goes into HTML pages. Encode_Html replaces accented
 * letters and signs through a table indexed by byte and leaves &, <, > and quotes alone, so tags
 * in the text survive. escapeHtml does the opposite: it replaces just those four characters. Where
 * a text needs both, escapeHtml must run first, or it would break the entities by escaping their
 * "&".
 */
#include "sub_Commun_html.h"

#include <array>
#include <utility>

namespace sub_Commun {

namespace {

// Replacement of each byte that has one; the others are null.
using EntityTable = std::array<const char *, 256>;

constexpr EntityTable makeTable()
{
    // All entries start null, which means the byte is kept as it is.
    EntityTable t{};
    // Letters U+00C0 to U+00FF (without the multiplication and division signs).
    constexpr const char *letters[64] = {
        "&Agrave;", "&Aacute;", "&Acirc;",  "&Atilde;", "&Auml;",   "&Aring;",  "&AElig;",  "&Ccedil;",
        "&Egrave;", "&Eacute;", "&Ecirc;",  "&Euml;",   "&Igrave;", "&Iacute;", "&Icirc;",  "&Iuml;",
        "&ETH;",    "&Ntilde;", "&Ograve;", "&Oacute;", "&Ocirc;",  "&Otilde;", "&Ouml;",   nullptr,
        "&Oslash;", "&Ugrave;", "&Uacute;", "&Ucirc;",  "&Uuml;",   "&Yacute;", "&THORN;",  "&szlig;",
        "&agrave;", "&aacute;", "&acirc;",  "&atilde;", "&auml;",   "&aring;",  "&aelig;",  "&ccedil;",
        "&egrave;", "&eacute;", "&ecirc;",  "&euml;",   "&igrave;", "&iacute;", "&icirc;",  "&iuml;",
        "&eth;",    "&ntilde;", "&ograve;", "&oacute;", "&ocirc;",  "&otilde;", "&ouml;",   nullptr,
        "&oslash;", "&ugrave;", "&uacute;", "&ucirc;",  "&uuml;",   "&yacute;", "&thorn;",  "&yuml;",
    };
    // 0xE9 is 0xC0 + 41, and letters[41] is "&eacute;". The null entries at 23 and 55 leave 0xD7
    // and 0xF7 unchanged.
    for (int i = 0; i < 64; ++i)
        t[0xC0 + i] = letters[i];
    t[0xA9] = "&copy;";
    t[0xAE] = "&reg;";
    // Signs written as decimal references.
    constexpr std::pair<unsigned char, const char *> numeric[] = {
        {0x7E, "&#126;"}, {0xA1, "&#161;"}, {0xA2, "&#162;"}, {0xA3, "&#163;"}, {0xA4, "&#164;"},
        {0xA5, "&#165;"}, {0xA6, "&#166;"}, {0xA7, "&#167;"}, {0xA8, "&#168;"}, {0xAA, "&#170;"},
        {0xAB, "&#171;"}, {0xAC, "&#172;"}, {0xAD, "&#173;"}, {0xAF, "&#175;"}, {0xB0, "&#176;"},
        {0xB1, "&#177;"}, {0xB2, "&#178;"}, {0xB3, "&#179;"}, {0xB4, "&#180;"}, {0xB5, "&#181;"},
        {0xB6, "&#182;"}, {0xB7, "&#183;"}, {0xB8, "&#184;"}, {0xBF, "&#191;"},
    };
    // For these bytes cp1252 and Unicode agree, so each reference is the byte's own value in
    // decimal: 0xA7 is 167.
    for (const auto &[code, reference] : numeric)
        t[code] = reference;
    return t;
}

constexpr EntityTable kEntities = makeTable();

} // namespace

void Encode_Html(std::string &text)
{
    std::size_t first = 0;
    // Text with nothing to replace returns without a copy. The cast matters where char is signed:
    // 0xE9 would otherwise index at -23.
    while (first < text.size() && !kEntities[static_cast<unsigned char>(text[first])])
        ++first;
    if (first == text.size())
        return;
    // The clean start is copied in one piece: "caf" is taken over, then 0xE9 adds "&eacute;".
    std::string out(text, 0, first);
    for (std::size_t i = first; i < text.size(); ++i) {
        const char *entity = kEntities[static_cast<unsigned char>(text[i])];
        if (entity)
            out += entity;
        else
            out += text[i];
    }
    text = std::move(out);
}

} // namespace sub_Commun

namespace orva {

// Each input character is looked at once, so an added "&" is not escaped again within a call. A
// second call would turn "&lt;" into "&amp;lt;".
std::string escapeHtml(const std::string &text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

} // namespace orva
