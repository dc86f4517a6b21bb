/*
 * Checks the file functions that let Windows-style names work on a case-sensitive file system:
 * wildcards, lookup regardless of case, listing, conversion and normalizing of path text, and
 * whole-file reads and writes. The text functions run through tables of cases, while the
 * CaseBlindFiles fixture builds a small tree for each of its tests. Some tests create or tell
 * apart names that differ only in case, so the scratch folder must be on a case-sensitive file
 * system.
 */
#include "files.h"

#include "test_paths.h"

#include <gtest/gtest.h>

using namespace platform;
namespace fs = std::filesystem;

TEST(WildcardMatch, FollowsWindowsRules)
{
    // The pattern must cover the whole name: *.htm refuses page.html. A question mark takes
    // exactly one character, so bt?.bmp refuses both bt.bmp and bt12.bmp, while a final .* may
    // match nothing, as tarv*.* does with tarv.
    struct Case {
        const char *pattern, *name;
        bool matches;
    } cases[] = {
        {"*.*", "README", true},          // *.* takes names without a dot
        {"*.*", "a.b.c", true},
        {"tarv*.*", "tarv", true},
        {"tarv*.*", "TARV2024.TXT", true},
        {"tarv*.*", "tar.txt", false},
        {"tarv*.*", "xtarv.txt", false},
        {"*.htm", "page.HTM", true},
        {"*.htm", "page.html", false},
        {"tmp*.htm", "tmpPrt.htm", true},
        {"bt?.bmp", "BT1.BMP", true},
        {"bt?.bmp", "bt.bmp", false},
        {"bt?.bmp", "bt12.bmp", false},
        {"*", "", true},
        {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbYbZ", false},
        {"cat_all.htm", "Cat_All.HTM", true},
        {"\xC3\xA9t\xC3\xA9.txt", "\xC3\x89T\xC3\x89.TXT", true}, // été / ÉTÉ in UTF-8
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.name);
        EXPECT_EQ(wildcardMatch(c.pattern, c.name), c.matches);
    }
}

class CaseBlindFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = testsupport::freshDir("CaseBlindFiles");
        testsupport::writeFile(dir / "HtDocs" / "Images" / "vehi" / "btA1.BMP", "x");
        testsupport::writeFile(dir / "tarv2024.txt", "p");
        testsupport::writeFile(dir / "Tarv", "p");
        testsupport::writeFile(dir / ".hidden.txt", "h");
        // The dot makes the folder's name fit *.*, so file listings have to leave it out by its
        // kind and not by its name.
        fs::create_directories(dir / "folder.d");
    }
    fs::path dir;
};

TEST_F(CaseBlindFiles, ResolvesEachComponent)
{
    const auto found = resolveCaseBlind(dir / "htdocs" / "IMAGES" / "Vehi" / "BTa1.bmp");
    ASSERT_TRUE(found);
    // The result carries the spelling on disk, not the one asked for.
    EXPECT_EQ(*found, dir / "HtDocs" / "Images" / "vehi" / "btA1.BMP");
    // A missing folder in the middle ends the search, though htdocs before it resolves.
    EXPECT_FALSE(resolveCaseBlind(dir / "htdocs" / "nothing" / "bta1.bmp"));
    EXPECT_TRUE(existsCaseBlind(dir / "HTDOCS"));
    EXPECT_FALSE(existsCaseBlind(dir / "missing"));
}

TEST_F(CaseBlindFiles, ExactNameWinsOverOtherCase)
{
    // Two files whose names differ in case alone, so an exact match has to be tried before the
    // case-blind one.
    testsupport::writeFile(dir / "A.txt", "upper");
    testsupport::writeFile(dir / "a.txt", "lower");
    EXPECT_EQ(*resolveCaseBlind(dir / "a.txt"), dir / "a.txt");
    EXPECT_EQ(*resolveCaseBlind(dir / "A.txt"), dir / "A.txt");
    EXPECT_EQ(*resolveCaseBlind(dir / "A.TXT"), dir / "A.txt"); // first in name order
}

