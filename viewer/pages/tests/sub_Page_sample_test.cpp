/*
 * Runs the page header and part list builders against the sample disc's own databases and compares
 * their output with golden files or searches it for texts. The fixture opens the databases and
 * resets the globals the builders work from. A test then calls show, which sets the position, runs
 * the header builder before the part list builder and keeps both results for the checks.
 */
#include "sub_Page_fixture.h"
#include "files.h"
#include "sub_Page_header.h"
#include "sub_Page_partlist.h"

#include "frmPage_lines.h"
#include "sub_Declare.h"
#include "sub_Page_validity.h"
#include "sub_Page_worktables.h"
#include "page_words.h"
#include "test_paths.h"

namespace pagetest {
namespace {

// Drawing pages of the sample disc, built as the page window builds them.
class SamplePage : public ::testing::Test {
protected:
    void SetUp() override
    {
        const fs::path stage = testsupport::stageDir();
        const fs::path dataDir = stage / "disc" / "DATA";
        // FAIL returns from SetUp, so without the sample disc the test body does not run and the
        // test counts as failed, not as skipped.
        if (!fs::exists(dataDir / "ORVA_ALL.MDB"))
            FAIL() << testsupport::stageMissing();
        orva::resetDeclare();
        resetFrmPageLines();
        // These counters are globals like sub_Declare, so what an earlier test left in them would
        // otherwise carry over into this page.
        sub_Page::LineNo = 1;
        sub_Page::ListBase = 0;
        work = testsupport::freshDir("SamplePage." +
                                     std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // The work database is opened writable, so each test gets its own copy in a folder named
        // after it and the pristine file stays unchanged.
        fs::copy_file(testsupport::pristineProgramDir() / "ORVA_WORK.MDB", work / "ORVA_WORK.MDB");
        auto &d = sub_Declare;
        d.DbAll = platform::Database::open(dataDir / "ORVA_ALL.MDB", platform::OpenMode::SharedReadOnly);
        d.DbLang = platform::Database::open(dataDir / "FR" / "ORVA_FR.MDB", platform::OpenMode::SharedReadOnly);
        d.DbWork = platform::Database::open(work / "ORVA_WORK.MDB", platform::OpenMode::SharedWritable);
        d.HtmlDir = platform::textFromPath(dataDir);
        d.TempDir = platform::textFromPath(work);
        testsupport::setFrenchPageWords();
    }
    void TearDown() override
    {
        orva::resetDeclare();
        resetFrmPageLines();
    }

    void show(const std::string &smod, const std::string &grp, const std::string &sgrp, const std::string &rub)
    {
        auto &pos = sub_Declare.Position;
        pos.SMOD = smod;
        pos.GRP = grp;
        pos.SGRP = sgrp;
        pos.RUB = rub;
        // Both builders take the page from sub_Declare.Position and return the path of the file
        // they wrote, so the position must be complete before the first call.
        header = testsupport::readFile(platform::pathFromText(sub_Page::Build_Page_Header()));
        partList = testsupport::readFile(platform::pathFromText(sub_Page::Build_Part_List()));
    }

    fs::path work;
    std::string header;
    std::string partList;
};

TEST_F(SamplePage, PageWithEveryKindOfLine)
{
    show("R211", "1", "1A0", "001");
    EXPECT_EQ(sub_Declare.LastErrNumber, 0) << sub_Declare.LastErrText;
    expectGolden("sample_R211_1A0001_header.htm", header);
    expectGolden("sample_R211_1A0001_partlist.htm", partList);
    expectGolden("sample_R211_1A0001_print.htm", sub_Declare.PagePrintBlock);
}

TEST_F(SamplePage, LabelZoneKeepsTheSpecialBlankOfAnEnliCodeAndDropsAReferenceWithoutSupplier)
{
    show("C081", "1", "1A0", "001");
    EXPECT_EQ(sub_Declare.LastErrNumber, 0) << sub_Declare.LastErrText;
    // The hex escape ends at K, which is no hex digit; a following 0-9 or A-F would be read as
    // part of it.
    EXPECT_NE(header.find("Fin E\x9DK12-0317"), std::string::npos);
    // This supplier reference must be found, or an empty header would satisfy the absence check on
    // the next line.
    EXPECT_NE(header.find("FR-2210"), std::string::npos);
    EXPECT_EQ(header.find("FR-2299"), std::string::npos);
}

TEST_F(SamplePage, PageWithoutLabelRows)
{
    show("R211", "1", "1A0", "002");
    EXPECT_NE(header.find("Sans titre"), std::string::npos);
    expectGolden("sample_R211_1A0002_partlist.htm", partList);
}

} // namespace
} // namespace pagetest
