/*
 * Exercises reading and writing of profile (INI) files on real files in a fresh folder. Both
 * fixtures start from the same sample text; reads are checked against expected values, writes
 * against the exact bytes left on disk and then by reading back. The refusal and failure tests
 * also require that the old content survives, so a write has to be all or nothing.
 */
#include "ini.h"

#include "test_paths.h"

#include <gtest/gtest.h>
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;
namespace fs = std::filesystem;

namespace {

// The tests lean on details of this text: two System sections spelled in different case, Lang once
// in a comment and twice as a key, unmatched quotes, and two lines ending in a bare LF among CRLF
// ones. Changing it shifts the expectations below.
const std::string sample = "; settings\r\n"
                           "stray line without equals\r\n"
                           "[System]\r\n"
                           "  Version = 3.0 , 3.1  \r\n"
                           "CDPath=\"D:\\ORVA\"\r\n"
                           "Quoted='single'\r\n"
                           "Mixed=\"open'\r\n"
                           "Empty=\r\n"
                           "; Lang=XX\r\n"
                           "Lang=FR\r\n"
                           "LANG=GB\r\n"
                           "Note=a ; b\r\n"
                           "[ Impression ]\n"
                           "TailleX=472\n"
                           "[system]\r\n"
                           "Lang=IT\r\n"
                           "Only=second\r\n";

// SetUp writes the sample again before each test, so a test may change, remove or replace the file
// without affecting the next one.
class ReadIni : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = testsupport::freshDir("ReadIni");
        file = dir / "ORVA.INI";
        testsupport::writeFile(file, sample);
    }
    fs::path dir, file;
};

} // namespace

