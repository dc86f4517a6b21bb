/*
 * Checks the helper functions of Module and the token parser of FileCopyClass, largely through
 * tables of inputs and expected results whose rows are traced, so that a failure names its input.
 * No window is needed; a case that touches the disk makes its own folder, and the one that waits
 * uses the fake clock. Mount points are tried in three ways: on the running system, on a written
 * mount table, and on a real bind mount made in a forked child that reports through its exit
 * status.
 */
#include "FileCopyClass.h"
#include "Module.h"
#include "cp1252.h"
#include "files.h"
#include "sub_Commun_files.h"
#include "vbstring.h"
#include "installer_fakes.h"
#include "sub_Commun_text.h"
#include "test_paths.h"

#include <gtest/gtest.h>

#include <fstream>

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(GetProgramPath, TakesTheTextUpToTheExtensionOfTheLastComponentAndTheBlankAfterIt)
{
    // The blank after the extension belongs to the result when arguments follow, so callers trim
    // it. Dots in folders or in later arguments do not count. When the last component has no
    // extension, the first four characters come back: "/cd/" and "abcd".
    const std::pair<const char *, const char *> cases[] = {
        {"/cd/Install/FR/ie5/ie5setup.exe /Q", "/cd/Install/FR/ie5/ie5setup.exe "},
        {"/cd/Install/DAO1/setup.exe", "/cd/Install/DAO1/setup.exe"},
        {"D:\\CD.1\\setup.exe /Q", "D:\\CD.1\\setup.exe "},
        {"/cd/Install/setup.v2.exe /Q /log /tmp/a.log", "/cd/Install/setup.v2.exe "},
        {"/cd/Install/setup.exe quiet", "/cd/Install/setup.exe "},
        {"/cd/ORVA 3.0/first.last/Install/DAO1/setup.exe /QT", "/cd/ORVA 3.0/first.last/Install/DAO1/setup.exe "},
        {"/cd/ORVA /Install/DAO1/setup.exe /QT", "/cd/ORVA /Install/DAO1/setup.exe "},
        {"/cd/ORVA_3.0/Install/setup /Q", "/cd/"},
        {"abcdef", "abcd"},
        {"", ""},
    };
    for (const auto &[line, program] : cases) {
        SCOPED_TRACE(line);
        EXPECT_EQ(Module::Get_Program_Path(line), program);
    }
}

// The setups' command lines below folders of every kind of name: each gives
// its setup program, which is then found on the disk.
TEST(GetProgramPath, EndsAtTheExtensionOfTheLastComponentWhateverTheFoldersHold)
{
    // Names chosen to mislead a search for the extension: dots and blanks at either end or in the
    // middle, and a folder that itself contains ".exe". They are Cp1252 text, so names given in
    // UTF-8 are converted first.
    const std::string folders[] = {
        "disque ORVA_3.0 \xE9t\xE9", "first.last",    "CD.1",         "v1.2 beta gamma", "a. b .c",
        ".cache",                    "ORVA 3.0",      "setup.exe x",  "fin.",            "tr\xE8s  long . nom", "ORVA ", " 3.0 ",
        platform::nameToCp1252("\xC5\x81\xC3\xB3" "d\xC5\xBA 2.0 \xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1"),
        platform::nameToCp1252("\xE4\xBE\x8B .1 \xD0\x9F\xD1\x80\xD0\xB8\xD0\xBC\xD0\xB5\xD1\x80")};
    const std::pair<const char *, const char *> setups[] = {
        {"Install/DAO1/setup.exe /QT", "Install/DAO1/setup.exe "},
        {"Install/DAO2/setup.exe /Q", "Install/DAO2/setup.exe "},
        {"Install/FR/ie5/ie5setup.exe /Q", "Install/FR/ie5/ie5setup.exe "},
        {"Install/FR/Imaging/Install.exe", "Install/FR/Imaging/Install.exe"},
    };
    const std::string dir = platform::textFromPath(testsupport::freshDir("programpath"));
    for (const std::string &folder : folders) {
        // Each folder is tried above a plain dotted one and again inside itself: 14 folders, 2
        // roots and 4 setups make 112 command lines.
        for (const std::string &root : {dir + "/" + folder + "/first.last/", dir + "/" + folder + "/" + folder + "/"}) {
            for (const auto &[setup, program] : setups) {
                const std::string line = root + setup;
                SCOPED_TRACE(platform::nameFromCp1252(line));
                // Trimmed, because the expected text ends in a blank when arguments follow and the
                // file's name does not.
                testsupport::writeFile(platform::pathFromText(root + platform::trim(program)), "#!/bin/sh\n");
                const std::string found = Module::Get_Program_Path(line);
                EXPECT_EQ(found, root + program);
                EXPECT_TRUE(sub_Commun::File_Exists(platform::trim(found)));
            }
        }
    }
}

