#include "FileCopyClass.h"
#include "Module.h"
#include "files.h"
#include "installer_fakes.h"
#include "sub_Commun_text.h"
#include "test_paths.h"

#include <gtest/gtest.h>

namespace {

TEST(GetProgramPath, TakesTheTextUpToTheExtensionOfTheLastComponentAndFourMore)
{
    const std::pair<const char *, const char *> cases[] = {
        {"/cd/Install/FR/ie5/ie5setup.exe /Q", "/cd/Install/FR/ie5/ie5setup.exe "},
        {"/cd/Install/DAO1/setup.exe", "/cd/Install/DAO1/setup.exe"},
        // Dots in folder names do not cut the path.
        {"/cd/CD.1/setup.exe", "/cd/CD.1/setup.exe"},
        {"/media/ORVA_3.0/Install/DAO1/setup.exe /QT", "/media/ORVA_3.0/Install/DAO1/setup.exe "},
        {"/home/first.last/disc/Install/DAO2/setup.exe /Q", "/home/first.last/disc/Install/DAO2/setup.exe "},
        {"/media/ORVA 3.0/Install/DAO1/setup.exe /QT", "/media/ORVA 3.0/Install/DAO1/setup.exe "},
        {"D:\\CD.1\\setup.exe /Q", "D:\\CD.1\\setup.exe "},
        {"/cd/ORVA_3.0/Install/setup /Q", "/cd/"},
        {"abcdef", "abcd"},
        {"", ""},
    };
    for (const auto &[line, program] : cases) {
        SCOPED_TRACE(line);
        EXPECT_EQ(Module::Get_Program_Path(line), program);
    }
}

TEST(IsMountPoint, RootsOfMountedFilesystemsOnly)
{
    const std::filesystem::path folder = testsupport::freshDir("mountpoint");
    const std::pair<std::string, bool> cases[] = {
        {"/", true}, {"/proc", true}, {"/proc/", true}, {platform::textFromPath(folder), false}, {platform::textFromPath(folder / "missing"), false}};
    for (const auto &[path, mounted] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(Module::Is_Mount_Point(path), mounted);
    }
}

TEST(SplitCommandLine, ProgramThenArgumentsAtBlanks)
{
    const Module::CommandLine c = Module::splitCommandLine("/cd/Install/DAO1/setup.exe  /QT x");
    EXPECT_EQ(c.program, "/cd/Install/DAO1/setup.exe");
    EXPECT_EQ(c.args, (std::vector<std::string>{"/QT", "x"}));
    EXPECT_TRUE(Module::splitCommandLine("/cd/a.exe").args.empty());
}

TEST(GetParentFolder, CutsAfterTheLastSeparator)
{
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
    const std::string longPath = "/" + std::string(300, 'p') + "/setup.exe /q";
    testsupport::writeFile(dir / "ORVA.INI", "[System]\r\nVersion=3.0,3.0.3\r\nSetup=" + longPath + "\r\n");
    const std::string file = platform::textFromPath(dir / "orva.ini");
    EXPECT_EQ(Module::Read_Ini_File("system", "VERSION", file), "3.0,3.0.3");
    EXPECT_EQ(Module::Read_Ini_File("System", "Missing", file), "");
    EXPECT_EQ(Module::Read_Ini_File("System", "Setup", file), longPath);
}

struct TokenCase {
    const char *text;
    int last;
    const char *lastInfo;
};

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
    EXPECT_EQ(tokens.Parse_Path(std::string(100, ','), ","), 99);
    EXPECT_THROW(tokens.Parse_Path(std::string(100, ',') + "x", ","), platform::VbError);
}

} // namespace
