/*
 * Runs the generator of a group's sub-group page and checks the single HTML file it writes, with
 * its list and its pictures. Tests set the cut type of the sub-model, add sub-groups with their
 * first pages, place picture files in the data folder and call run(). The cut type decides which
 * folder a picture comes from and how its name is built, so cutType() has to agree with the files
 * a test puts there. Errors come back through sub_Declare, as does the path of the page.
 */
#include "clsLevel_test.h"
#include "files.h"

#include "clsSGRP.h"
#include "sub_Quarvel.h"

#include <functional>

using leveltest::crlf;
using leveltest::LevelFixture;
namespace fs = std::filesystem;

namespace {

const std::string kPage = "tmpSgroups.HTM";

class SubGroupPage : public LevelFixture {
public:
    void SetUp() override
    {
        LevelFixture::SetUp();
        put("sGroups.HTM", crlf("<title>%SMODEL% %GROUP% : %LIBGROUP%</title>\n%SGROUPS%\n%SGROUPSPICS%\n"));
        sub_Declare.Position.SMOD = "AB1";
        sub_Declare.Position.GRP = "2";
    }

    // "LASER" selects the pictures under Images/SGRP/L, named by page key; otherwise they come
    // from Images/SGRP/NL, named by sub-group and number. Taking a DbValue lets a test store a
    // null, which is an error.
    void cutType(const platform::DbValue &decoup)
    {
        sql(*lang, "INSERT INTO T_SMOD (CODMOD, SMOD, DECOUP) VALUES ('AB', 'AB1', ?)", {decoup});
    }

    // One sub-group number of sub-group code with its label and first page.
    void addSubGroup(const std::string &code, int number, const platform::DbValue &lib, const std::string &firstPage)
    {
        sql(*lang, "INSERT INTO T_SGRP (GRP, SGRP, SNUM, LIB) VALUES (2, ?, ?, ?)", {code, number, lib});
        // The first page also serves as the last. It matters for laser pictures, which are looked
        // up by the end of its key.
        sql(*lang, "INSERT INTO T_PG_SGRP (SMOD, GRP, SGRP, SNUM, NUMPAGE1, NUMPAGE2) VALUES ('AB1', 2, ?, ?, ?, ?)",
            {code, number, firstPage, firstPage});
    }

    void run()
    {
        sub_Declare.LastErrNumber = 0;
        sub_Declare.LastErrText.clear();
        sub_Quarvel::SgrpGenerator().Lister_sGroups();
    }

