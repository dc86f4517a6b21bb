#include "test_paths.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace testsupport {

namespace fs = std::filesystem;

namespace {
fs::path fromEnv(const char *name, const fs::path &fallback)
{
    const char *v = std::getenv(name);
    return v && *v ? fs::path(v) : fallback;
}
} // namespace

fs::path sourceDir()
{
    return fromEnv("ORVA_SOURCE_DIR", fs::current_path());
}

fs::path stageDir()
{
    return fromEnv("ORVA_STAGE_DIR", fs::current_path() / "stage");
}

fs::path copyOfStage(const std::string &name)
{
    const fs::path root = freshDir(name);
    for (const char *part : {"program", "disc"})
        fs::copy(stageDir() / part, root / part, fs::copy_options::recursive);
    fs::create_directories(root / "windir");
    setenv("ORVA_WINDIR", (root / "windir").c_str(), 1);
    return root;
}

fs::path freshDir(const std::string &name)
{
    // The test environment points TEMP at a folder of the build tree that
    // nothing else creates.
    for (const char *var : {"TMPDIR", "TMP", "TEMP", "TEMPDIR"}) {
        if (const char *v = std::getenv(var); v && *v) {
            fs::create_directories(v);
            break;
        }
    }
    const fs::path dir = fs::temp_directory_path() / ("orva-test-" + std::to_string(getpid())) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

void writeFile(const fs::path &path, const std::string &bytes)
{
    if (path.has_parent_path())
        fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string readFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace testsupport
