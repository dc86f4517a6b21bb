/*
 * Generates sub-group pages from the sample disc's database and checks which of them fall back to
 * no_pic.gif. The fixture points the shared sub_Declare globals at the disc and at a work folder;
 * page() then sets the position, runs the generator and reads back the file it wrote. The globals
 * are reset before and after each test, so no position or open database is carried over. Without
 * the disc's data the tests are skipped.
 */
#include "files.h"

#include "clsSGRP.h"
#include "database.h"
#include "folders.h"
#include "sub_Declare.h"
#include "sub_Quarvel.h"
#include "test_paths.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// The sub-group pages of the sample disc: the first model's show a picture
// for every sub-group, the missing pictures are on models further down.
class SampleSubGroupPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        const fs::path data = testsupport::stageDir() / "disc" / "DATA";
        if (!fs::exists(data / "ORVA_ALL.MDB"))
            GTEST_SKIP() << "no sample disc under " << data;
        orva::resetDeclare();
        // The running test's name is part of the folder name, so two tests of this fixture do not
        // share one tmpSgroups.HTM.
        work = testsupport::freshDir("SampleSubGroupPage." +
                                     std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        auto &d = sub_Declare;
        d.DbLang = platform::Database::open(data / "FR" / "ORVA_FR.MDB", platform::OpenMode::SharedReadOnly);
        d.HtmlDir = platform::textFromPath(data);
        d.TempDir = platform::textFromPath(work);
        d.SANS_TITRE = "Sans titre";
    }
    void TearDown() override { orva::resetDeclare(); }

    std::string page(const std::string &subModel, const std::string &group)
    {
        sub_Declare.Position.SMOD = subModel;
        sub_Declare.Position.GRP = group;
        // The error number is a global, so it is cleared first: one left by an earlier call would
        // fail the check below.
        sub_Declare.LastErrNumber = 0;
        sub_Quarvel::SgrpGenerator().Lister_sGroups();
        EXPECT_EQ(sub_Declare.LastErrNumber, 0) << subModel << " " << group << ": " << sub_Declare.LastErrText;
        return testsupport::readFile(work / "tmpSgroups.HTM");
    }

    fs::path work;
};

TEST_F(SampleSubGroupPage, FirstModelShowsAPictureForEverySubGroup)
{
    for (const std::string subModel : {"R211", "R212"}) {
        for (const std::string group : {"1", "2", "3", "4", "5"}) {
            const std::string text = page(subModel, group);
            EXPECT_NE(text.find("<img src="), std::string::npos) << subModel << " " << group;
            EXPECT_EQ(text.find("no_pic.gif"), std::string::npos) << subModel << " " << group;
        }
    }
}

TEST_F(SampleSubGroupPage, MissingPicturesAreFurtherDown)
{
    struct Case {
        const char *subModel;
        const char *group;
        const char *subGroup;
    };
    // a sub-model whose pictures are by sub-group, and a laser-cut one
    for (const Case c : {Case{"T3A0", "0", "0A0"}, Case{"M451", "4", "4C0"}}) {
        const std::string text = page(c.subModel, c.group);
        // The piece runs from the picture's name to the alt text, which ties the missing picture
        // to one sub-group, [0A0] in the first case.
        const std::string noPicture = "no_pic.gif\" border=\"0\" alt=\"[" + std::string(c.subGroup) + "]";
        EXPECT_NE(text.find(noPicture), std::string::npos) << c.subModel << " " << c.group;
    }
}

} // namespace