TEST_F(ReadIni, FollowsTheProfileRules)
{
    // The default is a text that no value in the sample has, so a key that is present but empty
    // can be told from one that is not found. Lang gives FR because the commented line is skipped
    // and LANG=GB comes second; Only is not found because the search stops at the first System
    // section.
    struct Case {
        const char *name, *section, *key, *expected;
    } cases[] = {
        {"BlanksTrimmed", "System", "Version", "3.0 , 3.1"},
        {"NamesIgnoreCase", "SYSTEM", "version", "3.0 , 3.1"},
        {"DoubleQuotesStripped", "System", "CDPath", "D:\\ORVA"},
        {"SingleQuotesStripped", "System", "Quoted", "single"},
        {"UnmatchedQuotesKept", "System", "Mixed", "\"open'"},
        {"EmptyValueIsEmptyNotDefault", "System", "Empty", ""},
        {"CommentLineIgnoredFirstOccurrenceWins", "System", "Lang", "FR"},
        {"SemicolonInsideValueKept", "System", "Note", "a ; b"},
        {"BlanksInsideBracketsTrimmedLfLines", "impression", "taillex", "472"},
        {"LaterSectionOfSameNameNotRead", "System", "Only", "(default)"},
        {"MissingKey", "System", "Nothing", "(default)"},
        {"MissingSection", "Nowhere", "Lang", "(default)"},
        {"BrokenLineIsNoKey", "System", "stray line without equals", "(default)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readProfileString(file, c.section, c.key, "(default)"), c.expected);
    }
}

TEST_F(ReadIni, MissingOrUnreadableFileGivesDefault)
{
    EXPECT_EQ(readProfileString(dir / "absent.ini", "System", "Lang", "dflt"), "dflt");
    EXPECT_EQ(readProfileString(dir, "System", "Lang", "dflt"), "dflt"); // a folder
}

TEST_F(ReadIni, FileNameIgnoresCase)
{
    // The file on disk is ORVA.INI, so the name has to be matched without regard to case even on a
    // file system that tells them apart.
    EXPECT_EQ(readProfileString(dir / "orva.ini", "System", "Lang"), "FR");
}

TEST_F(ReadIni, LengthLimitCutsLongValues)
{
    testsupport::writeFile(file, "[INFOPICA]\r\nAdresse=" + std::string(200, 'x') + "\r\n");
    // The limit counts characters of the value: 200 are stored and 143 come back. Without a limit
    // the whole value is returned.
    EXPECT_EQ(readProfileString(file, "INFOPICA", "Adresse", "", 143), std::string(143, 'x'));
    EXPECT_EQ(readProfileString(file, "INFOPICA", "Adresse").size(), 200u);
}

TEST_F(ReadIni, Cp1252BytesPassUnchanged)
{
    // The literal is split after E9 because a hex escape takes as many hex digits as follow, and
    // the e of "es" would be read as one. The byte 9D has no character in cp1252 and must still
    // pass.
    testsupport::writeFile(file, "[FR]\r\nWAIT=Donn\xE9" "es \x80\x9D\r\n");
    EXPECT_EQ(readProfileString(file, "fr", "wait"), "Donn\xE9" "es \x80\x9D");
}

TEST_F(ReadIni, AFileChangedBetweenReadsIsReadAgain)
{
    // GB is as long as FR, so the size alone cannot reveal the first change. The second writes a
    // neighbour and renames it over the file, which gives the name another file altogether.
    struct Case {
        const char *name;
        std::function<void(const fs::path &)> change;
        const char *expected;
    } cases[] = {
        {"RewrittenInPlaceAtTheSameSize", [](const fs::path &f) { testsupport::writeFile(f, "[System]\r\nLang=GB\r\n"); },
         "GB"},
        {"ReplacedByAnother",
         [](const fs::path &f) {
             testsupport::writeFile(fs::path(f) += ".new", "[System]\r\nLang=IT\r\n");
             fs::rename(fs::path(f) += ".new", f);
         },
         "IT"},
        {"Removed", [](const fs::path &f) { fs::remove(f); }, "(default)"},
        {"WrittenThroughTheProfile",
         [](const fs::path &f) { ASSERT_TRUE(writeProfileString(f, "System", "Lang", "DE")); }, "DE"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Written again for each case, because the Removed case leaves no file behind. The read
        // that follows comes before the change on purpose: anything remembered from it would show
        // up as a stale FR.
        testsupport::writeFile(file, "[System]\r\nLang=FR\r\n");
        ASSERT_EQ(readProfileString(file, "System", "Lang", "(default)"), "FR");
        c.change(file);
        EXPECT_EQ(readProfileString(file, "System", "Lang", "(default)"), c.expected);
    }
}

// Same folder and sample as ReadIni, under a suite name of its own.
class WriteIni : public ReadIni {};

TEST_F(WriteIni, ReplacesInPlaceAndKeepsEveryOtherLine)
{
    // The lower-case names must find the existing section and key, and the line keeps its own
    // spelling, Lang, with only the value replaced.
    ASSERT_TRUE(writeProfileString(file, "system", "lang", "DE"));
    std::string expected = sample;
    // Only the first Lang line of the first [System] changes; LF lines come back as CRLF.
    expected.replace(expected.find("Lang=FR"), 7, "Lang=DE");
    // Puts a CR before each bare LF. The insertion moves the LF one place on and at++ follows it;
    // the step of two then also passes the character after the LF, which works because the sample
    // has no empty lines.
    for (std::size_t at = 0; (at = expected.find('\n', at)) != std::string::npos; at += 2)
        if (expected[at - 1] != '\r')
            expected.insert(at++, "\r");
    EXPECT_EQ(testsupport::readFile(file), expected);
    EXPECT_EQ(readProfileString(file, "System", "Lang"), "DE");
    EXPECT_EQ(readProfileString(file, "System", "Version"), "3.0 , 3.1");
}

TEST_F(WriteIni, AppendsKeyAtEndOfItsSection)
{
    // The new key belongs right after x=1, ahead of the blank line and the comment that introduces
    // B, so those stay attached to the next section.
    testsupport::writeFile(file, "[A]\r\nx=1\r\n\r\n; about B\r\n[B]\r\ny=2\r\n");
    ASSERT_TRUE(writeProfileString(file, "A", "New", "v"));
    EXPECT_EQ(testsupport::readFile(file), "[A]\r\nx=1\r\nNew=v\r\n\r\n; about B\r\n[B]\r\ny=2\r\n");
}

TEST_F(WriteIni, CreatesSectionAndFile)
{
    ASSERT_TRUE(writeProfileString(file, "INFOPICA", "Nom", "Dupont"));
    EXPECT_EQ(readProfileString(file, "INFOPICA", "Nom"), "Dupont");
    // A section added to a file with content is set off by one blank line; the new file below
    // starts directly with its header.
    EXPECT_TRUE(testsupport::readFile(file).ends_with("Only=second\r\n\r\n[INFOPICA]\r\nNom=Dupont\r\n"));

    const fs::path fresh = dir / "new.ini";
    ASSERT_TRUE(writeProfileString(fresh, "System", "Lang", "ES"));
    EXPECT_EQ(testsupport::readFile(fresh), "[System]\r\nLang=ES\r\n");
}

TEST_F(WriteIni, ReusesFileNamedInOtherCase)
{
    ASSERT_TRUE(writeProfileString(dir / "orva.ini", "System", "Lang", "GB"));
    // Writing under the other spelling must change ORVA.INI and not leave a second file beside it.
    EXPECT_FALSE(fs::exists(dir / "orva.ini"));
    EXPECT_EQ(readProfileString(file, "System", "Lang"), "GB");
}

TEST_F(WriteIni, RefusesTextThatWouldBreakTheFile)
{
    // Each text would read back as something else: a line break would start a new section, a=b
    // would be the key a, and a bracket would end the section name early. The key of one blank is
    // empty once trimmed.
    struct Case {
        const char *name, *section, *key, *value;
    } cases[] = {
        {"LineBreakInValue", "System", "Lang", "FR\r\n[Evil]"},
        {"EqualsInKey", "System", "a=b", "1"},
        {"BracketInSection", "Sys]tem", "Lang", "1"},
        {"EmptyKey", "System", " ", "1"},
        {"EmptySection", "", "Lang", "1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(writeProfileString(file, c.section, c.key, c.value));
        EXPECT_EQ(testsupport::readFile(file), sample);
    }
}

TEST_F(WriteIni, FailedWriteLeavesTheOldFile)
{
    // The disk fills up after a few bytes of the new file.
    struct rlimit old {};
    // Passing the size limit normally raises SIGXFSZ, which ends the process; with the signal
    // ignored, the write just fails with an error. Only the soft limit is lowered, so it can be
    // raised again without privileges.
    getrlimit(RLIMIT_FSIZE, &old);
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked only after the limit is lifted, because the limit covers the
    // whole process, including test output sent to a file.
    const bool written = writeProfileString(file, "System", "Lang", "DE");
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);

    EXPECT_FALSE(written);
    EXPECT_EQ(testsupport::readFile(file), sample);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1); // no temporary left
}

TEST_F(WriteIni, ReadOnlyFileIsNotWritten)
{
    // The folder stays writable, so swapping in a new file by rename would still work; the mode of
    // the file itself has to stop the write.
    ASSERT_EQ(chmod(file.c_str(), 0444), 0);
    EXPECT_FALSE(writeProfileString(file, "System", "Lang", "DE"));
    EXPECT_EQ(testsupport::readFile(file), sample);
}

TEST_F(WriteIni, MissingFolderFails)
{
    // A missing parent folder is an error and is not created on the way.
    EXPECT_FALSE(writeProfileString(dir / "missing" / "x.ini", "S", "k", "v"));
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

TEST_F(WriteIni, FailsWhereThePermissionsForbid)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    // The folder can be listed and entered but takes no new entries. The mode is put back before
    // the content is checked.
    ASSERT_EQ(chmod(dir.c_str(), 0500), 0);
    EXPECT_FALSE(writeProfileString(file, "System", "Lang", "DE"));
    chmod(dir.c_str(), 0700);
    EXPECT_EQ(testsupport::readFile(file), sample);

    ASSERT_EQ(chmod(file.c_str(), 0200), 0); // writable but unreadable: never wipe it
    EXPECT_FALSE(writeProfileString(file, "System", "Lang", "DE"));
    chmod(file.c_str(), 0600);
    EXPECT_EQ(testsupport::readFile(file), sample);
}

TEST_F(WriteIni, KeepsTheFileMode)
{
    // 0640 differs from the 0600 that a file written in place of a link ends up with, so a kept
    // mode cannot be mistaken for that one.
    ASSERT_EQ(chmod(file.c_str(), 0640), 0);
    ASSERT_TRUE(writeProfileString(file, "System", "Lang", "DE"));
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// A settings file that is a link to a file elsewhere is read through it, but
// the write replaces the link: the file it names keeps its content and mode.
TEST_F(WriteIni, ReplacesALinkInsteadOfWritingThroughIt)
{
    const fs::path outside = testsupport::freshDir("WriteIniOutside") / "other.ini";
    // The sample moves out of the folder and a link takes its name. The rename needs both folders
    // on one file system.
    fs::rename(file, outside);
    ASSERT_EQ(chmod(outside.c_str(), 0640), 0);
    fs::create_symlink(outside, file);
    ASSERT_TRUE(writeProfileString(file, "System", "Lang", "DE"));
    EXPECT_EQ(testsupport::readFile(outside), sample);
    struct stat st {};
    ASSERT_EQ(stat(outside.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_FALSE(fs::is_symlink(file));
    EXPECT_EQ(readProfileString(file, "System", "Lang"), "DE");
    // A key of another section proves that the rest of the content was read through the link and
    // carried over into the new file.
    EXPECT_EQ(readProfileString(file, "Impression", "TailleX"), "472");
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    // The new file does not take over the 0640 of the file the link named.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}
