/*
 * Runs the group page generator against a small catalogue and checks the return number, the page
 * written and what it leaves in sub_Declare. Each test arranges a sub-model row, group rows and
 * templates, calls run(), then reads the page back from the work folder. The generator is one
 * object shared by all tests, so only the fixture's folders, databases and globals are new for
 * each.
 */
#include "clsLevel_test.h"
#include "files.h"

#include "clsGRP.h"
#include "sub_Quarvel.h"

#include <functional>

using leveltest::crlf;
using leveltest::LevelFixture;
namespace fs = std::filesystem;

namespace {

const std::string kPage = "tmpGROUPS.HTM";

// Twelve places, 0 to 11, for pictures and for list entries. The closing "%" keeps %PIC1% from
// matching the start of %PIC10%.
const std::string kTemplate = crlf("<title>%SMODEL% - %LIBSMODEL%</title>\n"
                                   "%PIC0%%PIC1%%PIC2%%PIC3%%PIC4%%PIC5%\n"
                                   "%PIC6%%PIC7%%PIC8%%PIC9%%PIC10%%PIC11%\n"
                                   "%GRP0%%GRP1%%GRP2%%GRP3%%GRP4%%GRP5%\n"
                                   "%GRP6%%GRP7%%GRP8%%GRP9%%GRP10%%GRP11%\n");

class GroupPage : public LevelFixture {
public:
    void SetUp() override
    {
        // The base comes first: it resets sub_Declare and makes the folders that the next lines
        // fill.
        LevelFixture::SetUp();
        put("Images/trame.GIF", "GIF-trame");
        put("Groups.HTM", kTemplate);
        sub_Declare.Position.CODMOD = "AB";
        sub_Declare.Position.SMOD = "AB1";
    }

    // The limits are DbValue so that a test can store null or a text where a number belongs. The
    // fixed keys match the position set in SetUp.
    void addSubModel(const platform::DbValue &lib, const platform::DbValue &first, const platform::DbValue &last)
    {
        sql(*lang, "INSERT INTO T_SMOD (CODMOD, SMOD, LIB, GRP1, GRP2) VALUES ('AB', 'AB1', ?, ?, ?)",
            {lib, first, last});
    }

    void addGroup(int number, const platform::DbValue &lib)
    {
        sql(*lang, "INSERT INTO T_GRP (GRP, LIB) VALUES (?, ?)", {number, lib});
    }

    std::int32_t run() { return sub_Quarvel::GrpGenerator().GenererPage(""); }
};

TEST_F(GroupPage, OfferedGroupsAreLinkedPicturesAndListEntries)
{
    // The range is 2 to 5: groups 1 and 6 lie just outside it, 3 has a label of blanks and 4 has
    // no row.
    addSubModel("Berline \xE9t\xE9", 2, 5);
    addGroup(1, "Outside the range");
    addGroup(2, "Moteur");
    addGroup(3, "   ");
    addGroup(5, "Freins <avant> & \"arri\xE8re\"");
    addGroup(6, "Outside the range");

    ASSERT_EQ(run(), 0);
    EXPECT_EQ(sub_Declare.LastPage, platform::textFromPath(work / kPage));
    EXPECT_EQ(testsupport::readFile(work / "trame.GIF"), "GIF-trame");
    expectGolden(kPage, "grp_two_to_five.htm");
}

TEST_F(GroupPage, SubModelWithoutItsRowOffersGroupZeroOnly)
{
    // With no T_SMOD row the label is empty, hence "[]", and group 1 shows its "d" picture without
    // a link. The list entry brings its own line end, so the template's line end gives the empty
    // last line.
    addGroup(0, "Groupe z\xE9ro");
    put("Groups.HTM", crlf("[%LIBSMODEL%]%PIC0%%PIC1%\n%GRP0%\n"));
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(portable(page(kPage)),
              crlf("[]<a href=\"navigation:GROUP(0)\"><IMG src=\"@DATA@/Images/GRP/AB/grp0.gif\" border=\"0\""
                   " alt=\"Groupe z&eacute;ro\"></a><IMG src=\"@DATA@/Images/GRP/AB/grp1d.gif\" border=\"0\">\n"
                   "<p>0&nbsp;&nbsp;<a href=\"navigation:GROUP(0)\"><small>Groupe z&eacute;ro</small></a><br>\n"
                   "\n"));
}

TEST_F(GroupPage, FailuresGiveTheirNumberAndLeaveNoEarlierPage)
{
    struct Case {
        const char *name;
        std::function<void(GroupPage &)> arrange;
        std::int32_t number;
    };
    const Case cases[] = {
        {"NullFirstGroup", [](GroupPage &t) { t.addSubModel("x", platform::DbValue::null(), 3); }, 94},
        {"FirstGroupNotANumber", [](GroupPage &t) { t.addSubModel("x", "two", 3); }, 13},
        {"GroupNumberAboveNine",
         [](GroupPage &t) {
             t.addSubModel("x", 0, 12);
             t.addGroup(10, "ten");
         },
         9},
        {"NullSubModelLabel", [](GroupPage &t) { t.addSubModel(platform::DbValue::null(), 0, 3); }, 94},
        {"MissingTemplate",
         [](GroupPage &t) {
             t.addSubModel("x", 0, 3);
             fs::remove(t.data / "Groups.HTM");
         },
         53},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The framework calls SetUp once per test, so each case calls it again to get fresh
        // folders and databases.
        SetUp();
        // Without this earlier page, the check for an empty page could not show that old content
        // is removed.
        testsupport::writeFile(work / kPage, "an earlier sub-model's page");
        c.arrange(*this);
        EXPECT_EQ(run(), c.number);
        EXPECT_FALSE(sub_Quarvel::GrpGenerator().ErrorLib.empty());
        EXPECT_EQ(sub_Declare.LastPage, platform::textFromPath(work / kPage));
        EXPECT_EQ(page(kPage), "");
        TearDown();
    }
}

TEST_F(GroupPage, MissingBackgroundDoesNotEndTheRun)
{
    fs::remove(data / "Images/trame.GIF");
    addSubModel("x", 0, 0);
    EXPECT_EQ(run(), 0);
    EXPECT_NE(page(kPage), "");
}

TEST_F(GroupPage, BackgroundCopyIsMadeAgainWhenChangedAndItsLossIsRecordedWhileACopyStays)
{
    addSubModel("x", 0, 0);
    ASSERT_EQ(run(), 0);
    // Both contents are nine bytes long, so the size cannot give the change away; the bytes have
    // to be compared.
    testsupport::writeFile(work / "trame.GIF", "GIF-other");
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(testsupport::readFile(work / "trame.GIF"), "GIF-trame");

    // Cleared so that the 53 below can only come from the third run. The copy in the work folder
    // is still intact there, yet the missing source makes the copy run and fail.
    sub_Declare.LastErrNumber = 0;
    fs::remove(data / "Images/trame.GIF");
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(sub_Declare.LastErrNumber, 53) << "the copy's failure is recorded as the copy records it";
}

} // namespace
