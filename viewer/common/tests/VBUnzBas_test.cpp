/*
 * Runs the unzip code against archives built on the spot and compares both the returned value and
 * the exact set of files left on disk. Single drawings are fetched through paths held in the
 * global sub_Declare, so that fixture resets it before and after a test and fills it in between.
 * Whole archives are unpacked into an explicit folder and answer with a status code, while the
 * local pack goes to the globally set program folder. Much of the checking concerns refusals:
 * names that climb out of the target, links, damaged archives and contents far larger than their
 * archive.
 */
#include "VBUnzBas.h"
#include "files.h"

#include "sub_Declare.h"
#include "zip_writer_support.h"

#include "folders.h"
#include "test_paths.h"

#include <gtest/gtest.h>

#include <set>

namespace fs = std::filesystem;
using testsupport::readFile;
using testsupport::writeFile;
using testsupport::writeZip;
using testsupport::ZipMember;

namespace {

// Every file and folder under root, as paths relative to it.
std::set<std::string> entriesUnder(const fs::path &root)
{
    // A directory iterator gives no fixed order, so a sorted set makes the result comparable with
    // a literal list. Folders count as entries too, which lets a test notice a stray empty folder.
    std::set<std::string> out;
    for (const auto &entry : fs::recursive_directory_iterator(root))
        out.insert(fs::relative(entry.path(), root).string());
    return out;
}

// Gives a test its own disc folder for archives and its own work folder for output. Tests change
// sub_Declare only after SetUp has filled it.
class ExtractDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset must come before the two folder assignments below, or it would wipe them.
        orva::resetDeclare();
        root = testsupport::freshDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root / "disc/Dessins");
        fs::create_directories(root / "work");
        sub_Declare.DrawingsDir = platform::textFromPath(root / "disc/Dessins");
        sub_Declare.TempDir = platform::textFromPath(root / "work");
    }
    // sub_Declare outlives the fixture, so its paths must not leak into the next test.
    void TearDown() override { orva::resetDeclare(); }

    fs::path root;
};