TEST(IsMountPoint, RootsOfMountedFilesystemsOnly)
{
    const std::filesystem::path folder = testsupport::freshDir("mountpoint");
    // A separator at the end makes no difference, and a missing folder gives false, not an error.
    const std::pair<std::string, bool> cases[] = {
        {"/", true}, {"/proc", true}, {"/proc/", true}, {platform::textFromPath(folder), false}, {platform::textFromPath(folder / "missing"), false}};
    for (const auto &[path, mounted] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(Module::Is_Mount_Point(path), mounted);
    }
}

// A mount table naming a folder bound onto another of the same filesystem,
// its blanks written as the kernel writes them.
TEST(IsMountPoint, ABindMountOfTheTableCounts)
{
    const std::filesystem::path dir = testsupport::freshDir("mountinfo");
    const std::filesystem::path disc = dir / "disque ORVA_3.0 \xC3\xA9t\xC3\xA9" / "disc";
    std::filesystem::create_directories(disc / "GO");
    std::string escaped;
    // The table separates its fields by blanks, so a blank inside a path is written there as \040;
    // the other bytes are kept.
    for (const char c : disc.string())
        escaped += c == ' ' ? std::string("\\040") : std::string(1, c);
    // The fifth field is the mount point. Both lines carry the device 254:0, so a comparison of
    // device numbers could not tell the bound folder from its surroundings.
    testsupport::writeFile(dir / "mountinfo", "22 1 254:0 / / rw,relatime - ext4 /dev/vda rw\n"
                                              "72 22 254:0 /srv/copy " + escaped + " rw,relatime - ext4 /dev/vda rw\n");
    const std::pair<std::filesystem::path, bool> cases[] = {
        {disc, true}, {disc / "GO", false}, {disc.parent_path(), false}, {"/", true}};
    for (const auto &[path, mounted] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(Module::Is_Mount_Point(platform::textFromPath(path), dir / "mountinfo"), mounted);
    }
}

