/*
 * Checks which folders are chosen for settings, program data, temporary files and the program
 * itself. The tests set or remove environment variables through ScopedEnv objects and ask again
 * after each change, as each lookup has its own order of fallbacks.
 */
#include "folders.h"

#include "env_support.h"
#include "test_paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace platform;
namespace fs = std::filesystem;

TEST(Folders, WindowsDirFallbacksAndCreation)
{
    const fs::path base = testsupport::freshDir("FoldersWin");
    struct Case {
        const char *name;
        // Without a value the variable is unset, which is a different case from being set but
        // empty.
        std::optional<std::string> windir, xdg;
        fs::path expected;
    } cases[] = {
        {"Override", (base / "win").string(), (base / "xdg").string(), base / "win"},
        {"EmptyOverrideSkipped", "", (base / "xdg").string(), base / "xdg" / "orva"},
        {"Home", std::nullopt, std::nullopt, base / "home" / ".config" / "orva"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv w("ORVA_WINDIR", c.windir), x("XDG_CONFIG_HOME", c.xdg), h("HOME", (base / "home").string());
        EXPECT_EQ(windowsDir(), c.expected);
        // The lookup has to create the folder as well as name it.
        EXPECT_TRUE(fs::is_directory(c.expected));
    }
}

TEST(Folders, InstallDirFallbacks)
{
    ScopedEnv i("ORVA_INSTALL_DIR", std::nullopt), x("XDG_DATA_HOME", std::nullopt), h("HOME", "/home/u");
    EXPECT_EQ(installDir(), fs::path("/home/u/.local/share/orva"));
    // Laid over x in the same scope; C++ destroys x2 first, so the overrides unwind in reverse
    // order.
    ScopedEnv x2("XDG_DATA_HOME", "/data");
    EXPECT_EQ(installDir(), fs::path("/data/orva"));
}

TEST(Folders, ProgramDirOverridable)
{
    EXPECT_TRUE(fs::exists(programDir() / "orva_platform_tests"));
    setProgramDir("/opt/orva");
    EXPECT_EQ(programDir(), fs::path("/opt/orva"));
    // An empty path removes the override, and the folder holding the test program is reported
    // again.
    setProgramDir({});
    EXPECT_TRUE(fs::exists(programDir() / "orva_platform_tests"));
}

TEST(Folders, TempBaseOrder)
{
    ScopedEnv t("TEMP", std::nullopt), m("TMP", "/var/tmp");
    EXPECT_EQ(tempBase(), fs::path("/var/tmp"));
    ScopedEnv t2("TEMP", "/x/temp");
    EXPECT_EQ(tempBase(), fs::path("/x/temp"));
    ScopedEnv t3("TEMP", std::nullopt), m2("TMP", std::nullopt);
    EXPECT_EQ(tempBase(), fs::path("/tmp"));
}

TEST(Folders, PrivateWorkFolder)
{
    // Neither folder below the scratch one exists yet, so the parents must be made too.
    const fs::path base = testsupport::freshDir("FoldersPrivate") / "not" / "yet";
    const auto a = makePrivateDir(base), b = makePrivateDir(base);
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a, *b);
    EXPECT_EQ(a->parent_path(), base);
    EXPECT_TRUE(a->filename().string().starts_with("orva-"));
    struct stat st {};
    ASSERT_EQ(stat(a->c_str(), &st), 0);
    // The mask drops the file type bits and keeps the permissions: owner only.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // Not even root can create folders in /proc.
    EXPECT_FALSE(makePrivateDir("/proc/no-such-place"));
}
