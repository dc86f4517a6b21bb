/*
 * Works out the folders that tests use from environment variables, and holds the file and shell
 * helpers around them. Fixed locations fall back to the current directory when their variable is
 * unset, while freshDir makes an emptied folder for each process and name. privateStage builds on
 * freshDir and copyTree, and also changes the process's environment, so it has to run before the
 * code that reads those variables.
 */
#include "test_paths.h"

#include "vbstring.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace testsupport {

namespace fs = std::filesystem;

namespace {
// A variable that is set but empty counts as unset.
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

std::string stageMissing()
{
    return "no staged sample disc in " + stageDir().string() +
           "; stage it with: bash scripts/stage " + shellWord(fromEnv("ORVA_BINARY_DIR", "build"));
}

fs::path pristineProgramDir(const fs::path &stage)
{
    return stage / "pristine" / "program";
}

fs::path jetStageDir()
{
    return stageDir() / "jet";
}

fs::path freshDir(const std::string &name)
{
    // The test environment points TEMP at a folder of the build tree that
    // nothing else creates.
    for (const char *var : {"TMPDIR", "TMP", "TEMP", "TEMPDIR"}) {
        // Only the first variable with a value matters, as the standard library picks its
        // temporary folder that way. The folder has to exist first, because temp_directory_path
        // throws when it does not.
        if (const char *v = std::getenv(var); v && *v) {
            fs::create_directories(v);
            break;
        }
    }
    // The process id keeps test programs running at the same time apart. A second call with the
    // same name in one process deletes what the first one left there.
    const fs::path dir = fs::temp_directory_path() / ("orva-test-" + std::to_string(getpid())) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

namespace {
bool executable(const fs::path &file)
{
    return (fs::status(file).permissions() & fs::perms::owner_exec) != fs::perms::none;
}

// Copies a tree, hard-linking the files that linkFile picks (a copy where a
// link cannot be made).
template <typename Pick> void copyTree(const fs::path &from, const fs::path &to, Pick linkFile)
{
    fs::create_directories(to);
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(from)) {
        const fs::path target = to / fs::relative(entry.path(), from);
        if (entry.is_directory()) {
            fs::create_directories(target);
            continue;
        }
        std::error_code linked;
        if (linkFile(entry.path()))
            fs::create_hard_link(entry.path(), target, linked);
        // The error code stays clear when no link was tried, so linkFile is asked again: a file is
        // copied if it was not picked or if its link failed, for example across file systems.
        if (!linkFile(entry.path()) || linked)
            fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
    }
}
} // namespace

fs::path privateStage(const std::string &name, const fs::path &stage)
{
    const fs::path dir = freshDir(name);
    // Nothing is linked here: a write through a hard link would change the pristine file itself.
    copyTree(pristineProgramDir(stage), dir / "program", [](const fs::path &) { return false; });
    for (const fs::directory_entry &entry : fs::directory_iterator(stage / "program")) {
        std::error_code linked;
        // Takes only the executables directly in the stage's program folder; its data files may
        // have been changed by earlier runs.
        if (entry.is_regular_file() && executable(entry.path()))
            fs::create_hard_link(entry.path(), dir / "program" / entry.path().filename(), linked);
        if (linked)
            fs::copy_file(entry.path(), dir / "program" / entry.path().filename());
    }
    // The viewer locks the databases it opens exclusively, and a link would
    // share the lock with every other copy: those are copied.
    copyTree(stage / "disc", dir / "disc",
             [](const fs::path &file) { return platform::ucase(file.extension().string()) != ".MDB"; });
    fs::create_directories(dir / "windir");
    // The variables hold for the whole process and the programs it starts, and stay set after the
    // return until another call replaces them.
    setenv("ORVA_WINDIR", (dir / "windir").c_str(), 1);
    // The Jet form's databases are converted into a cache of this test's own.
    setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
    return dir;
}

fs::path artifactsDir(const fs::path &sub)
{
    const fs::path dir = fromEnv("ORVA_BINARY_DIR", fs::current_path()) / "artifacts" / sub;
    // Unlike freshDir this does not empty the folder, so results of earlier runs stay until they
    // are overwritten.
    fs::create_directories(dir);
    return dir;
}

std::set<std::string> filesUnder(const fs::path &folder)
{
    // The set is sorted and holds relative paths, so the listings of two trees compare directly.
    // Directories are left out, so an empty one does not show.
    std::set<std::string> files;
    for (const auto &entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files.insert(fs::relative(entry.path(), folder).string());
    return files;
}

void writeFile(const fs::path &path, const std::string &bytes)
{
    // A bare file name has no parent, and there is then no folder to create.
    if (path.has_parent_path())
        fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string shellWord(const std::string &text)
{
    std::string word = "'";
    // Closes the quotes, adds an escaped quote and opens them again: it's becomes 'it'\''s'. Empty
    // text gives '', which the shell still passes as an argument.
    for (char c : text)
        word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

std::string shellWord(const fs::path &path)
{
    return shellWord(path.string());
}

std::string readFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace testsupport
