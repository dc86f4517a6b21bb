/*
 * Checks how validity codes are turned into display text, singly, as padded pairs and as ranges. A
 * code is read at fixed positions: eight characters of date, nine of number and four of
 * modification, 21 in all. Codes starting with D or E follow a separate rule. The pair and range
 * functions take their arguments by reference and empty a side that shows nothing, so the tests
 * check the arguments as well as the result.
 */
#include "sub_Routines_validity.h"

#include "sub_Declare.h"

#include <gtest/gtest.h>

namespace {

// Gives the 21-character form of one side, cutting longer text and filling shorter text with
// blanks. An empty text is allowed and gives 21 blanks.
std::string pad(const std::string &text)
{
    std::string out = text.substr(0, 21);
    out.resize(21, ' ');
    return out;
}

// Parentheses matter: with braces the string would hold two characters, code 21 and a blank.
const std::string kBlanks21(21, ' ');

} // namespace

TEST(FormatValCode, NumberBeforeModificationBeforeDate)
{
    struct Case {
        const char *name;
        std::string code;
        std::string expected;
    };
    // The first field that shows something wins, in the order number, modification, date. A number
    // is split after its letter; after a capital O only the last five digits stay, so O00012345
    // shows as O 12345. A date of zeros or blanks shows nothing.
    const Case cases[] = {
        {"DateAlone", "20040315", "15/03/2004"},
        {"ZeroDate", "00000000", ""},
        {"BlankDate", "        ", ""},
        {"Empty", "", ""},
        {"NumberWins", "20040315A12345678MODX", "A 12345678"},
        {"LetterOKeepsFive", "20040315O00012345", "O 12345"},
        {"LowerCaseOKeepsEight", "20040315o00012345", "o 00012345"},
        {"NumberWithTrailingBlanks", "        A123     ", "A 123"},
        {"ModificationBeforeDate", "20040315         AB12", "MOD AB12"},
        {"ModificationAlone", "                 AB12", "MOD AB12"},
        {"ModificationKeepsItsBlanks", "                 A  2", "MOD A  2"},
        {"CharactersAfterTheCodeIgnored", "20040315             XYZ", "15/03/2004"},
        {"ShiftedCodeReadAtFixedPositions", "A123", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sub_Routines::Format_Val_Code(c.code), c.expected);
    }
}

TEST(FormatEnliCode, KindComesFromTheFirstCharacter)
{
    // D cuts the code to ten characters, E keeps it whole, and other first letters, lower-case d
    // included, give nothing.
    EXPECT_EQ(sub_Routines::Format_Enli_Code("D123456789012"), "D123456789");
    EXPECT_EQ(sub_Routines::Format_Enli_Code("D12"), "D12");
    EXPECT_EQ(sub_Routines::Format_Enli_Code("E1234567890123456"), "E1234567890123456");
    EXPECT_EQ(sub_Routines::Format_Enli_Code("X1234"), "");
    EXPECT_EQ(sub_Routines::Format_Enli_Code("d1234"), "");
    EXPECT_EQ(sub_Routines::Format_Enli_Code(""), "");
}

TEST(PairCodes, SidesShowingNothingAreClearedAndBlank)
{
    std::string from = "D123456789012";
    std::string to = "X1";
    // The pair is always 42 characters, 21 for each side. The D code is shortened in the result,
    // but the caller's variable keeps its full length.
    EXPECT_EQ(sub_Routines::Pair_Enli_Codes(from, to), pad("D123456789") + kBlanks21);
    EXPECT_EQ(from, "D123456789012");
    EXPECT_EQ(to, "");

    from = "00000000";
    to = "20050101A1";
    EXPECT_EQ(sub_Routines::Pair_Val_Codes(from, to), kBlanks21 + pad("20050101A1"));
    EXPECT_EQ(from, "");
    EXPECT_EQ(to, "20050101A1");

    from = "20040315         AB12XYZ";
    to = "";
    EXPECT_EQ(sub_Routines::Pair_Val_Codes(from, to), "20040315         AB12" + kBlanks21);
    EXPECT_EQ(from, "20040315         AB12XYZ");
}

TEST(FormatValidity, RangeAndColumnsWithTheirClearing)
{
    struct Case {
        const char *name;
        std::string from, to;
        std::string range;   // with DEBUT "du" and FIN "au"
        std::string columns; // without the words
        bool fromKept, toKept;
    };
    const std::string d1 = pad("15/03/2004");
    // Only the from side is padded to 21 characters, which keeps the to side aligned; a from side
    // alone therefore ends in a blank. In the last case the leading blank shifts the date: "
    // 2005010" is read as year " 200", month 50 and day 10.
    const Case cases[] = {
        {"BothSides", "20040315", "20050101", "du " + d1 + " au 01/01/2005", d1 + " 01/01/2005", true, true},
        {"ToOnly", "", "20050101", "au 01/01/2005", "01/01/2005", false, true},
        {"FromOnly", "20040315", "00000000", "du " + d1 + " ", d1 + " ", true, false},
        {"Neither", "        ", "", "", "", false, false},
        {"EnliSides", "D123456789012", "Eabc", "du " + pad("D123456789") + " au " + pad("Eabc"),
         pad("D123456789") + " " + pad("Eabc"), true, true},
        {"OtherFirstLetterIsAnOrdinaryCode", "XYZ", "20050101", "au 01/01/2005", "01/01/2005", false, true},
        {"ToNotTrimmed", "", "        A123", "au A 123", "A 123", false, true},
        {"ToReadAtFixedPositions", "", " 20050101", "au 10/50/ 200", "10/50/ 200", false, true},
    };
    sub_Declare.DEBUT = "du";
    sub_Declare.FIN = "au";
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::string from = c.from, to = c.to;
        EXPECT_EQ(sub_Routines::Format_Validity_Range(from, to), c.range);
        EXPECT_EQ(from, c.fromKept ? c.from : "");
        EXPECT_EQ(to, c.toKept ? c.to : "");
        // Both functions may have emptied the arguments, so the second call needs fresh copies.
        from = c.from;
        to = c.to;
        EXPECT_EQ(sub_Routines::Format_Validity_Columns(from, to), c.columns);
        EXPECT_EQ(from, c.fromKept ? c.from : "");
        EXPECT_EQ(to, c.toKept ? c.to : "");
    }
    // This test has no fixture, so it clears the two words itself before other tests read
    // sub_Declare.
    orva::resetDeclare();
}

TEST(JoinNonblank, AddsOnlyPartsThatAreNotBlank)
{
    EXPECT_EQ(sub_Routines::Join_Nonblank("a", "b", "c"), "a b c");
    // The separator belongs to the part that follows it, so a blank first part still leaves one
    // blank in front of b.
    EXPECT_EQ(sub_Routines::Join_Nonblank(" ", "b", ""), " b");
    EXPECT_EQ(sub_Routines::Join_Nonblank(" a ", "  ", " c "), "a c");
    EXPECT_EQ(sub_Routines::Join_Nonblank("", "", ""), "");
}
