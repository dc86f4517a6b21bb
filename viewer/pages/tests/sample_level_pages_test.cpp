/*
 * Generates sub-model and sub-group pages from the sample disc in one fixture and checks slots and
 * pictures in the resulting HTML. SetUp points the shared sub_Declare globals at the disc's data
 * and at a work folder of the test's own. The two page helpers each set their part of the
 * position, run their generator and return the file it wrote. Here an absent sample disc fails the
 * tests.
 */
#include "files.h"

#include "clsSGRP.h"
#include "clsSMOD.h"
#include "database.h"
#include "folders.h"
#include "sub_Declare.h"
#include "sub_Quarvel.h"
#include "test_paths.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// The level pages of the sample disc as a new user first sees them: the first
// model shows no test case, the cases live on models further down.
class SampleLevelPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        const fs::path data = testsupport::stageDir() / "disc" / "DATA";
        // FAIL is fatal and returns from SetUp at once, so the globals are not set up and gtest
        // leaves the test body out.
        if (!fs::exists(data / "ORVA_ALL.MDB"))
            FAIL() << testsupport::stageMissing();
        orva::resetDeclare();
        work = testsupport::freshDir("SampleLevelPages." +
                                     std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        auto &d = sub_Declare;
        d.DbLang = platform::Database::open(data / "FR" / "ORVA_FR.MDB", platform::OpenMode::SharedReadOnly);
        d.HtmlDir = platform::textFromPath(data);
        d.TempDir = platform::textFromPath(work);
        d.SANS_TITRE = "Sans titre";
    }
    void TearDown() override { orva::resetDeclare(); }

    // The sub-model generator hands its error number back, so the result is checked directly; the
    // sub-group helper below has to look in the globals instead.
    std::string subModelPage(const std::string &model)
    {
        sub_Declare.Position.CODMOD = model;
        EXPECT_EQ(sub_Quarvel::SmodGenerator().GenererPage(""), 0);
        return testsupport::readFile(work / "tmpSModels.HTM");
    }

    std::string subGroupPage(const std::string &subModel, const std::string &group)
    {
        sub_Declare.Position.SMOD = subModel;
        sub_Declare.Position.GRP = group;
        // Lister_sGroups is judged by this global, so a number from the previous page in the loops
        // below must not linger.
        sub_Declare.LastErrNumber = 0;
        sub_Quarvel::SgrpGenerator().Lister_sGroups();
        EXPECT_EQ(sub_Declare.LastErrNumber, 0) << subModel << " " << group << ": " << sub_Declare.LastErrText;
        return testsupport::readFile(work / "tmpSgroups.HTM");
    }

    fs::path work;
};

TEST_F(SampleLevelPages, SubModelsFirstModelShowsOnlyItsSubModelsAndTheVanKeepsTheEmptySlots)
{
    const std::string first = subModelPage("R21");
    EXPECT_NE(first.find("navigation:CATALOG(R211)"), std::string::npos);
    EXPECT_EQ(first.find("navigation:CATALOG()"), std::string::npos);
    EXPECT_EQ(first.find("&nbsp;:&nbsp;</a>"), std::string::npos);
    EXPECT_EQ(first.find("%R2"), std::string::npos);

    const std::string van = subModelPage("C08");
    std::size_t empty = 0;
    // Counts the links with an empty code: the search resumes just behind the start of each hit
    // and ends when none is left.
    for (std::size_t at = van.find("navigation:CATALOG()"); at != std::string::npos;
         at = van.find("navigation:CATALOG()", at + 1))
        ++empty;
    EXPECT_EQ(empty, 3u);
    EXPECT_NE(van.find("%C088%"), std::string::npos) << "a code the query did not return stays as it is";
}

TEST_F(SampleLevelPages, SubGroupsFirstModelShowsAPictureForEverySubGroup)
{
    // Two sub-models with five groups each make ten pages, and the streamed codes tell which one
    // failed.
    for (const std::string subModel : {"R211", "R212"}) {
        for (const std::string group : {"1", "2", "3", "4", "5"}) {
            const std::string text = subGroupPage(subModel, group);
            EXPECT_NE(text.find("<img src="), std::string::npos) << subModel << " " << group;
            EXPECT_EQ(text.find("no_pic.gif"), std::string::npos) << subModel << " " << group;
        }
    }
}

TEST_F(SampleLevelPages, SubGroupsMissingPicturesAreFurtherDown)
{
    struct Case {
        const char *subModel;
        const char *group;
        const char *subGroup;
    };
    // a sub-model whose pictures are by sub-group, and a laser-cut one
    for (const Case c : {Case{"T3A0", "0", "0A0"}, Case{"M451", "4", "4C0"}}) {
        // The helper has checked the error number by now, so a missing picture is an ordinary page
        // and not an error.
        const std::string text = subGroupPage(c.subModel, c.group);
        const std::string noPicture = "no_pic.gif\" border=\"0\" alt=\"[" + std::string(c.subGroup) + "]";
        EXPECT_NE(text.find(noPicture), std::string::npos) << c.subModel << " " << c.group;
    }
}

} // namespace