TEST_F(CaseBlindFiles, WritingReusesTheExistingName)
{
    EXPECT_EQ(resolveForWrite(dir / "TARV2024.TXT"), dir / "tarv2024.txt");
    // Existing folders take their spelling on disk and the new name stays as given. Where the
    // folder is missing too, as below, the path comes back unchanged.
    EXPECT_EQ(resolveForWrite(dir / "htdocs" / "new.gif"), dir / "HtDocs" / "new.gif");
    EXPECT_EQ(resolveForWrite(dir / "nofolder" / "new.gif"), dir / "nofolder" / "new.gif");
}

TEST_F(CaseBlindFiles, ListsOrdinaryFilesOnly)
{
    // The order ignores case: byte order would put HtDocs before folder.d in the folder listing
    // below. The hidden file is left out although *.* fits its name.
    EXPECT_EQ(listFolder(dir, "*.*"), (std::vector<std::string>{"Tarv", "tarv2024.txt"}));
    EXPECT_EQ(listFolder(dir, "tarv*.*"), (std::vector<std::string>{"Tarv", "tarv2024.txt"}));
    EXPECT_EQ(listFolder(dir, "*.*", EntryKind::Folders), (std::vector<std::string>{"folder.d", "HtDocs"}));
    EXPECT_TRUE(listFolder(dir / "missing", "*.*").empty());
}

TEST(ListFolder, PatternIsTheSystemsText)
{
    const fs::path dir = testsupport::freshDir("ListFolderText");
    // The literal is split before the d because a \x escape takes every hex digit that follows,
    // and d is one.
    testsupport::writeFile(dir / "\xC3\xA9t\xC3\xA9 \xC5\x81\xC3\xB3" "d\xC5\xBA.txt", "x"); // été Łódź.txt
    // Must not be found: case is ignored, but accents count.
    testsupport::writeFile(dir / "ete.txt", "x");
    const std::vector<std::string> found = {"\xC3\xA9t\xC3\xA9 \xC5\x81\xC3\xB3" "d\xC5\xBA.txt"};
    EXPECT_EQ(listFolder(dir, "\xC9t\xC9*.txt"), found);                    // ÉTÉ in cp1252
    // Cp1252 has no Ł, so the text form is byte 0x81 followed by the code point in six hex digits,
    // 000141 for U+0141.
    EXPECT_EQ(listFolder(dir, "* \x81" "000141*"), found);                   // Ł as its escape
    EXPECT_EQ(listFolder(dir, textFromPath(found.front())), found);
}