// Makes this process root of a user and mount namespace of its own, its
// mounts private; false when the system does not allow it.
bool enterOwnMountNamespace()
{
    // Read before unshare: in the new user namespace the ids have no mapping yet, and the calls
    // would no longer give the real ones.
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return false;
    const auto put = [](const char *file, const std::string &text) {
        std::ofstream out(file);
        out << text;
        // The kernel accepts or refuses the text when it is written, so the stream is flushed to
        // learn the result.
        return static_cast<bool>(out.flush());
    };
    // Has to come before gid_map, which the kernel does not let an unprivileged process write
    // while setgroups is allowed.
    put("/proc/self/setgroups", "deny");
    // Each map has one entry: id 0 inside, the real id outside, length 1, as in "0 1000 1". Making
    // the mounts private keeps the later bind mount from spreading to the namespace the process
    // came from.
    return put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
           put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1") &&
           ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// A real bind mount, made in a mount namespace of a child process of its own.
TEST(IsMountPoint, AFolderBoundOntoAnotherOfTheSameFilesystem)
{
    const std::filesystem::path dir = testsupport::freshDir("bindmount");
    const std::filesystem::path source = dir / "copy of the disc", disc = dir / "disque 3.0 \xC3\xA9t\xC3\xA9";
    std::filesystem::create_directories(source / "GO");
    std::filesystem::create_directories(disc);
    const std::string discText = platform::textFromPath(disc), goText = platform::textFromPath(disc / "GO");
    // The child has a single thread, which unshare with CLONE_NEWUSER requires, and its namespaces
    // vanish with it, so the test program's own mounts stay untouched.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // _exit leaves without running the test program's exit handlers a second time. 77 says the
        // mount could not be made; otherwise bit 1 stands for the bound folder and bit 2 for GO,
        // so 1 is the wanted result.
        if (!enterOwnMountNamespace() || ::mount(source.c_str(), disc.c_str(), nullptr, MS_BIND, nullptr) != 0)
            ::_exit(77);
        ::_exit((Module::Is_Mount_Point(discText) ? 1 : 0) | (Module::Is_Mount_Point(goText) ? 2 : 0));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "no mount namespace of our own here";
    EXPECT_EQ(WEXITSTATUS(status), 1) << "1: the bound folder is a mount point, its sub-folder is none";
}

// Two blanks in a row separate once and give no empty argument; a line without arguments gives an
// empty list.
TEST(SplitCommandLine, ProgramThenArgumentsAtBlanks)
{
    const Module::CommandLine c = Module::splitCommandLine("/cd/Install/DAO1/setup.exe  /QT x");
    EXPECT_EQ(c.program, "/cd/Install/DAO1/setup.exe");
    EXPECT_EQ(c.args, (std::vector<std::string>{"/QT", "x"}));
    EXPECT_TRUE(Module::splitCommandLine("/cd/a.exe").args.empty());
}

TEST(GetParentFolder, CutsAfterTheLastSeparator)
{
    // Outer blanks and one closing separator are dropped before the cut, and backslashes come out
    // as slashes. A bare name and the root have no parent and give an empty text.
    const std::pair<const char *, const char *> cases[] = {
        {"/media/cd/GO", "/media/cd/"}, {"/media/cd/GO/", "/media/cd/"}, {"  /media/cd/GO  ", "/media/cd/"},
        {"\\cd\\GO", "/cd/"},           {"GO", ""},                      {"/", ""},
    };
    for (const auto &[path, parent] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(Module::Get_Parent_Folder(path), parent);
    }
}

struct VersionCase {
    const char *a, *b;
    bool newer;
};

TEST(IsNewerVersion, ComparesComponentsAsNumbers)
{
    // 10 ranks above 9 because the parts are compared as numbers, not as text. A missing part
    // counts as zero, so "3.0" and "3.0.0" are equal, and equal is not newer. "N/A" ranks below a
    // real version.
    const VersionCase cases[] = {
        {"3.10", "3.9", true},    {"3.9", "3.10", false},  {"3.0.10", "3.0.9", true}, {"3.0.9", "3.0.10", false},
        {"3.0.3", "3.0.3", false}, {"3.0.3", "3.0", true},  {"3.0", "3.0.0", false},   {"9999", "3.0.3", true},
        {"3.0.3", "N/A", true},   {"3.1", "3.0.99", true}, {"", "3.0", false},
    };
    for (const VersionCase &c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(Module::isNewerVersion(c.a, c.b), c.newer);
    }
}

TEST(WaitSeconds, LastsBetweenNMinusOneAndNSecondsPumpingEvents)
{
    // The clock shows whole seconds only, so the length depends on where in a second the wait
    // begins. From 400 ms on, a wait of 10 ends after 9600 ms, when the clock has turned ten
    // times, with 96 event passes.
    for (const std::int64_t startMs : {0, 400, 999}) {
        SCOPED_TRACE(startMs);
        installertest::FakeEventLoop loop;
        loop.sleptMs = startMs;
        Module::Wait_Seconds(10, loop);
        const std::int64_t waited = loop.sleptMs - startMs;
        EXPECT_GT(waited, 9000 - 100);
        EXPECT_LE(waited, 10000);
        EXPECT_EQ(loop.passes, waited / 100);
    }
}

TEST(ReadIniFile, ReadsTheKeyOfTheFile)
{
    const auto dir = testsupport::freshDir("readinifile");
    // Longer than 255 characters, to show that a long value is not cut.
    const std::string longPath = "/" + std::string(300, 'p') + "/setup.exe /q";
    testsupport::writeFile(dir / "ORVA.INI", "[System]\r\nVersion=3.0,3.0.3\r\nSetup=" + longPath + "\r\n");
    const std::string file = platform::textFromPath(dir / "orva.ini");
    // Letter case is ignored in the file name, the section and the key. The value is returned
    // whole, with its comma and without the line end.
    EXPECT_EQ(Module::Read_Ini_File("system", "VERSION", file), "3.0,3.0.3");
    EXPECT_EQ(Module::Read_Ini_File("System", "Missing", file), "");
    EXPECT_EQ(Module::Read_Ini_File("System", "Setup", file), longPath);
}

struct TokenCase {
    const char *text;
    int last;
    const char *lastInfo;
};

// The result is the index of the last token, counted from 0. A separator at the end opens no
// further token, while one at the start leaves an empty token 0. The parser is reused across the
// rows, so the empty text also shows that nothing of "3.1" is left over.
TEST(ParsePath, LastTokenOfASeparatedText)
{
    const TokenCase cases[] = {{"3.0,3.1", 1, "3.1"}, {"3.0,3.1,", 1, "3.1"}, {",3.1", 1, "3.1"}, {"", 0, ""},
                               {"3.0", 0, "3.0"}};
    FileCopyClass tokens;
    for (const TokenCase &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(tokens.Parse_Path(c.text, ","), c.last);
        EXPECT_EQ(tokens.LastInfoAscii(), c.lastInfo);
    }
}

TEST(ParsePath, MoreThanAHundredTokensIsAnError)
{
    FileCopyClass tokens;
    // A hundred separators close a hundred empty tokens, 0 to 99. The "x" after them in the next
    // check would be token 100, which is past the limit.
    EXPECT_EQ(tokens.Parse_Path(std::string(100, ','), ","), 99);
    EXPECT_THROW(tokens.Parse_Path(std::string(100, ',') + "x", ","), platform::VbError);
}

} // namespace
