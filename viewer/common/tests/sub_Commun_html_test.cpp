/*
 * Covers two different text conversions for HTML. Encode_Html replaces single-byte characters by
 * entities and leaves markup alone, and it is checked against a full table in both directions:
 * listed bytes change, other non-zero bytes do not. escapeHtml does the reverse job, turning
 * markup characters into references and leaving accented letters as they are. Text that needs both
 * must be escaped first, because escaping afterwards would turn "&egrave;" into "&amp;egrave;".
 */
#include "sub_Commun_html.h"
#include "named_rows.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

struct EntityRow {
    // Unsigned, so that codes above 0x7F stay positive when used as map keys and compared with the
    // loop counter; a plain char may be negative there.
    unsigned char code;
    const char *entity;
};

// Every character that has a replacement, with its replacement.
const EntityRow kRows[] = {
    {0xC0, "&Agrave;"},
    {0xC1, "&Aacute;"},
    {0xC2, "&Acirc;"},
    {0xC3, "&Atilde;"},
    {0xC4, "&Auml;"},
    {0xC5, "&Aring;"},
    {0xC6, "&AElig;"},
    {0xC7, "&Ccedil;"},
    {0xC8, "&Egrave;"},
    {0xC9, "&Eacute;"},
    {0xCA, "&Ecirc;"},
    {0xCB, "&Euml;"},
    {0xCC, "&Igrave;"},
    {0xCD, "&Iacute;"},
    {0xCE, "&Icirc;"},
    {0xCF, "&Iuml;"},
    {0xD0, "&ETH;"},
    {0xD1, "&Ntilde;"},
    {0xD2, "&Ograve;"},
    {0xD3, "&Oacute;"},
    {0xD4, "&Ocirc;"},
    {0xD5, "&Otilde;"},
    {0xD6, "&Ouml;"},
    {0xD8, "&Oslash;"},
    {0xD9, "&Ugrave;"},
    {0xDA, "&Uacute;"},
    {0xDB, "&Ucirc;"},
    {0xDC, "&Uuml;"},
    {0xDD, "&Yacute;"},
    {0xDE, "&THORN;"},
    {0xDF, "&szlig;"},
    {0xE0, "&agrave;"},
    {0xE1, "&aacute;"},
    {0xE2, "&acirc;"},
    {0xE3, "&atilde;"},
    {0xE4, "&auml;"},
    {0xE5, "&aring;"},
    {0xE6, "&aelig;"},
    {0xE7, "&ccedil;"},
    {0xE8, "&egrave;"},
    {0xE9, "&eacute;"},
    {0xEA, "&ecirc;"},
    {0xEB, "&euml;"},
    {0xEC, "&igrave;"},
    {0xED, "&iacute;"},
    {0xEE, "&icirc;"},
    {0xEF, "&iuml;"},
    {0xF0, "&eth;"},
    {0xF1, "&ntilde;"},
    {0xF2, "&ograve;"},
    {0xF3, "&oacute;"},
    {0xF4, "&ocirc;"},
    {0xF5, "&otilde;"},
    {0xF6, "&ouml;"},
    {0xF8, "&oslash;"},
    {0xF9, "&ugrave;"},
    {0xFA, "&uacute;"},
    {0xFB, "&ucirc;"},
    {0xFC, "&uuml;"},
    {0xFD, "&yacute;"},
    {0xFE, "&thorn;"},
    {0xFF, "&yuml;"},
    {0xA9, "&copy;"},
    {0xAE, "&reg;"},
    {0x7E, "&#126;"},
    {0xA1, "&#161;"},
    {0xA2, "&#162;"},
    {0xA3, "&#163;"},
    {0xA4, "&#164;"},
    {0xA5, "&#165;"},
    {0xA6, "&#166;"},
    {0xA7, "&#167;"},
    {0xA8, "&#168;"},
    {0xAA, "&#170;"},
    {0xAB, "&#171;"},
    {0xAC, "&#172;"},
    {0xAD, "&#173;"},
    {0xAF, "&#175;"},
    {0xB0, "&#176;"},
    {0xB1, "&#177;"},
    {0xB2, "&#178;"},
    {0xB3, "&#179;"},
    {0xB4, "&#180;"},
    {0xB5, "&#181;"},
    {0xB6, "&#182;"},
    {0xB7, "&#183;"},
    {0xB8, "&#184;"},
    {0xBF, "&#191;"},
};

