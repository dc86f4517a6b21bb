#include "image_converter.h"

#include "process.h"
#include "test_paths.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Settings and links name folders in any case: the converter, which takes
// names as the file system spells them, is given the existing ones.
TEST(ImageConversion, FindsInputAndOutputFoldersWrittenInAnotherCase)
{
    const fs::path root = testsupport::freshDir("image_converter_case");
    const fs::path drawing = root / "disc/Dessins/r211/R2110001.tif";
    fs::create_directories(drawing.parent_path());
    fs::create_directories(root / "work");
    platform::RunOptions make;
    make.limit = std::chrono::seconds(60);
    ASSERT_EQ(platform::runAndWait("convert", {"-size", "8x6", "xc:red", "tiff:" + drawing.native()}, make).exitCode,
              0);

    const platform::ImageConversion run = platform::imageConversion(
        root / "DISC/./Dessins/R211/R2110001.TIF", "tiff", {}, root / "WORK/tmpPrt.gif", "gif");
    EXPECT_EQ(run.workingDir.lexically_normal(), drawing.parent_path());
    platform::RunOptions options;
    options.workingDir = run.workingDir;
    options.limit = std::chrono::seconds(60);
    EXPECT_EQ(platform::runAndWait("convert", run.args, options).exitCode, 0);
    EXPECT_TRUE(fs::is_regular_file(root / "work/tmpPrt.gif"));
}

} // namespace