TEST_F(CaseBlindFiles, FindsFilesByPathPattern)
{
    // The last component is the pattern, and the folders before it are looked up regardless of
    // case. A folder is not counted even when named exactly, nor is a hidden file. A trailing
    // slash leaves an empty pattern, which finds nothing.
    struct Case {
        const char *name;
        fs::path pattern;
        std::size_t count;
    } cases[] = {
        {"FolderOwnPathIsNoFile", dir / "HtDocs", 0},
        {"FolderWithFilesOnly", dir / "htdocs" / "images" / "vehi" / "*.*", 1},
        {"FolderWithFoldersOnly", dir / "HtDocs" / "*.*", 0},
        {"ExactNameOtherCase", dir / "HTDOCS" / "images" / "VEHI" / "bta1.bmp", 1},
        {"HiddenFileNotFound", dir / ".hidden.txt", 0},
        {"MissingFolder", dir / "nope" / "*.*", 0},
        {"TrailingSlash", fs::path(dir.string() + "/"), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(findFiles(c.pattern).size(), c.count);
    }
    // Both Tarv and tarv2024.txt fit; the first in name order must come first.
    EXPECT_EQ(findFiles(dir / "TARV*.*").front(), dir / "Tarv");
}

TEST(PathText, SeparatorsAndCodePage)
{
    EXPECT_EQ(normalizeSeparators("ORVA\\DATA\\x.mdb"), "ORVA/DATA/x.mdb");
    // Byte E9 becomes the two UTF-8 bytes C3 A9, and the backslash a slash. The way back restores
    // E9 but keeps the slash.
    EXPECT_EQ(pathFromText("Donn\xE9" "es\\a.txt"), fs::path("Donn\xC3\xA9" "es/a.txt"));
    EXPECT_EQ(textFromPath(fs::path("Donn\xC3\xA9" "es/a.txt")), "Donn\xE9" "es/a.txt");
    // Ł, ź and Ω are not in cp1252, so the round trip works only if the text form carries them as
    // escapes.
    const fs::path lodz("/d/\xC5\x81\xC3\xB3" "d\xC5\xBA/\xCE\xA9.tif");
    EXPECT_EQ(pathFromText(textFromPath(lodz)), lodz);
}

TEST(PathText, NormalPathHasOneSpelling)
{
    // Each .. removes the name before it. At the root there is nothing to remove, so /../x gives
    // /x, but a relative path keeps the surplus: in disc/../../x the first .. cancels disc and the
    // second stays. A name that merely begins with two dots is an ordinary one.
    const std::pair<const char *, const char *> cases[] = {
        {"/opt/orva/../disc", "/opt/disc"},      {"/opt/orva\\..\\disc\\", "/opt/disc"},
        {"/a/./b//c", "/a/b/c"},                 {"/a/b/../../..", "/"},
        {"/../x", "/x"},                         {"disc/../../x", "../x"},
        {"", ""},                                {"/", "/"},
        {"./DATA", "DATA"},                      {"/d/..\xE9t\xE9/..", "/d"},
    };
    for (const auto &[given, normal] : cases) {
        SCOPED_TRACE(given);
        EXPECT_EQ(normalizePath(given), normal);
    }
}

TEST(SafeComponent, RefusesNamesLeavingTheirFolderOrMatchingSeveral)
{
    // The name is a std::string so that it can hold a zero byte, which needs the explicit length 3
    // below. Wildcards are refused because such a name could match several files.
    struct Case {
        std::string name;
        bool safe;
    } cases[] = {
        {"A1", true}, {"bt12.BMP", true}, {"..x", true}, {"", false}, {".", false}, {"..", false},
        {"../x", false}, {"a/b", false}, {"a\\b", false}, {"/etc", false}, {std::string("a\0b", 3), false},
        {"M45*", false}, {"M4510?01", false}, {"*", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isSafeComponent(c.name), c.safe);
    }
}

TEST(OverwriteFile, ReplacesLongerAndShorterContentAndReportsFailure)
{
    const auto dir = testsupport::freshDir("overwrite");
    const auto file = dir / "page.htm";
    // The cases write one file in turn, with 13, 5000, 2 and 0 bytes, so their order matters:
    // leftovers of the 5000 would show in the shorter ones.
    struct Case {
        const char *name;
        std::string bytes;
    } cases[] = {{"new file", "first content"}, {"longer", std::string(5000, 'x')}, {"shorter", "ab"}, {"empty", ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(platform::overwriteFile(file, c.bytes));
        EXPECT_EQ(testsupport::readFile(file), c.bytes);
    }
    // The missing folder is not created for the caller; the write fails.
    EXPECT_FALSE(platform::overwriteFile(dir / "missing" / "page.htm", "x"));
    EXPECT_FALSE(platform::overwriteFile(dir, "x")); // a folder

    testsupport::writeFile(dir / "from.gif", "GIF89a picture");
    testsupport::writeFile(dir / "to.gif", "an older and longer picture");
    ASSERT_TRUE(platform::copyFileOver(dir / "from.gif", dir / "to.gif"));
    EXPECT_EQ(testsupport::readFile(dir / "to.gif"), "GIF89a picture");
    // A copy that fails must leave the target as it was, which the last check on to.gif confirms.
    EXPECT_FALSE(platform::copyFileOver(dir / "nosuch.gif", dir / "to.gif"));
    EXPECT_FALSE(platform::copyFileOver(dir, dir / "to.gif")); // a folder
    EXPECT_EQ(testsupport::readFile(dir / "to.gif"), "GIF89a picture");

    // A file larger than one read, and the two failures told apart.
    std::string bytes;
    const std::string large(100000, 'p');
    testsupport::writeFile(dir / "large.htm", large);
    EXPECT_EQ(platform::readWholeFile(dir / "large.htm", bytes), platform::ReadResult::Read);
    EXPECT_EQ(bytes, large);
    EXPECT_EQ(platform::readWholeFile(dir / "nosuch.htm", bytes), platform::ReadResult::CannotOpen);
    // Linux opens a folder for reading but refuses the read itself, hence the other result.
    EXPECT_EQ(platform::readWholeFile(dir, bytes), platform::ReadResult::CannotRead);
}
