/*
 * Checks the text helpers of sub_Commun and the list and sorting routines of sub_Routines, mostly
 * with tables whose rows run through one loop per test. Split_Tokens leaves its result in the
 * shared Tokens array and TokenCount, so its tests read that state after the call, and what one
 * split stores the next must clear. Routines that work in place get a copy of the row's text. The
 * placeholder test also computes its expected text a second way, by repeated Replace_In_Place.
 */
#include "sub_Commun_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<std::string> storedTokens()
{
    return {sub_Commun::Tokens.begin(), sub_Commun::Tokens.begin() + sub_Commun::TokenCount};
}

void expectSlotsEmptyFrom(int first)
{
    for (int i = first; i < sub_Commun::kTokenSlots; ++i)
        EXPECT_EQ(sub_Commun::Tokens[i], "") << "slot " << i;
}

// Token i is the number i itself, so a token stored in the wrong slot shows: joined(3, ",") gives
// "0,1,2".
std::string joined(int count, const std::string &separator)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i ? separator : "") + std::to_string(i);
    return text;
}

TEST(SplitTokens, Cases)
{
    // A token ends where the separator starts, but the text goes on one character later, whatever
    // the separator's length. "A / B / C" split at " / " gives "A", then continues with "/ B / C",
    // which gives "/ B" and leaves "/ C".
    const struct {
        const char *name;
        std::string text;
        std::string separator;
        std::vector<std::string> tokens;
    } cases[] = {
        {"empty text gives one empty token", "", "/", {""}},
        {"path", "C:/A/B", "/", {"C:", "A", "B"}},
        {"trailing separator adds no token", "a/b/", "/", {"a", "b"}},
        {"leading separator gives empty first token", "/a", "/", {"", "a"}},
        {"two separators give an empty token", "a//b", "/", {"a", "", "b"}},
        {"no separator", "abc", ",", {"abc"}},
        {"long separator leaves its tail on the next token", "A / B / C", " / ", {"A", "/ B", "/ C"}},
        {"separator is case-sensitive", "aXbxc", "x", {"aXb", "c"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The return value is the index of the last token, one less than TokenCount, so empty text
        // returns 0.
        const std::int16_t last = sub_Commun::Split_Tokens(c.text, c.separator);
        EXPECT_EQ(last, static_cast<std::int16_t>(c.tokens.size() - 1));
        EXPECT_EQ(sub_Commun::TokenCount, static_cast<std::int16_t>(c.tokens.size()));
        EXPECT_EQ(storedTokens(), c.tokens);
        // The rows share one array: the path row fills three slots, and the row after it, with two
        // tokens, must leave slot 2 empty again.
        expectSlotsEmptyFrom(sub_Commun::TokenCount);
    }
}

TEST(SplitTokens, ShorterSplitEmptiesOldSlots)
{
    sub_Commun::Split_Tokens(joined(40, ","), ",");
    ASSERT_EQ(sub_Commun::TokenCount, 40);
    EXPECT_EQ(sub_Commun::Split_Tokens("C:/A/B", "/"), 2);
    expectSlotsEmptyFrom(3);
}

TEST(SplitTokens, HundredTokensFit)
{
    EXPECT_EQ(sub_Commun::Split_Tokens(joined(100, ","), ","), 99);
    EXPECT_EQ(sub_Commun::Tokens[99], "99");
    EXPECT_EQ(sub_Commun::Split_Tokens("x,y", ","), 1);
    EXPECT_EQ(storedTokens(), (std::vector<std::string>{"x", "y"}));
}

TEST(SplitTokens, HundredAndFirstTokenRaisesSubscriptError)
{
    try {
        sub_Commun::Split_Tokens(joined(101, ","), ",");
        FAIL() << "no error raised";
    } catch (const platform::VbError &e) {
        EXPECT_EQ(e.number(), 9);
    }
    // The tokens before the failing one stay stored, so TokenCount is 100 after the error, not 0
    // or 101.
    EXPECT_EQ(sub_Commun::TokenCount, 100);
    EXPECT_EQ(sub_Commun::Tokens[0], "0");
    EXPECT_EQ(sub_Commun::Tokens[99], "99");
    EXPECT_EQ(sub_Commun::Split_Tokens("a/b", "/"), 1);
    expectSlotsEmptyFrom(2);
}

TEST(TakeToken, Cases)
{
    // Take_Token returns the text before the first separator and shortens rest to what follows,
    // skipping a single character as Split_Tokens does. An empty rest does not tell whether a
    // separator was found: "abc" and "a," both end that way.
    const struct {
        std::string rest;
        std::string separator;
        std::string token;
        std::string restAfter;
    } cases[] = {
        {"a\\b\\c", "\\", "a", "b\\c"},
        {"abc", "\\", "abc", ""},
        {"\\a", "\\", "", "a"},
        {"A / B", " / ", "A", "/ B"},
        {"a,", ",", "a", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rest);
        std::string rest = c.rest;
        EXPECT_EQ(sub_Commun::Take_Token(rest, c.separator), c.token);
        EXPECT_EQ(rest, c.restAfter);
    }
}

TEST(FindLast, Cases)
{
    // Positions count from 1, and 0 means not found. The search begins at the last place where
    // find fits and moves left by find's length: in "xabab" that place is 5 - 2 + 1 = 4, an
    // immediate hit. Case is ignored here, unlike in the splitting and replacing routines.
    const struct {
        std::string text;
        std::string find;
        int position;
    } cases[] = {
        {"C:\\ORVA\\DATA\\x.mdb", "\\", 13},
        {"C:\\ORVA\\x", "\\", 8},
        {"no separator", "\\", 0},
        {"", ",", 0},
        {"a,b,c", ",", 4},
        {"f(x)", ")", 4},
        {"ABC", "c", 3},
        {"\xC9t\xE9", "\xC9", 3},  // accented letters fold too
        {"xabab", "ab", 4},
        {"abx", "ab", 0},           // steps of two from position 2 never reach 1
        {"ab", "abc", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text + " / " + c.find);
        EXPECT_EQ(sub_Commun::Find_Last(c.text, c.find), c.position);
    }
}

TEST(ReplaceInPlace, Cases)
{
    // The search resumes behind the inserted text, so a replacement that contains find cannot
    // loop. In "aaa" the first two letters become "b", and the one "a" left no longer matches
    // "aa".
    const struct {
        const char *name;
        std::string find;
        std::string replacement;
        std::string text;
        std::string result;
    } cases[] = {
        {"every occurrence", "%X%", "1", "a%X%b%X%", "a1b1"},
        {"case-sensitive", "%X%", "1", "%x%", "%x%"},
        {"replacement holding find is not searched again", "ab", "abab", "ab-ab", "abab-abab"},
        {"empty find", "", "z", "abc", "abc"},
        {"empty text", "a", "z", "", ""},
        {"empty replacement", "%A%", "", "x%A%y", "xy"},
        {"left to right without overlap", "aa", "b", "aaa", "ba"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = c.text;
        sub_Commun::Replace_In_Place(c.find, c.replacement, text);
        EXPECT_EQ(text, c.result);
    }
}

// Each case against the same pairs replaced one after the other.
TEST(Placeholders, SameAsReplacingEachInTurn)
{
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // The order of the pairs counts, since a replacement can complete a later key: in "%A%%" the
    // first pair turns "%A%" into "%B", which joins the remaining "%" to form "%B%" and then
    // becomes "b".
    const struct {
        const char *name;
        Pairs pairs;
        std::string text;
        std::string result;
    } cases[] = {
        {"slots and a link", {{"%L1%", "one"}, {"%REFL1%", "nav:L1"}, {"%L2%", "two"}},
         "<a href=\"%REFL1%\">%L1%</a>%L2% 100%", "<a href=\"nav:L1\">one</a>two 100%"},
        {"empty code next to a percent sign", {{"%%", "-"}, {"%A%", "a"}}, "%%A%%", "-A-"},
        {"replacement makes a later key", {{"%A%", "%B"}, {"%B%", "b"}}, "%A%%", "b"},
        {"replacement holds its own key", {{"%A%", "%A%"}, {"%A%", "x"}}, "%A%", "x"},
        {"key with a percent sign inside", {{"%A%B%", "1"}, {"%B%", "2"}}, "%A%B%B%%B%", "1B%2"},
        {"key that is no placeholder", {{"ab", "%C%"}, {"%C%", "c"}}, "xab", "xc"},
        {"key repeated", {{"%S%", "s"}, {"%S%", "t"}}, "%S%%S%", "ss"},
        {"no percent sign", {{"%A%", "a"}}, "plain", "plain"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::string inTurn = c.text;
        for (const auto &[key, value] : c.pairs)
            sub_Commun::Replace_In_Place(key, value, inTurn);
        std::string text = c.text;
        sub_Commun::Placeholders(c.pairs).Replace_In(text);
        EXPECT_EQ(text, inTurn);
        EXPECT_EQ(text, c.result);
    }
}

TEST(PadRight, CutsOrFills)
{
    EXPECT_EQ(sub_Commun::Pad_Right("abc", 5), "abc  ");
    EXPECT_EQ(sub_Commun::Pad_Right("abcdef", 4), "abcd");
    EXPECT_EQ(sub_Commun::Pad_Right("abc", 0), "");
    EXPECT_EQ(sub_Commun::Pad_Right("", 3), "   ");
    EXPECT_THROW(sub_Commun::Pad_Right("abc", -1), platform::VbError);
}

TEST(BlankRoutines, Cases)
{
    // The first word ends at the first space, so text that begins with one has an empty first
    // word. Convert_Leading_Spaces stops at the first other character, which may be a tab.
    const struct {
        std::string text;
        std::string firstWord;
        std::string leadingConverted;
        std::string spacesRemoved;
    } cases[] = {
        {"  a b", "", "&nbsp;&nbsp;a b", "ab"},
        {"ab cd", "ab", "ab cd", "abcd"},
        {"abc", "abc", "abc", "abc"},
        {"   ", "", "&nbsp;&nbsp;&nbsp;", ""},
        {"", "", "", ""},
        {"\ta b", "\ta", "\ta b", "\tab"},  // a tab is no blank
    };
    for (const auto &c : cases) {
        SCOPED_TRACE("[" + c.text + "]");
        EXPECT_EQ(sub_Commun::Get_First_Word(c.text), c.firstWord);
        std::string converted = c.text;
        sub_Commun::Convert_Leading_Spaces(converted);
        EXPECT_EQ(converted, c.leadingConverted);
        std::string removed = c.text;
        sub_Commun::Remove_Spaces(removed);
        EXPECT_EQ(removed, c.spacesRemoved);
    }
}

TEST(SmallRoutines, NullMaxAndNul)
{
    EXPECT_EQ(sub_Commun::Empty_If_Null(platform::DbValue::null()), "");
    EXPECT_EQ(sub_Commun::Empty_If_Null(platform::DbValue()), "");
    EXPECT_EQ(sub_Commun::Empty_If_Null(platform::DbValue("")), "");
    EXPECT_EQ(sub_Commun::Empty_If_Null(platform::DbValue("A1")), "A1");
    EXPECT_EQ(sub_Commun::Empty_If_Null(platform::DbValue(-42)), "-42");
    EXPECT_EQ(sub_Commun::Empty_If_Null(platform::DbValue(12.5)), "12.5");
    EXPECT_EQ(sub_Commun::Empty_If_Null(platform::DbValue(3.0)), "3");
    EXPECT_EQ(sub_Commun::Get_Max(2.5, 1.0), 2.5);
    EXPECT_EQ(sub_Commun::Get_Max(-1.0, 3.0), 3.0);
    // The length 8 keeps the NUL and the three blanks behind it; without it the string would end
    // at "ORVA" and there would be nothing to cut.
    EXPECT_EQ(sub_Commun::Cut_At_Nul(std::string("ORVA\0   ", 8)), "ORVA");
    EXPECT_EQ(sub_Commun::Cut_At_Nul("whole"), "whole");
}

TEST(AppendUnique, Cases)
{
    // Presence is a plain substring test: "A1" counts as listed in "XA12Y;" and is not added. No
    // separator is supplied, so the item must bring its own ";".
    const struct {
        const char *name;
        std::string list;
        std::string item;
        std::string result;
    } cases[] = {
        {"new item appended", "A1;", "B2;", "A1;B2;"},
        {"item inside a longer entry", "XA12Y;", "A1", "XA12Y;"},
        {"empty item", "A1;", "", "A1;"},
        {"empty list receives the item", "", "A1", "A1"},
        {"case-sensitive", "a1", "A1", "a1A1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::string list = c.list;
        sub_Routines::Append_Unique(list, c.item);
        EXPECT_EQ(list, c.result);
    }
}

TEST(QuickSort, EmptyAndSingleRangesUntouched)
{
    // The upper bound comes before the lower one in the arguments: 1, 1 is a range of one item,
    // and 0, 2 is empty because the upper lies below the lower.
    std::vector<std::string> items{"c", "a", "b"};
    sub_Routines::Quick_Sort(items, true, 1, 1);
    sub_Routines::Quick_Sort(items, true, 0, 2);
    EXPECT_EQ(items, (std::vector<std::string>{"c", "a", "b"}));
}

TEST(QuickSort, SmallCases)
{
    // The order follows character codes, not bytes. In Windows-1252 byte 0x80 is the euro sign,
    // U+20AC, and 0xFF is U+00FF, so "\xFF" comes first although its byte is larger.
    const struct {
        const char *name;
        std::vector<std::string> items;
        bool ascending;
        std::vector<std::string> sorted;
    } cases[] = {
        {"two out of order swapped", {"b", "a"}, true, {"a", "b"}},
        {"descending puts empty texts last", {"", "b", "", "a"}, false, {"b", "a", "", ""}},
        {"by character code: capitals first", {"b", "B", "a"}, true, {"B", "a", "b"}},
        {"euro sign after y diaeresis", {"\x80", "\xFF", "z"}, true, {"z", "\xFF", "\x80"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> items = c.items;
        sub_Routines::Quick_Sort(items, c.ascending, static_cast<std::int32_t>(items.size() - 1), 0);
        EXPECT_EQ(items, c.sorted);
    }
}

TEST(QuickSort, SortsOnlyTheRange)
{
    std::vector<std::string> items{"z", "d", "c", "b", "a", "0"};
    sub_Routines::Quick_Sort(items, true, 4, 1);
    EXPECT_EQ(items, (std::vector<std::string>{"z", "a", "b", "c", "d", "0"}));
}

TEST(QuickSort, MatchesStandardSortOnRandomLists)
{
    std::mt19937 random(12345);
    for (int round = 0; round < 300; ++round) {
        const int size = static_cast<int>(random() % 40);
        std::vector<std::string> items;
        // Up to two copies of one of four letters make at most nine different texts, so longer
        // lists must hold duplicates. Plain letters also keep byte order and character code order
        // the same, which the comparison with std::sort relies on.
        for (int i = 0; i < size; ++i)
            items.push_back(std::string(random() % 3, static_cast<char>('a' + random() % 4)));
        for (const bool ascending : {true, false}) {
            SCOPED_TRACE(testing::Message() << "round " << round << (ascending ? " asc" : " desc"));
            std::vector<std::string> expected = items;
            std::sort(expected.begin(), expected.end());
            if (!ascending)
                std::reverse(expected.begin(), expected.end());
            std::vector<std::string> sorted = items;
            // An empty list passes -1 as upper and 0 as lower bound, which must count as an empty
            // range.
            sub_Routines::Quick_Sort(sorted, ascending, size - 1, 0);
            EXPECT_EQ(sorted, expected);
        }
    }
}

TEST(CompareItems, Directions)
{
    const std::vector<std::string> items{"a", "b", "a"};
    EXPECT_EQ(sub_Routines::Compare_Items(items, 0, 2, true), 0);
    EXPECT_EQ(sub_Routines::Compare_Items(items, 0, 1, true), -1);
    EXPECT_EQ(sub_Routines::Compare_Items(items, 1, 0, true), 1);
    EXPECT_EQ(sub_Routines::Compare_Items(items, 1, 0, false), -1);
    EXPECT_EQ(sub_Routines::Compare_Items(items, 0, 1, false), 1);
}

} // namespace
