/*
 * Checks the file, folder, drive and child process helpers of sub_Commun. The file tests work in a
 * fresh folder and read the outcome from the return value, the disk and the LastErr fields of the
 * shared sub_Declare, which therefore has to be reset between cases that look at errors. Drive
 * tests replace the mounts and volume labels with a fake probe, while the process tests start real
 * system programs.
 */
#include "sub_Commun_files.h"
#include "files.h"

#include "sub_Declare.h"
#include "fake_drives.h"
#include "test_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

// A fresh folder per test, and a clean error record.
class FilesFixture : public testing::Test {
protected:
    void SetUp() override
    {
        orva::resetDeclare();
        m_dir = testsupport::freshDir(testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override
    {
        std::error_code ec;
        // Gives the owner full rights on the test folder again. The error_code form keeps a
        // failure here from throwing out of TearDown.
        fs::permissions(m_dir, fs::perms::owner_all, fs::perm_options::add, ec);
        orva::resetDeclare();
    }
    // Gives the text form that the helpers take, while the checks themselves use m_dir paths.
    std::string at(const std::string &relative) const { return platform::textFromPath(m_dir / relative); }

    fs::path m_dir;
};

TEST_F(FilesFixture, FileExistsCases)
{
    testsupport::writeFile(m_dir / "data" / "ORVA_ALL.MDB", "db");
    testsupport::writeFile(m_dir / "data" / "README", "dotless");
    testsupport::writeFile(m_dir / "hidden" / ".secret", "x");
    fs::create_directories(m_dir / "folders" / "sub");
    testsupport::writeFile(m_dir / "ro" / "locked.txt", "x");
    fs::permissions(m_dir / "ro" / "locked.txt", fs::perms::owner_read);
    // A path counts only when it leads to a visible file: a folder's own path, a pattern that
    // finds just folders and one that finds just a dot file all give false. "READ*.*" still
    // matches README, so the dot in the pattern does not demand one in the name.
    const struct {
        const char *name;
        std::string path;
        bool exists;
    } cases[] = {
        {"a file", at("data/ORVA_ALL.MDB"), true},
        {"name in other case", at("DATA/orva_all.mdb"), true},
        {"backslashes read as folders", at("data") + "\\ORVA_ALL.MDB", true},
        {"read-only file counts", at("ro/locked.txt"), true},
        {"folder's own path", at("data"), false},
        {"pattern over files", at("data/*.*"), true},
        {"star-dot-star matches a dotless name", at("data/READ*.*"), true},
        {"pattern over a folder of folders", at("folders/*.*"), false},
        {"hidden file", at("hidden/*.*"), false},
        {"missing file", at("data/none.htm"), false},
        {"missing folder", at("none/x.htm"), false},
        {"empty path", "", false},
        {"an address", "http://host/page.htm", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sub_Commun::File_Exists(c.path), c.exists);
    }
}

TEST_F(FilesFixture, CopyFileCreatesFolderChainAndOverwrites)
{
    testsupport::writeFile(m_dir / "src.txt", "new");
    // None of a, b and c exists yet; the chain is created because the third argument is left at
    // its default.
    EXPECT_EQ(sub_Commun::Copy_File(at("src.txt"), at("a/b/c/dst.txt")), 0);
    EXPECT_EQ(testsupport::readFile(m_dir / "a/b/c/dst.txt"), "new");
    // The second text differs from the first, so the check below fails if an existing destination
    // is kept.
    testsupport::writeFile(m_dir / "src.txt", "newer");
    EXPECT_EQ(sub_Commun::Copy_File(at("src.txt"), at("a/b/c/dst.txt")), 0);
    EXPECT_EQ(testsupport::readFile(m_dir / "a/b/c/dst.txt"), "newer");
    EXPECT_EQ(sub_Declare.LastErrNumber, 0);
}

TEST_F(FilesFixture, CopyFileMakesReadOnlySourceWritable)
{
    testsupport::writeFile(m_dir / "ORVA.INI", "[System]");
    // The read-only mark must not survive the copy: both the destination and the source end up
    // writable for the owner.
    fs::permissions(m_dir / "ORVA.INI", fs::perms::owner_read);
    EXPECT_EQ(sub_Commun::Copy_File(at("ORVA.INI"), at("win/ORVA.INI")), 0);
    const auto perms = fs::status(m_dir / "win/ORVA.INI").permissions();
    EXPECT_NE(perms & fs::perms::owner_write, fs::perms::none);
    EXPECT_NE(fs::status(m_dir / "ORVA.INI").permissions() & fs::perms::owner_write, fs::perms::none);
}

TEST_F(FilesFixture, CopyFileOntoItselfCopiesNothing)
{
    testsupport::writeFile(m_dir / "same.txt", "keep");
    // Even with nothing to copy, the call still makes the file writable, which the check after it
    // relies on.
    fs::permissions(m_dir / "same.txt", fs::perms::owner_read);
    EXPECT_EQ(sub_Commun::Copy_File(at("same.txt"), at("same.txt")), 0);
    EXPECT_NE(fs::status(m_dir / "same.txt").permissions() & fs::perms::owner_write, fs::perms::none);
    // The same file under another spelling is not truncated either.
    EXPECT_EQ(sub_Commun::Copy_File(at("same.txt"), at("SAME.TXT")), 0);
    EXPECT_EQ(testsupport::readFile(m_dir / "same.txt"), "keep");
    // On a file system that distinguishes case, a second file would appear here if the other
    // spelling were taken as a new destination.
    EXPECT_FALSE(fs::exists(m_dir / "SAME.TXT"));
}

TEST_F(FilesFixture, CopyFileErrors)
{
    testsupport::writeFile(m_dir / "src.txt", "x");
    // A plain file under this name makes it impossible to create the folder, even when makeFolders
    // is true.
    testsupport::writeFile(m_dir / "blocker", "a file where a folder should be");
    const struct {
        const char *name;
        std::string source;
        std::string destination;
        bool makeFolders;
        std::int32_t number;
        const char *text;
    } cases[] = {
        {"missing source", at("none.txt"), at("out/none.txt"), true, 53, "File not found"},
        {"folder not made", at("src.txt"), at("missing/dst.txt"), false, 76, "Path not found"},
        {"folder blocked by a file", at("src.txt"), at("blocker/dst.txt"), true, 76, "Path not found"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the error left by the previous case; two neighbouring cases expect the same
        // number and text and could otherwise hide a missing record.
        orva::resetDeclare();
        EXPECT_EQ(sub_Commun::Copy_File(c.source, c.destination, c.makeFolders), c.number);
        EXPECT_EQ(sub_Declare.LastErrNumber, c.number);
        EXPECT_EQ(sub_Declare.LastErrText, c.text);
    }
}

TEST_F(FilesFixture, MakeSubDirCases)
{
    fs::create_directories(m_dir / "exists" / "deep");
    testsupport::writeFile(m_dir / "file", "x");
    // Adding "/d" a hundred times to a path that already ends in x gives at least 101 components,
    // even before those of the test folder are counted.
    std::string hundredAndOne = at("x");
    for (int i = 0; i < 100; ++i)
        hundredAndOne += "/d";
    const struct {
        const char *name;
        std::string path;
        std::int32_t result;
        const char *errText;
        const char *created;
    } cases[] = {
        {"creates the chain", at("new/a/b"), 0, "", "new/a/b"},
        {"all folders exist", at("exists/deep"), 0, "", "exists/deep"},
        {"existing folder in other case", at("EXISTS/deep/more"), 0, "", "exists/deep/more"},
        {"trailing separator", at("t1/t2/"), 0, "", "t1/t2"},
        {"backslashes", at("w1") + "\\w2", 0, "", "w1/w2"},
        {"single name", "folder", -1, "", nullptr},
        {"single name with trailing separator", "folder/", -1, "", nullptr},
        {"below a file", at("file/sub"), 76, "MakeSubDir() Path not found", nullptr},
        {"more than 100 components", hundredAndOne, 9, "MakeSubDir() Subscript out of range", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        orva::resetDeclare();
        EXPECT_EQ(sub_Commun::MakeSubDir(c.path), c.result);
        // Only positive results are recorded as errors. The answer -1 for a single name leaves
        // LastErrNumber at 0 and the text empty.
        EXPECT_EQ(sub_Declare.LastErrNumber, c.result > 0 ? c.result : 0);
        EXPECT_EQ(sub_Declare.LastErrText, c.errText);
        if (c.created) {
            EXPECT_TRUE(fs::is_directory(m_dir / c.created));
        }
    }
    // A relative single name would have been created in the current directory, so that is where
    // its absence is checked.
    EXPECT_FALSE(fs::exists("folder"));
    // The case "EXISTS/deep/more" must add to the existing exists folder instead of starting a
    // second tree.
    EXPECT_FALSE(fs::exists(m_dir / "EXISTS"));
}

TEST_F(FilesFixture, FindCdDrivePrefersTheDriveWithADisc)
{
    // The content decides whether a drive counts as holding a disc: sr0 and sr1 stay empty, sr2
    // has one file, and sr3 has only a folder, which is enough.
    const fs::path empty1 = m_dir / "sr0", empty2 = m_dir / "sr1", withFile = m_dir / "sr2",
                   withFolder = m_dir / "sr3";
    fs::create_directories(empty1);
    fs::create_directories(empty2);
    testsupport::writeFile(withFile / "AUTORUN.INF", "x");
    fs::create_directories(withFolder / "ORVA");
    const struct {
        const char *name;
        std::vector<fs::path> mounts;
        fs::path expected;
    } cases[] = {
        {"no optical drive", {}, {}},
        {"one empty drive", {empty1}, empty1},
        {"empty drive before the disc", {empty1, withFile}, withFile},
        {"disc with folders only", {empty1, withFolder, withFile}, withFolder},
        {"two empty drives give the first", {empty1, empty2}, empty1},
        {"missing mount point passed over", {m_dir / "gone", withFile}, withFile},
    };
    testsupport::ScopedFakeDrives drives;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The order of the mounts matters: the first one with content wins, and if there is none,
        // the first empty one is returned. With no mounts the answer is empty text.
        drives.probe.mounts = c.mounts;
        EXPECT_EQ(sub_Commun::Find_CD_Drive(), platform::textFromPath(c.expected));
    }
}

TEST(GetVolumeLabel, BufferOfTheLabel)
{
    testsupport::ScopedFakeDrives drives;
    drives.probe.labels["/media/cdrom"] = "ORVA_PR";
    const std::string label = sub_Commun::Get_Volume_Label("/media/cdrom");
    // An assertion rather than an expectation, because the checks that follow take the buffer
    // apart by position.
    ASSERT_EQ(label.size(), 256u);
    // The seven letters and a terminating zero fill the first 8 positions, and the other 248 are
    // spaces. The explicit length keeps the zero in the expected string.
    EXPECT_EQ(label.substr(0, 8), std::string("ORVA_PR\0", 8));
    EXPECT_EQ(label.find_first_not_of(' ', 8), std::string::npos);

    // An unknown volume gives 256 spaces without a zero, whereas a volume with an empty label
    // gives a zero followed by 255 spaces, so a caller can tell them apart.
    EXPECT_EQ(sub_Commun::Get_Volume_Label("/media/other"), std::string(256, ' '));
    drives.probe.labels["/media/blank"] = "";
    EXPECT_EQ(sub_Commun::Get_Volume_Label("/media/blank"), std::string("\0", 1) + std::string(255, ' '));
}

TEST(RunAndWait, Outcomes)
{
    using platform::RunStatus;
    const auto missing = sub_Commun::Run_And_Wait("/nonexistent/convert", {"in.tif", "out.gif"});
    EXPECT_EQ(missing.status, RunStatus::NotFound);

    // After -c and its script, the shell takes the next argument as $0. Exit code 3 appears only
    // if "a b" arrives as one argument; split at the space, $0 would be "a" and the test would
    // fail with 1.
    const auto exited = sub_Commun::Run_And_Wait("/bin/sh", {"-c", "test \"$0\" = 'a b' && exit 3", "a b"});
    EXPECT_EQ(exited.status, RunStatus::Exited);
    EXPECT_EQ(exited.exitCode, 3);
}

TEST(RunAndWait, ProgramPastTheLimitIsKilledAndReaped)
{
    // The limit of 200 milliseconds lies far below the 60 seconds of sleep, so the program cannot
    // finish by itself first.
    const auto result = sub_Commun::Run_And_Wait("/bin/sleep", {"60"}, std::chrono::milliseconds(200));
    EXPECT_EQ(result.status, platform::RunStatus::TimedOut);
    // Nothing is left to reap: the child was waited for before returning.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
}

} // namespace
