#include "cp1252.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Cp1252, RoundTripsEveryDefinedByte)
{
    std::string all;
    for (int c = 1; c < 256; ++c)
        all += static_cast<char>(c);
    EXPECT_EQ(utf8ToCp1252(cp1252ToUtf8(all)), all);
}

TEST(Cp1252, MapsTheHighRange)
{
    EXPECT_EQ(cp1252ToUtf8("\x80"), "\xE2\x82\xAC");        // euro sign
    EXPECT_EQ(cp1252ToUtf8("\xE9t\xE9"), "\xC3\xA9t\xC3\xA9"); // été
    EXPECT_EQ(cp1252ToUtf8("\xA4"), "\xC2\xA4");            // currency sign marker
}

TEST(Cp1252, UnmappableAndMalformedBecomeQuestionMark)
{
    EXPECT_EQ(utf8ToCp1252("\xE4\xB8\xAD"), "?"); // CJK
    EXPECT_EQ(utf8ToCp1252("a\xC3"), "a?");       // cut sequence
    EXPECT_EQ(utf8ToCp1252("\xFF" "b"), "?b");
}

// Names as the file system holds them (UTF-8, or bytes that are not) and the
// system's text that carries them.
TEST(Cp1252, NamesOutsideTheCodePageComeBackExactly)
{
    struct Case {
        const char *what;
        std::string name;
        std::string text;
    } cases[] = {
        {"cp1252 letters stay single bytes", "Pi\xC3\xA8" "ces \xE2\x82\xAC", "Pi\xE8" "ces \x80"},
        {"Polish", "\xC5\x81\xC3\xB3" "d\xC5\xBA", "\x81" "000141\xF3" "d\x81" "00017A"},
        {"CJK and beyond the basic plane", "\xE4\xBE\x8B\xF0\x9F\x98\x80", "\x81" "004F8B\x81" "01F600"},
        {"undefined cp1252 code point", "\xC2\x81" "1", "\x81" "000081" "1"},
        {"byte that is not UTF-8", "a\xFF" "b", "a\x81" "00DCFF" "b"},
        {"question mark", "?", "?"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(nameToCp1252(c.name), c.text);
        EXPECT_EQ(nameFromCp1252(c.text), c.name);
    }
}

TEST(Cp1252, EscapeReadInEitherCaseAndOnlyWhenWhole)
{
    EXPECT_EQ(nameFromCp1252("\x81" "00017a"), "\xC5\xBA");
    // A lone 0x81 or one without six hex digits is the cp1252 byte.
    EXPECT_EQ(nameFromCp1252("\x81" "0001"), "\xC2\x81" "0001");
    EXPECT_EQ(nameFromCp1252("\x81" "00D800"), "\xC2\x81" "00D800");
}

TEST(Cp1252, EngineNamesGiveTheEscapeBytesBack)
{
    // A page held "\x81" "000141"; the engine read its first byte as U+0081.
    EXPECT_EQ(engineNameToCp1252("/t/\xC2\x81" "000141/\xCE\xA9.gif"), "/t/\x81" "000141/\x81" "0003A9.gif");
    EXPECT_EQ(nameFromCp1252(engineNameToCp1252("\xC2\x81" "000141")), "\xC5\x81");
}