// Encode_Html changes its argument in place. Taking the text by value gives it a copy to work on
// and lets a test use the result in an expression.
std::string encoded(std::string text)
{
    sub_Commun::Encode_Html(text);
    return text;
}

TEST(EncodeHtml, EveryTableRowIsReplaced)
{
    // Guards the table itself: a row dropped by accident would otherwise merely shrink what is
    // tested.
    ASSERT_EQ(std::size(kRows), 88u);
    for (const EntityRow &row : kRows) {
        SCOPED_TRACE(static_cast<int>(row.code));
        EXPECT_EQ(encoded(std::string(1, static_cast<char>(row.code))), row.entity);
        // Replacements are longer than the byte they replace, so the neighbours must survive the
        // shift: "a", 0xE9, "b" grows from 3 to 10 characters as "a&eacute;b".
        const std::string inLine = std::string("a") + static_cast<char>(row.code) + "b";
        EXPECT_EQ(encoded(inLine), std::string("a") + row.entity + "b");
    }
}

TEST(EncodeHtml, EveryOtherBytePassesUnchanged)
{
    std::map<int, std::string> table;
    for (const EntityRow &row : kRows)
        table[row.code] = row.entity;
    // Byte 0 is left out. Of the 255 codes visited, 88 are skipped as table rows and 167 are
    // tested.
    for (int code = 1; code < 256; ++code) {
        if (table.count(code))
            continue;
        SCOPED_TRACE(code);
        const std::string one(1, static_cast<char>(code));
        EXPECT_EQ(encoded(one), one);
    }
}

// An ampersand that already starts an entity is left alone, so encoding finished HTML does not
// damage it. The high bytes listed here are gaps between table rows, where a replacement by range
// would go wrong.
TEST(EncodeHtml, NamedCasesPassUnchanged)
{
    const struct {
        const char *name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"markup and existing entities", "<td class=\"x\" title='y'>&eacute; &amp; & 1 < 2 > 0</td>"},
        {"no-break space", "\xA0"},
        {"superscript one to three quarters", "\xB9\xBA\xBB\xBC\xBD\xBE"},
        {"multiplication and division", "\xD7\xF7"},
        {"euro, curly quotes, oe, capital Y diaeresis", "\x80\x93\x94\x9C\x9F"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(encoded(c.text), c.text);
    }
}

TEST(EncodeHtml, TagKeptAroundReplacedLetter)
{
    // The literal is split after \xE8 because "c" and "e" are hexadecimal digits and would
    // otherwise be read as part of the escape.
    EXPECT_EQ(encoded("<b>Pi\xE8""ce ~ \xAD</b>"), "<b>Pi&egrave;ce &#126; &#173;</b>");
}

struct EscapeRow {
    const char *name;
    std::string text;
    std::string escaped;
};

using testsupport::PrintTo;

// Each row becomes a test of its own, so one failing row does not hide the others.
class EscapeHtml : public testing::TestWithParam<EscapeRow> {};

TEST_P(EscapeHtml, MarkupCharactersBecomeReferences)
{
    EXPECT_EQ(orva::escapeHtml(GetParam().text), GetParam().escaped);
}

// Input counts as plain text, so "&amp;" is escaped again and calling the function twice changes
// the result twice. Apostrophes stay as they are. The row names become test names and must
// therefore be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Rows, EscapeHtml,
    testing::Values(EscapeRow{"Empty", "", ""}, EscapeRow{"PlainUnchanged", "ECROU M8 'x'", "ECROU M8 'x'"},
                    EscapeRow{"Ampersand", "A&B", "A&amp;B"}, EscapeRow{"AngleBrackets", "<M8>", "&lt;M8&gt;"},
                    EscapeRow{"Quote", "\"x\"", "&quot;x&quot;"},
                    EscapeRow{"ExistingEntityEscapedAgain", "&amp;", "&amp;amp;"},
                    EscapeRow{"AccentsLeftToTheEncoder", "Pi\xE8""ce \xA4", "Pi\xE8""ce \xA4"}),
    [](const testing::TestParamInfo<EscapeRow> &info) { return std::string(info.param.name); });

} // namespace
