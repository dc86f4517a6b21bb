/*
 * Checks the formatting of price texts and the pick list that parts are added to. Add_Picage_Line
 * takes the description and quantity from the page's lines and the prices from T_PRPX, then fills
 * the next slot of sub_Declare.Picage. PicageLast is the index of the last slot filled, or -1 when
 * the list is empty. A refused duplicate or a full list leaves the lines alone and sounds a beep,
 * which the fake interface counts.
 */
#include "sub_Page_fixture.h"
#include "sub_Page_picage.h"

#include "fake_ui.h"
#include "sub_Declare.h"

namespace pagetest {
namespace {

TEST(FormatPrice, TableOfCases)
{
    // A comma or a point works as the decimal sign, blanks are ignored and reading stops at the
    // first character that does not fit. Halves go to the even hundredth: 12,345 is 1234.5
    // hundredths and gives 12.34, while 12,355 is 1235.5 and gives 12.36. Text without a finite
    // number gives 0.00.
    const struct {
        std::string text;
        std::string expected;
    } cases[] = {
        {"", "0.00"},         {"abc", "0.00"},        {"5", "5.00"},         {"0,5", "0.50"},
        {"0.05", "0.05"},     {"1 234,5", "1234.50"}, {"12,345", "12.34"},   {"12,355", "12.36"},
        {"0,125", "0.12"},    {"1.5E2", "150.00"},    {"7x9", "7.00"},       {"0", "0.00"},
        // The largest price of the price file, and values past a 64-bit count of hundredths.
        {"99999999999", "99999999999.00"}, {"1e17", "100000000000000000.00"}, {"-1e17", "-100000000000000000.00"},
        {"1e400", "0.00"},    {"inf", "0.00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE("text \"" + c.text + "\"");
        EXPECT_EQ(sub_Page::Format_Price(c.text), c.expected);
    }
}

class PicageLine : public PageFixture {
protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        // The text (3) must become quantity 3, and the description must lose its outer blanks.
        pageLine({{"NUMPR", "1234 56"}, {"COEF", "(3)"}, {"DESPR", "  VIS  "}});
        insert(*workDb, "T_PRPX", {{"NUMPR", "1234 56"}, {"PX_HT", 12.5}, {"PX_TTC", 14.95}});
        insert(*workDb, "T_PRPX", {{"NUMPR", "9999 99"}, {"PX_HT", 3.0}, {"PX_TTC", platform::DbValue::null()}});
    }
    testsupport::ScopedFakeUi ui;
};

TEST_F(PicageLine, LineOfThePagePart)
{
    sub_Page::Add_Picage_Line("1234 56");
    ASSERT_EQ(sub_Declare.PicageLast, 0);
    const orva::PicageLine &l = sub_Declare.Picage[0];
    EXPECT_EQ(l.LineNo, 0);
    EXPECT_EQ(l.NUMPR, "1234 56");
    EXPECT_EQ(l.DESPR, "VIS");
    EXPECT_EQ(l.Qty, 3);
    EXPECT_FLOAT_EQ(l.PX_HT, 12.5f);
    EXPECT_FLOAT_EQ(l.PX_TTC, 14.95f);
    EXPECT_EQ(l.TotalHT, 0);
    EXPECT_EQ(ui.sound.beeps, 0);
}

TEST_F(PicageLine, PartOffThePageAndMissingPrices)
{
    sub_Page::Add_Picage_Line("9999 99");
    sub_Page::Add_Picage_Line("0000 00");
    ASSERT_EQ(sub_Declare.PicageLast, 1);
    const orva::PicageLine &off = sub_Declare.Picage[0];
    EXPECT_EQ(off.DESPR, "");
    EXPECT_EQ(off.Qty, 0);
    EXPECT_FLOAT_EQ(off.PX_HT, 3.0f);
    EXPECT_EQ(off.PX_TTC, 0) << "a null price";
    EXPECT_EQ(sub_Declare.Picage[1].PX_HT, 0) << "no price row";
    EXPECT_EQ(sub_Declare.Picage[1].LineNo, 1);
}

TEST_F(PicageLine, DuplicateBeepsAndCaseCounts)
{
    sub_Page::Add_Picage_Line("ab12");
    sub_Page::Add_Picage_Line("ab12");
    EXPECT_EQ(ui.sound.beeps, 1);
    EXPECT_EQ(sub_Declare.PicageLast, 0);
    sub_Page::Add_Picage_Line("AB12");
    EXPECT_EQ(sub_Declare.PicageLast, 1) << "another case is another part";
    // Slot 200 lies beyond PicageLast, which is 1 here, yet its number still blocks a new line.
    sub_Declare.Picage[200].NUMPR = "SLOT200";
    sub_Page::Add_Picage_Line("SLOT200");
    EXPECT_EQ(ui.sound.beeps, 2) << "every slot is looked at, in use or not";
}

TEST_F(PicageLine, EmptyNumberDoesNothing)
{
    sub_Page::Add_Picage_Line("");
    EXPECT_EQ(sub_Declare.PicageLast, -1);
    EXPECT_EQ(ui.sound.beeps, 0);
}

TEST_F(PicageLine, The202ndLineRefused)
{
    for (int i = 0; i < orva::kPicageSize; ++i)
        sub_Page::Add_Picage_Line("P" + std::to_string(i));
    // The loop fills slots 0 to 200, that is 201 lines, so the next call is the 202nd and is
    // refused without overwriting slot 200.
    EXPECT_EQ(sub_Declare.PicageLast, 200);
    EXPECT_EQ(ui.sound.beeps, 0);
    sub_Page::Add_Picage_Line("ONE MORE");
    EXPECT_EQ(sub_Declare.PicageLast, 200);
    EXPECT_EQ(ui.sound.beeps, 1);
    EXPECT_EQ(sub_Declare.Picage[200].NUMPR, "P200");
}

TEST_F(PicageLine, ClosedDatabasesStillAddTheLine)
{
    // With both databases closed the lookups find nothing, so the line is added with an empty
    // description and a zero price.
    sub_Declare.DbLang.reset();
    sub_Declare.DbWork.reset();
    sub_Page::Add_Picage_Line("1234 56");
    ASSERT_EQ(sub_Declare.PicageLast, 0);
    EXPECT_EQ(sub_Declare.Picage[0].DESPR, "");
    EXPECT_EQ(sub_Declare.Picage[0].PX_HT, 0);
}

} // namespace
} // namespace pagetest
