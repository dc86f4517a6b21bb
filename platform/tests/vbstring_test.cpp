/*
 * Checks case mapping, trimming and slicing on single-byte cp1252 text, mostly with bytes and
 * positions at the edges of what each function handles.
 */
#include "vbstring.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(VbString, CaseCoversLatin1AndCp1252Extras)
{
    // The last byte pair is the odd one: 0xFF maps to 0x9F, not by the fixed distance of the other
    // letters.
    EXPECT_EQ(ucase("abc \xE9\xE8\xE7\xFC \x9A\x9C\x9E\xFF"), "ABC \xC9\xC8\xC7\xDC \x8A\x8C\x8E\x9F");
    EXPECT_EQ(lcase("ABC \xC9\xC8\xC7\xDC \x8A\x8C\x8E\x9F"), "abc \xE9\xE8\xE7\xFC \x9A\x9C\x9E\xFF");
    // Division and multiplication signs, sharp s and micro sign have no counterpart.
    EXPECT_EQ(ucase("\xF7\xDF\xB5"), "\xF7\xDF\xB5");
    EXPECT_EQ(lcase("\xD7"), "\xD7");
}

TEST(VbString, TrimTakesOnlyTheSpaceCharacter)
{
    EXPECT_EQ(trim("  a b  "), "a b");
    EXPECT_EQ(trim("\ta\t"), "\ta\t");
    EXPECT_EQ(ltrim("  a "), "a ");
    EXPECT_EQ(rtrim("  a "), "  a");
    EXPECT_EQ(trim("   "), "");
    EXPECT_TRUE(isBlank(""));
    EXPECT_TRUE(isBlank("   "));
    // 0xA0, the no-break space, does not count as a blank.
    EXPECT_FALSE(isBlank(" \xA0"));
}

TEST(VbString, LeftRightMidStayInsideTheText)
{
    EXPECT_EQ(left("abc", 5), "abc");
    EXPECT_EQ(right("abc", 2), "bc");
    EXPECT_EQ(right("abc", 9), "abc");
    EXPECT_EQ(mid("abcdef", 2, 3), "bcd");
    EXPECT_EQ(mid("abcdef", 4), "def");
    // Position 4 is just past the end and 0 lies before the first character; both give an empty
    // text.
    EXPECT_EQ(mid("abc", 4), "");
    EXPECT_EQ(mid("abc", 0), "");
}