TEST_F(ExtractDrawing, FindsTheMemberAndReturnsItsPathInTheWorkFolder)
{
    struct Case {
        const char *name;
        const char *archiveOnDisc;
        std::vector<ZipMember> members;
        const char *NUMIMG;
        const char *SMOD;
        bool found;
    };
    // The climbing archive name "../Dessins/A1B2" leads back to an archive that does exist, so an
    // empty answer there can only come from refusing the name, not from failing to find the file.
    const std::vector<Case> cases = {
        {"ExactName", "A1B2.zip", {{"12345678.TIF", "tiff"}}, "12345678", "A1B2", true},
        {"MemberInOtherCase", "A1B2.zip", {{"ab12cd34.tif", "tiff"}}, "AB12cd34", "A1B2", true},
        {"MemberInsideAFolderLandsFlat", "A1B2.zip", {{"x/", ""}, {"x/y/AB12CD34.Tif", "tiff"}}, "ab12cd34",
         "A1B2", true},
        {"ArchiveInOtherCase", "a1b2.ZIP", {{"12345678.TIF", "tiff"}}, "12345678", "A1B2", true},
        {"FirstOfTwoSameNamesWins", "A1B2.zip", {{"a/12345678.TIF", "tiff"}, {"b/12345678.tif", "other"}},
         "12345678", "A1B2", true},
        {"MissingMember", "A1B2.zip", {{"87654321.TIF", "tiff"}}, "12345678", "A1B2", false},
        {"MissingArchive", "C3D4.zip", {{"12345678.TIF", "tiff"}}, "12345678", "A1B2", false},
        {"NameThatLeavesItsFolder", "A1B2.zip", {{"12345678.TIF", "tiff"}}, "../12345678", "A1B2", false},
        {"ArchiveThatLeavesItsFolder", "A1B2.zip", {{"12345678.TIF", "tiff"}}, "12345678", "../Dessins/A1B2",
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both folders are emptied for each case. An archive left from the case before would
        // satisfy MissingArchive, and a leftover drawing would break the empty-folder check.
        fs::remove_all(root / "disc/Dessins");
        fs::remove_all(root / "work");
        fs::create_directories(root / "work");
        writeZip(root / "disc/Dessins" / c.archiveOnDisc, c.members);

        const std::string path = VBUnzBas::Extract_Drawing(c.NUMIMG, c.SMOD);

        if (!c.found) {
            EXPECT_EQ(path, "");
            // A failed lookup must leave no empty or partial file behind either.
            EXPECT_TRUE(fs::is_empty(root / "work"));
            continue;
        }
        // The expected file name comes from the requested number in capitals, not from the
        // member's spelling: asking for "ab12cd34" with "x/y/AB12CD34.Tif" in the archive gives
        // "AB12CD34.TIF".
        std::string upper = c.NUMIMG;
        for (char &ch : upper)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(path, sub_Declare.TempDir + "/" + upper + ".TIF");
        // In the case with two equal names the second member holds "other", so this content check
        // is what proves that the first one was taken.
        EXPECT_EQ(readFile(platform::pathFromText(path)), "tiff");
        // Comparing the whole set shows that the member's folders, such as x/y, were not created.
        EXPECT_EQ(entriesUnder(root / "work"), std::set<std::string>{upper + ".TIF"});
    }
}

TEST_F(ExtractDrawing, OverwritesAnEarlierCopyButNeverWritesThroughALink)
{
    writeZip(root / "disc/Dessins/A1B2.zip", {{"12345678.TIF", "new"}});
    writeFile(root / "work/12345678.TIF", "old");
    EXPECT_EQ(readFile(platform::pathFromText(VBUnzBas::Extract_Drawing("12345678", "A1B2"))), "new");

    writeFile(root / "outside.txt", "keep");
    fs::remove(root / "work/12345678.TIF");
    // The output name is now a link to a file outside the work folder. Opening it for writing
    // would follow the link and change outside.txt, so the link itself has to be replaced by a
    // regular file.
    fs::create_symlink(root / "outside.txt", root / "work/12345678.TIF");
    const std::string path = VBUnzBas::Extract_Drawing("12345678", "A1B2");
    EXPECT_EQ(readFile(platform::pathFromText(path)), "new");
    EXPECT_FALSE(fs::is_symlink(platform::pathFromText(path)));
    EXPECT_EQ(readFile(root / "outside.txt"), "keep");
}

TEST_F(ExtractDrawing, DamagedArchiveGivesEmptyText)
{
    writeFile(root / "disc/Dessins/A1B2.zip", "this is no zip archive");
    EXPECT_EQ(VBUnzBas::Extract_Drawing("12345678", "A1B2"), "");
    EXPECT_TRUE(fs::is_empty(root / "work"));
}

TEST_F(ExtractDrawing, NoWorkFolderGivesEmptyText)
{
    writeZip(root / "disc/Dessins/A1B2.zip", {{"12345678.TIF", "tiff"}});
    // With an empty folder text, joining it with "/" and the file name would point at the root of
    // the file system, so the call has to give up instead.
    sub_Declare.TempDir.clear();
    EXPECT_EQ(VBUnzBas::Extract_Drawing("12345678", "A1B2"), "");
}

// The target lies three folders below root, so a relative name that climbs, such as "../../a/x",
// would still land under root, where the before and after listings reveal it.
class UnzipFiles : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        // The parameters contain slashes and colons and cannot serve as folder names, so a running
        // number keeps the folders apart.
        root = testsupport::freshDir("UnzipFiles" + std::to_string(counter++));
        fs::create_directories(root / "a/b/target");
    }
    fs::path root;
    static inline int counter = 0;
};

// A member whose name would leave the target is refused; the others of the
// archive are still extracted, and the answer is a warning.
TEST_P(UnzipFiles, RefusedMemberWritesNothingOutside)
{
    const fs::path target = root / "a/b/target";
    writeZip(root / "pack.zip", {{GetParam(), "evil"}, {"good/ok.txt", "ok"}});
    const auto before = entriesUnder(root);

    // Both modes write into the same target: the first pass leaves good/ok.txt, the second ok.txt.
    // A bad name is refused in flat mode too, although its last part alone would be harmless.
    for (bool keepFolders : {true, false}) {
        SCOPED_TRACE(keepFolders ? "keeping folders" : "flat");
        EXPECT_EQ(VBUnzBas::Unzip_Files(root / "pack.zip", target, keepFolders), VBUnzBas::UnzWarning);
    }

    std::set<std::string> outside;
    for (const std::string &entry : entriesUnder(root))
        if (!entry.starts_with("a/b/target/"))
            outside.insert(entry);
    EXPECT_EQ(outside, before);
    // This exact list also catches "a/../b", which would resolve to a place inside the target and
    // so escape the check above.
    EXPECT_EQ(entriesUnder(target), (std::set<std::string>{"good", "good/ok.txt", "ok.txt"}));
}

