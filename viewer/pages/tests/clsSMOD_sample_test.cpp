/*
 * Generates the sub-model pages of two models from the sample disc and checks which template slots
 * were filled, emptied or left as they stood. The fixture sets up the shared sub_Declare globals
 * and page() goes through the generator to the file in the work folder. Without the disc's data
 * the tests are skipped.
 */
#include "files.h"

#include "clsSMOD.h"
#include "database.h"
#include "folders.h"
#include "sub_Declare.h"
#include "sub_Quarvel.h"
#include "test_paths.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// The sub-model pages of the sample disc, as a new user first sees them.
class SampleSubModelPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        const fs::path data = testsupport::stageDir() / "disc" / "DATA";
        if (!fs::exists(data / "ORVA_ALL.MDB"))
            GTEST_SKIP() << "no sample disc under " << data;
        orva::resetDeclare();
        work = testsupport::freshDir("SampleSubModelPage." +
                                     std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        auto &d = sub_Declare;
        d.DbLang = platform::Database::open(data / "FR" / "ORVA_FR.MDB", platform::OpenMode::SharedReadOnly);
        d.HtmlDir = platform::textFromPath(data);
        d.TempDir = platform::textFromPath(work);
    }
    void TearDown() override { orva::resetDeclare(); }

    std::string page(const std::string &model)
    {
        sub_Declare.Position.CODMOD = model;
        // GenererPage reports failure by its return value, 0 for success; EXPECT, unlike ASSERT,
        // may be used in a function that returns a string.
        EXPECT_EQ(sub_Quarvel::SmodGenerator().GenererPage(""), 0);
        return testsupport::readFile(work / "tmpSModels.HTM");
    }

    fs::path work;
};

TEST_F(SampleSubModelPage, FirstModelShowsOnlyItsSubModelsAndTheVanKeepsTheEmptySlots)
{
    const std::string first = page("R21");
    EXPECT_NE(first.find("navigation:CATALOG(R211)"), std::string::npos);
    EXPECT_EQ(first.find("navigation:CATALOG()"), std::string::npos);
    EXPECT_EQ(first.find("&nbsp;:&nbsp;</a>"), std::string::npos);
    // A "%R2" left in the page would be a placeholder of one of this model's codes that nothing
    // replaced.
    EXPECT_EQ(first.find("%R2"), std::string::npos);

    const std::string van = page("C08");
    std::size_t empty = 0;
    // Each search starts one character after the last hit, so no link is counted twice.
    for (std::size_t at = van.find("navigation:CATALOG()"); at != std::string::npos;
         at = van.find("navigation:CATALOG()", at + 1))
        ++empty;
    EXPECT_EQ(empty, 3u);
    EXPECT_NE(van.find("%C088%"), std::string::npos) << "a code the query did not return stays as it is";
}

} // namespace
