/*
 * Runs real copies in a scratch folder and checks the bytes, the percentages seen on the way and
 * what remains after a failure. SetUp hooks processEvents so that each call records the current
 * percentage; tests that interrupt a copy put their own hook in its place. One copier serves all
 * copies of a test, so its percentage and the recorded list carry over from one copy to the next.
 */
#include "FileCopyClass.h"
#include "files.h"
#include "test_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using testsupport::readFile;
using testsupport::writeFile;

struct FileCopyFixture : ::testing::Test {
    fs::path dir = testsupport::freshDir("filecopy");
    FileCopyClass copier;
    std::vector<int> percents;

    void SetUp() override
    {
        // The lengths in the tests lie around this size: 31999 is one byte short of a piece, 32000
        // exactly one, 128001 four pieces and a byte.
        copier.CacheSize = 32000;
        copier.processEvents = [this] { percents.push_back(copier.PercentREady()); };
    }

    std::string copy(std::size_t length, const std::string &name = "out/sub/file.bin")
    {
        std::string bytes(length, '\0');
        // The cycle of 23 letters does not divide 32000: byte 32000 is 'a' + 7, so a piece
        // repeated or out of place changes the content.
        for (std::size_t i = 0; i < length; ++i)
            bytes[i] = static_cast<char>('a' + i % 23);
        writeFile(dir / "src.bin", bytes);
        copier.Copy(platform::textFromPath(dir / "src.bin"), platform::textFromPath(dir / name));
        return bytes;
    }

    // Names in the destination folder beginning with '.', left by a copy.
    std::vector<std::string> leftovers(const fs::path &folder)
    {
        std::vector<std::string> names;
        for (const auto &entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().front() == '.')
                names.push_back(entry.path().filename().string());
        return names;
    }
};

struct ChunkCase {
    std::size_t length;
    std::vector<int> percents;
    int finalPercent;
};

TEST_F(FileCopyFixture, ChunkedCopyReportsWrittenShare)
{
    // The expected share moves after every second full piece: of 100000 bytes, 64 percent stands
    // after two pieces and stays through the third and the short fourth. 64000 of 128001 rounds to
    // 50.
    const ChunkCase cases[] = {
        {100000, {0, 64, 64, 64}, 64},
        {32000, {0}, 0},
        {64000, {0, 100}, 100},
        {128001, {0, 50, 50, 100, 100}, 100},
    };
    for (const ChunkCase &c : cases) {
        SCOPED_TRACE(c.length);
        percents.clear();
        const std::string bytes = copy(c.length);
        EXPECT_EQ(percents, c.percents);
        EXPECT_EQ(copier.PercentREady(), c.finalPercent);
        EXPECT_EQ(readFile(dir / "out/sub/file.bin"), bytes);
    }
}

TEST_F(FileCopyFixture, SmallFileIsOnePieceAndKeepsThePercent)
{
    // Leaves the percentage at 64, so that a small copy that touched it would show.
    copy(100000);
    percents.clear();
    for (const std::size_t length : {31999, 0}) {
        SCOPED_TRACE(length);
        const std::string bytes = copy(length);
        EXPECT_TRUE(percents.empty());
        EXPECT_EQ(copier.PercentREady(), 64);
        EXPECT_EQ(readFile(dir / "out/sub/file.bin"), bytes);
    }
}

TEST_F(FileCopyFixture, ExistingDestinationIsReplacedWhole)
{
    // The old file is longer than the first copy; without truncation a tail of 'x' would remain.
    writeFile(dir / "out/sub/file.bin", std::string(200000, 'x'));
    const std::string shorter = copy(70000);
    EXPECT_EQ(readFile(dir / "out/sub/file.bin"), shorter);
    const std::string longer = copy(300000);
    EXPECT_EQ(readFile(dir / "out/sub/file.bin"), longer);
}

TEST_F(FileCopyFixture, MissingSourceOnlyNamesTheFile)
{
    const std::string missing = platform::textFromPath(dir / "nothing.bin");
    // A missing source raises nothing: the copier takes the name, and no destination folder is
    // made.
    copier.Copy(missing, platform::textFromPath(dir / "out/nothing.bin"));
    EXPECT_EQ(copier.FileInCopy(), missing);
    EXPECT_FALSE(fs::exists(dir / "out"));
}

TEST_F(FileCopyFixture, FailureMidwayLeavesTheEarlierFileAndNoPartOne)
{
    writeFile(dir / "out/file.bin", "earlier");
    writeFile(dir / "src.bin", std::string(200000, 'n'));
    // The source shrinks under the copy: the next read fails.
    copier.processEvents = [this] { fs::resize_file(dir / "src.bin", 1000); };
    EXPECT_THROW(copier.Copy(platform::textFromPath(dir / "src.bin"), platform::textFromPath(dir / "out/file.bin")), fs::filesystem_error);
    EXPECT_EQ(readFile(dir / "out/file.bin"), "earlier");
    EXPECT_TRUE(leftovers(dir / "out").empty());
}

TEST_F(FileCopyFixture, AbandonedCopyCanBeDiscarded)
{
    writeFile(dir / "src.bin", std::string(200000, 'n'));
    // leftovers walks this folder, and directory_iterator throws when it is absent.
    fs::create_directories(dir / "out");
    std::vector<std::string> during;
    copier.processEvents = [&] {
        // The list must be taken before the discard removes the file; once filled, it keeps later
        // calls from acting again.
        if (during.empty()) {
            during = leftovers(dir / "out");
            copier.discardPartial();
        }
    };
    EXPECT_THROW(copier.Copy(platform::textFromPath(dir / "src.bin"), platform::textFromPath(dir / "out/file.bin")), fs::filesystem_error);
    EXPECT_EQ(during.size(), 1u);
    EXPECT_FALSE(fs::exists(dir / "out/file.bin"));
    EXPECT_TRUE(leftovers(dir / "out").empty());
}

TEST_F(FileCopyFixture, ProgramStaysExecutable)
{
    writeFile(dir / "prog", "#!/bin/sh\n");
    fs::permissions(dir / "prog", fs::perms::owner_all);
    copier.Copy(platform::textFromPath(dir / "prog"), platform::textFromPath(dir / "out/prog"));
    EXPECT_NE(fs::status(dir / "out/prog").permissions() & fs::perms::owner_exec, fs::perms::none);
}

TEST_F(FileCopyFixture, MakeSubDirCreatesEachFolderOfThePath)
{
    copier.MakeSubDir(platform::textFromPath(dir / "a/b/c/"));
    EXPECT_TRUE(fs::is_directory(dir / "a/b/c"));
    // Neither path names a folder to make; the test passes if no exception comes out.
    copier.MakeSubDir("/");
    copier.MakeSubDir("");
}

} // namespace