// Backslashes and drive letters are tried beside slashes, and reserved Windows device names in
// mixed case, with an extension or below a folder. Test names may not contain such characters, so
// the index is used, giving Case0 to Case13.
INSTANTIATE_TEST_SUITE_P(Names, UnzipFiles,
                         ::testing::Values("../x", "../../a/x", "a/../../b", "a/../b", "/abs", "..\\x",
                                           "good\\..\\..\\x", "\\abs", "C:/x", "C:x", "CON", "sub/nul.txt",
                                           "Com1.log", "lpt9"),
                         [](const auto &info) { return "Case" + std::to_string(info.index); });

TEST(UnzipFilesKeepingFolders, RecreatesFoldersReusingOnesInOtherCase)
{
    const fs::path target = testsupport::freshDir("UnzipKeepFolders");
    writeFile(target / "htdocs/Cat_all.htm", "old");
    writeFile(target / "htdocs/mine.htm", "mine");
    writeZip(target / "local.zip", {{"HtDocs/", ""}, {"HtDocs/CAT_ALL.HTM", "new"}, {"HtDocs/Images/vehi/bt1.BMP", "bmp"},
                                    {"./readme.txt", "r"}});

    // The archive was written as local.zip and is asked for in capitals, so its own name is
    // matched without regard to case as well.
    EXPECT_EQ(VBUnzBas::Unzip_Files(target / "LOCAL.ZIP", target, true), VBUnzBas::UnzOk);

    // The new content sits under the old spelling: an existing file is overwritten in place rather
    // than joined by a second one differing only in case.
    EXPECT_EQ(readFile(target / "htdocs/Cat_all.htm"), "new");
    EXPECT_EQ(readFile(target / "htdocs/mine.htm"), "mine");
    EXPECT_EQ(readFile(target / "htdocs/Images/vehi/bt1.BMP"), "bmp");
    EXPECT_EQ(readFile(target / "readme.txt"), "r");
    EXPECT_FALSE(fs::exists(target / "HtDocs"));
}

TEST(UnzipFilesKeepingFolders, LinkedFolderInTheTargetIsNotFollowed)
{
    const fs::path root = testsupport::freshDir("UnzipLinkedFolder");
    fs::create_directories(root / "target");
    fs::create_directories(root / "elsewhere");
    fs::create_directory_symlink(root / "elsewhere", root / "target/HtDocs");
    writeZip(root / "local.zip", {{"HtDocs/page.htm", "x"}, {"HtDocs/sub/page.htm", "x"}});

    // Both members lie below the linked folder, so nothing can be extracted and the answer is an
    // error, not the warning given when other members succeed.
    EXPECT_EQ(VBUnzBas::Unzip_Files(root / "local.zip", root / "target", true), VBUnzBas::UnzError);
    EXPECT_TRUE(fs::is_empty(root / "elsewhere"));
}

TEST(UnzipFilesAnswers, MissingOrDamagedArchiveOrMissingMember)
{
    const fs::path root = testsupport::freshDir("UnzipAnswers");
    writeFile(root / "damaged.zip", "PK\x03\x04 not really");
    writeZip(root / "good.zip", {{"dir/a.txt", "a"}});
    EXPECT_EQ(VBUnzBas::Unzip_Files(root / "missing.zip", root, true), VBUnzBas::UnzNoArchive);
    EXPECT_EQ(VBUnzBas::Unzip_Files(root / "damaged.zip", root, true), VBUnzBas::UnzBadArchive);
    EXPECT_EQ(VBUnzBas::Unzip_Files(root / "good.zip", root, false, "b.txt"), VBUnzBas::UnzNoMatch);
    // A target folder that does not exist is an error and is not created, as the listing below
    // confirms.
    EXPECT_EQ(VBUnzBas::Unzip_Files(root / "good.zip", root / "nofolder", true), VBUnzBas::UnzError);
    EXPECT_EQ(entriesUnder(root), (std::set<std::string>{"damaged.zip", "good.zip"}));
}