    // The src of the first picture link of the page.
    std::string firstPicture()
    {
        // portable() makes the path independent of the test's folder, so results can be compared
        // with "@DATA@/...".
        const std::string text = portable(page(kPage));
        const auto at = text.find("<img src=\"");
        // A readable value instead of a wrong cut from the text, so a page without pictures fails
        // with a clear message.
        if (at == std::string::npos)
            return "(none)";
        const auto from = at + 10;
        return text.substr(from, text.find('"', from) - from);
    }
};

TEST_F(SubGroupPage, ListAndPicturesOfEveryRow)
{
    cutType("MECA");
    sql(*lang, "INSERT INTO T_GRP (GRP, LIB) VALUES (2, 'Moteur & bo\xEEte')");
    // B20 goes in before A10 and has a blank label, and the other labels need escaping. One
    // picture exists, for number 1 of A10, so the rows differ in whether they find theirs.
    addSubGroup("B20", 1, "  ", "AB1  2 B20001");
    addSubGroup("A10", 1, "Culasse <haute>", "AB1  2 A10001");
    addSubGroup("A10", 2, "Culasse \xE9t\xE9", "AB1  2 A10005");
    put("Images/SGRP/NL/2/A1001A.GIF", "GIF");

    run();
    EXPECT_EQ(sub_Declare.LastErrNumber, 0) << sub_Declare.LastErrText;
    EXPECT_EQ(sub_Declare.LastPage, platform::textFromPath(work / kPage));
    expectGolden(kPage, "sgrp_named.htm");
}

TEST_F(SubGroupPage, GroupWithoutSubGroupsAndWithoutLabel)
{
    cutType("MECA");
    run();
    // A group without a row in T_GRP is titled "Sans titre", and the table is still written when
    // it has no rows.
    EXPECT_EQ(page(kPage), crlf("<title>AB1 2 : Sans titre</title>\n"
                                "<table border=\"0\" width=\"100%\" cellspacing=\"3\"></table>\n\n\n"));
}

TEST_F(SubGroupPage, LaserCutPictureIsTheLargestNotAboveTheKey)
{
    struct Case {
        const char *name;
        std::vector<std::string> pictures;
        std::string firstPage;
        std::string expected;
    };
    const std::vector<std::string> three{"S01001.GIF", "S01030.GIF", "S01050.GIF"};
    // The key is the end of the first page, S01045 in "AB1  2 S01045". Of S01001, S01030 and
    // S01050 the largest not above it is S01030. When all lie above the key the lowest is taken,
    // as for S01000. The name keeps the case of the file found, but the extension is written as
    // .GIF, so s01050.gif gives s01050.GIF.
    const Case cases[] = {
        {"BetweenTwo", three, "AB1  2 S01045", "S01030.GIF"},
        {"BelowAll", three, "AB1  2 S01000", "S01001.GIF"},
        {"AboveAll", three, "AB1  2 S01099", "S01050.GIF"},
        {"OwnPicture", {"S01001.GIF", "S01045.GIF", "S01050.GIF"}, "AB1  2 S01045", "S01045.GIF"},
        {"SingleLowerCaseKeepsItsCase", {"s01050.gif"}, "AB1  2 S01001", "s01050.GIF"},
        {"OtherSubGroupsDoNotCount", {"S02001.GIF", "S01030.GIF", "S01050.GIF"}, "AB1  2 S01045", "S01030.GIF"},
        {"NoPicture", {}, "AB1  2 S01045", "no_pic.gif"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        cutType("LASER");
        addSubGroup("S01", 1, "x", c.firstPage);
        for (const std::string &name : c.pictures)
            put("Images/SGRP/L/2/" + name, "GIF");
        run();
        EXPECT_EQ(sub_Declare.LastErrNumber, 0) << sub_Declare.LastErrText;
        // The substitute picture lies one folder above those of the groups.
        const std::string folder = c.expected == "no_pic.gif" ? "@DATA@/Images/SGRP/" : "@DATA@/Images/SGRP/L/2/";
        EXPECT_EQ(firstPicture(), folder + c.expected);
        TearDown();
    }
}

TEST_F(SubGroupPage, NonLaserPictureIsNamedBySubGroup)
{
    cutType(platform::DbValue());
    // Removes the row just added, so the generator meets a sub-model without any cut type. It must
    // then fall back to the non-laser name: S01, the number as two digits and A give S0101A,
    // although a laser picture exists too.
    sql(*lang, "DELETE FROM T_SMOD");
    addSubGroup("S01", 1, "x", "AB1  2 S01045");
    put("Images/SGRP/NL/2/S0101A.GIF", "GIF");
    put("Images/SGRP/L/2/S01045.GIF", "GIF");
    run();
    EXPECT_EQ(firstPicture(), "@DATA@/Images/SGRP/NL/2/S0101A.GIF");
}

TEST_F(SubGroupPage, AThousandRowsFillThePageAndOneMoreEndsTheRun)
{
    cutType("MECA");
    // One transaction for the two thousand inserts, instead of a commit for each.
    sql(*lang, "BEGIN");
    for (int i = 0; i < 1000; ++i)
        addSubGroup("A10", i, "x", "AB1  2 A10001");
    sql(*lang, "COMMIT");
    run();
    EXPECT_EQ(sub_Declare.LastErrNumber, 0) << sub_Declare.LastErrText;
    // Numbers start at 0, so the thousandth row is A10.999; its link shows that the page was
    // filled to the end.
    EXPECT_NE(page(kPage).find("navigation:SGROUP(A10.999)"), std::string::npos);

    addSubGroup("A10", 1000, "x", "AB1  2 A10001");
    run();
    EXPECT_EQ(sub_Declare.LastErrNumber, 9);
    // A run that fails on the extra row leaves the page empty, not cut off or with the previous
    // content.
    EXPECT_EQ(page(kPage), "");
}

TEST_F(SubGroupPage, FailuresAreRecordedAndLeaveNoEarlierPage)
{
    struct Case {
        const char *name;
        std::function<void(SubGroupPage &)> arrange;
        std::int32_t number;
    };
    // Null values give 94 and a missing template 53. The last case reaches a limit on the pictures
    // of one sub-group: the files S01100 to S01199 are a hundred, and the run ends with 9.
    const Case cases[] = {
        {"NullCutType", [](SubGroupPage &t) { t.cutType(platform::DbValue::null()); }, 94},
        {"NullGroupLabel",
         [](SubGroupPage &t) {
             t.cutType("MECA");
             t.sql(*t.lang, "INSERT INTO T_GRP (GRP, LIB) VALUES (2, NULL)");
         },
         94},
        {"MissingTemplate",
         [](SubGroupPage &t) {
             t.cutType("MECA");
             fs::remove(t.data / "sGroups.HTM");
         },
         53},
        {"HundredPicturesOfOneSubGroup",
         [](SubGroupPage &t) {
             t.cutType("LASER");
             t.addSubGroup("S01", 1, "x", "AB1  2 S01500");
             for (int i = 0; i < 100; ++i)
                 t.put("Images/SGRP/L/2/S01" + std::to_string(100 + i) + ".GIF", "GIF");
         },
         9},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Stands for the page of a group shown before, which must not survive a failed run under
        // the same name.
        testsupport::writeFile(work / kPage, "an earlier group's page");
        c.arrange(*this);
        run();
        EXPECT_EQ(sub_Declare.LastErrNumber, c.number);
        EXPECT_FALSE(sub_Declare.LastErrText.empty());
        EXPECT_EQ(sub_Declare.LastPage, platform::textFromPath(work / kPage));
        EXPECT_EQ(page(kPage), "");
        TearDown();
    }
}

} // namespace
