#include "clsStavrix.h"

#include "price_fixture.h"
#include "test_paths.h"
#include "sub_Commun_text.h"

#include "files.h"

#include <gtest/gtest.h>

using orva::clsStavrix;
using orva::SysTime;

namespace {

TEST(FileInfoPaths, SplitAtTheLastSeparator)
{
    // In each row folder plus name gives the path back: the separator stays with the folder, and
    // either part may be empty.
    struct Case {
        std::string path, folder, name;
    } cases[] = {
        {"C:\\DATA\\FILE.DAT", "C:\\DATA\\", "FILE.DAT"},
        {"/srv/orva/tarv0205.dat", "/srv/orva/", "tarv0205.dat"},
        {"FILE.DAT", "", "FILE.DAT"},
        {"/srv/orva/", "/srv/orva/", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(clsStavrix::Get_FilePath(c.path), c.folder);
        EXPECT_EQ(clsStavrix::Get_FileName(c.path), c.name);
    }
}

TEST(FileInfoRecord, PriceFileHasSizeTimesAndNoVersion)
{
    const auto dir = testsupport::freshDir("fileinfo");
    const auto file = dir / "tarv0101.dat";
    testsupport::writeFile(file, pricetest::records(3));
    pricetest::setLocalMtime(file, 2024, 3, 25, 10, 5);
    orva::FileInfo info;
    ASSERT_TRUE(clsStavrix::Get_FileInfo(platform::textFromPath(file), info));
    // Three records of 52 bytes each make 156.
    EXPECT_EQ(info.Size, 156);
    EXPECT_EQ(info.FileName, "tarv0101.dat");
    EXPECT_EQ(info.FilePath, platform::textFromPath(dir) + "/");
    EXPECT_EQ(info.LastWrite, (SysTime{2024, 3, 25, 10, 5, 0}));
    EXPECT_EQ(info.FileType, 0u);
    EXPECT_EQ(info.TypeText, "Unknown");
    EXPECT_EQ(info.ProductMajor, 0);
    EXPECT_FALSE(info.IsDirectory);

    orva::FileInfo missing;
    EXPECT_FALSE(clsStavrix::Get_FileInfo(platform::textFromPath(dir / "none.dat"), missing));
    EXPECT_EQ(missing.Size, 0);
    EXPECT_EQ(missing.LastWrite, SysTime{});
}

TEST(FormatSysTime, ZeroDateGivesTimeAndMidnightGivesDate)
{
    // 1899-12-30 is day zero of Automation dates, so only the time part counts here.
    const std::string timeOnly = clsStavrix::Format_SysTime({1899, 12, 30, 10, 5, 7});
    const std::string dateOnly = clsStavrix::Format_SysTime({2002, 3, 25, 0, 0, 0});
    const std::string both = clsStavrix::Format_SysTime({2002, 3, 25, 10, 5, 7});
    EXPECT_NE(timeOnly.find("10"), std::string::npos);
    EXPECT_EQ(dateOnly.find(':'), std::string::npos);
    EXPECT_EQ(both, dateOnly + " " + timeOnly);
}

TEST(NlsError, DescriptionByCode)
{
    struct Case {
        std::int32_t code;
        std::string text;
    } cases[] = {{87, "Invalid parameter."},
                 {122, "Insufficient buffer."},
                 {1004, "Invalid flags."},
                 {1400, "Unknown system error (578)."}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        try {
            clsStavrix::Raise_NlsError(c.code);
        } catch (const platform::VbError &e) {
            EXPECT_EQ(e.number(), -2147221504);
            EXPECT_EQ(std::string(e.what()), c.text);
        }
    }
}

} // namespace
