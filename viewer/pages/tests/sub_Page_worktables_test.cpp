/*
 * Checks the text helpers behind the work tables and the writes to those tables. Filter_Codes and
 * Get_Validity_Text are run through tables of named cases, while Insert_Lib_Valid,
 * Insert_Lib_Poste and Empty_Work_Tables are checked by reading rows back or by taking the work
 * database away. LineNo is shared state that Get_Validity_Text can change, so tests set it before
 * each call.
 */
#include "sub_Page_fixture.h"
#include "sub_Page_worktables.h"

#include "sub_Declare.h"

namespace pagetest {
namespace {

// Text is cut into slices of the given width and a slice already found in the list is dropped. The
// search is plain text at any offset: "1ESS" matches inside "XX1ESS  YY", which it would not do if
// padded to eight first.
TEST(FilterCodes, KeepsSlicesTheListLacks)
{
    const struct {
        const char *name;
        std::string list;
        std::string text;
        int16_t width;
        std::string expected;
    } cases[] = {
        {"FirstListed", "1ESS    ", "1ESS    1DIE    ", 8, "1DIE    "},
        {"ShortLastPadded", "", "1ESS    1DI", 8, "1ESS    1DI     "},
        {"RepeatOnce", "", "1ESS    1ESS    ", 8, "1ESS    "},
        {"MatchAcrossEntries", "XX1ESS  YY", "1ESS", 8, ""},
        {"CaseSensitive", "1ess    ", "1ESS    ", 8, "1ESS    "},
        {"Empty", "abc", "", 8, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sub_Page::Filter_Codes(c.list, c.text, c.width), c.expected);
    }
}

class ValidityText : public PageFixture {};

// The result is a 21-character start, a 21-character end, the separator and a type digit: 1 for a
// start alone, 2 for both, 3 for an end alone. An enli value is cut to ten characters. With page
// true it displaces the dates; with page false a date may fill the other side.
TEST_F(ValidityText, PairsAndTypes)
{
    const std::string d1 = val("20010101");
    const std::string d2 = val("20020202");
    const std::string e1 = "D1234567890XYZ";
    const std::string e2 = "E99";
    const std::string b21(21, ' ');
    const std::string cur = "\xA4";
    const struct {
        const char *name;
        std::string deb, fin, edeb, efin;
        bool page;
        std::string expected;
    } cases[] = {
        {"NothingSet", "", "", "", "", true, cur},
        {"FromAndTo", d1, d2, "", "", true, d1 + d2 + cur + "2"},
        {"FromOnly", d1, "", "", "", false, d1 + b21 + cur + "1"},
        {"ToOnly", "", d2, "", "", true, b21 + d2 + cur + "3"},
        {"EnliReplacesDates", d1, d2, e1, "", true, "D123456789" + std::string(11, ' ') + b21 + cur + "1"},
        {"PartFromDateToEnli", d1, "", "", e2, false, d1 + "E99" + std::string(18, ' ') + cur + "2"},
        {"PartFromEnliToDate", "", d2, e1, "", false, "D123456789" + std::string(11, ' ') + "20020202" +
                                                        std::string(13, ' ') + cur + "2"},
        {"PageLevelNoMix", d1, "", "", e2, true, b21 + "E99" + std::string(18, ' ') + cur + "3"},
        {"UnknownEnliKindCleared", "", "", "X12", "E5", true, b21 + "E5" + std::string(19, ' ') + cur + "3"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        sub_Page::LineNo = 1;
        EXPECT_EQ(sub_Page::Get_Validity_Text(c.deb, c.fin, c.edeb, c.efin, c.page), c.expected);
    }
}

// Only an end value with no start moves the line to 255; adding the start "D1" leaves it at 2.
TEST_F(ValidityText, EnliEndAloneMovesToLine255)
{
    sub_Page::LineNo = 2;
    sub_Page::Get_Validity_Text("", "", "", "E77", false);
    EXPECT_EQ(sub_Page::LineNo, 255);
    sub_Page::LineNo = 2;
    sub_Page::Get_Validity_Text("", "", "D1", "E77", false);
    EXPECT_EQ(sub_Page::LineNo, 2);
}

class WorkTables : public PageFixture {};

TEST_F(WorkTables, LongValidityKeptWhole)
{
    // 21 + 21 + 4 + 17 + 1 makes 64 characters, well past the 42 of an ordinary pair.
    const std::string longText = std::string(21, ' ') + std::string(21, ' ') + "E123" + std::string(17, ' ') + "X";
    ASSERT_GT(longText.size(), 42u);
    EXPECT_TRUE(sub_Page::Insert_Lib_Valid(255, longText, "3", "1234 56"));
    EXPECT_EQ(workRows("SELECT * FROM T_LIB_VALID"),
              std::vector<std::string>{"255|" + longText + "|3|1234 56"});
    EXPECT_TRUE(sub_Page::Empty_Work_Tables());
    EXPECT_TRUE(workRows("SELECT * FROM T_LIB_VALID").empty());
}

TEST_F(WorkTables, FailuresReported)
{
    // With no work database the calls must return false and not throw.
    sub_Declare.DbWork.reset();
    EXPECT_FALSE(sub_Page::Insert_Lib_Poste(1, "1ESS    ", 3, ""));
    EXPECT_FALSE(sub_Page::Empty_Work_Tables());
}

} // namespace
} // namespace pagetest
