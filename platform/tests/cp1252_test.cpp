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