// A member that decompresses out of all proportion to its archive is
// refused before anything is written, beside members that are fine.
TEST_F(ExtractDrawing, MemberOutOfProportionWithItsArchiveIsRefused)
{
    // 24 << 20 is 25,165,824 zero bytes, which compress to very little.
    const std::string bomb(24 << 20, '\0');
    writeZip(root / "disc/Dessins/R212.zip", {{"R2120001.TIF", bomb}, {"R2120002.TIF", "II*\0fine"}});
    // Confirms the premise: with the archive below 1,048,576 bytes, the member unpacks to more
    // than 24 times its size.
    ASSERT_LT(fs::file_size(root / "disc/Dessins/R212.zip"), 1u << 20);
    EXPECT_EQ(VBUnzBas::Extract_Drawing("R2120001", "R212"), "");
    EXPECT_TRUE(fs::is_empty(root / "work"));
    EXPECT_EQ(VBUnzBas::Extract_Drawing("R2120002", "R212"), sub_Declare.TempDir + "/R2120002.TIF");
    // Unpacking everything fails as a whole, unlike a bad name, which costs only its own member.
    // The one file found afterwards comes from the single extraction above.
    EXPECT_EQ(VBUnzBas::Unzip_Files(root / "disc/Dessins/R212.zip", root / "work", false), VBUnzBas::UnzError);
    EXPECT_EQ(entriesUnder(root / "work"), (std::set<std::string>{"R2120002.TIF"}));
}

// Members each within the limit but together out of proportion with their
// archive: the pack is refused whole, before anything is written.
TEST(ExtractLocalPack, PackWhoseMembersTogetherExceedTheLimitWritesNothing)
{
    const fs::path program = testsupport::freshDir("ExtractLocalPackBomb");
    platform::setProgramDir(program);
    // One filler is 3,145,728 bytes; the four together make 12,582,912.
    const std::string filler(3 << 20, '\0');
    std::vector<ZipMember> members = {{"HtDocs/", ""}, {"HtDocs/Cat_all.htm", "cat"}};
    for (const char *name : {"HtDocs/a.htm", "HtDocs/b.htm", "HtDocs/c.htm", "HtDocs/d.htm"})
        members.push_back({name, filler});
    writeZip(program / "local.zip", members);
    ASSERT_LT(fs::file_size(program / "local.zip"), 1u << 20);
    // The status is checked here because the call after it is judged only by what it leaves in the
    // folder.
    EXPECT_EQ(VBUnzBas::Unzip_Files(program / "local.zip", program, true), VBUnzBas::UnzError);
    VBUnzBas::Extract_Local_Pack();
    EXPECT_EQ(entriesUnder(program), (std::set<std::string>{"local.zip"}));
    // The same members, fewer of them, are unpacked.
    members.resize(3);
    writeZip(program / "local.zip", members);
    VBUnzBas::Extract_Local_Pack();
    EXPECT_EQ(readFile(program / "HtDocs/Cat_all.htm"), "cat");
    EXPECT_EQ(fs::file_size(program / "HtDocs/a.htm"), filler.size());
    // The program folder is a global setting and is put back for later tests.
    platform::setProgramDir({});
}

TEST(ExtractLocalPack, UnpacksIntoTheProgramFolderAndToleratesAMissingPack)
{
    const fs::path program = testsupport::freshDir("ExtractLocalPack");
    platform::setProgramDir(program);
    // With no pack present the call must return quietly and create nothing.
    VBUnzBas::Extract_Local_Pack();
    EXPECT_TRUE(fs::is_empty(program));

    // The capital L and the absent entry for HtDocs are deliberate variations: the pack is still
    // found, and the folder is made from the member's path.
    writeZip(program / "Local.zip", {{"HtDocs/Cat_all.htm", "cat"}});
    VBUnzBas::Extract_Local_Pack();
    EXPECT_EQ(readFile(program / "HtDocs/Cat_all.htm"), "cat");
    platform::setProgramDir({});
}

} // namespace
