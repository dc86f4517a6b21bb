#pragma once

#include <filesystem>
#include <set>
#include <string>

// Paths the test programs work in; CTest sets the environment they come from.
namespace testsupport {

// The source tree (ORVA_SOURCE_DIR).
std::filesystem::path sourceDir();

// The staged program folder, sample disc and Windows directory (ORVA_STAGE_DIR).
std::filesystem::path stageDir();

// A new empty folder for one test, under the system temporary folder.
std::filesystem::path freshDir(const std::string &name);

// Why a test that needs the staged sample disc cannot run, and the command
// that stages it (scripts/stage BUILD): such a test fails, it never skips.
std::string stageMissing();

// The staged Jet form of the sample disc (its databases as Jet files) with its
// own program folder: stageDir()/jet.
std::filesystem::path jetStageDir();

// The staged program folder as the sample disc's generator wrote it, before
// any run of the staged programs changed it (the viewer run on the stage
// imports the price file into its work database): STAGE/pristine/program,
// which scripts/stage keeps beside STAGE/program. The executables are only in
// STAGE/program. Tests copy the program folder's files from here.
std::filesystem::path pristineProgramDir(const std::filesystem::path &stage = stageDir());

// A private copy of the staged program folder and sample disc for a test that
// runs the real start procedure, which writes to its program folder (the work
// database, the price tool's import): NAME/program and NAME/disc, copied from
// the pristine program folder with stage/program's executables, and from
// stage/disc. Files that are only read (the disc, the
// executables) are hard links; the rest is copied, and so are the disc's
// databases, which the viewer holds exclusively. The Windows directory
// (ORVA_WINDIR) and the user's cache (XDG_CACHE_HOME) become NAME/windir and
// NAME/cache.
std::filesystem::path privateStage(const std::string &name, const std::filesystem::path &stage = stageDir());

// The folder of the build tree where a test leaves what a person may want to
// look at afterwards (screenshots, printed files): ORVA_BINARY_DIR/artifacts/SUB,
// created.
std::filesystem::path artifactsDir(const std::filesystem::path &sub);

// Every file under folder, hidden ones too, as paths relative to it.
std::set<std::string> filesUnder(const std::filesystem::path &folder);

// Writes bytes to a file, creating its folder.
void writeFile(const std::filesystem::path &path, const std::string &bytes);

// The whole content of a file, or empty when it cannot be read.
std::string readFile(const std::filesystem::path &path);

// A word for a shell command line: the text in single quotes, each quote in
// it written as '\'' so that any file name passes whole.
std::string shellWord(const std::string &text);
std::string shellWord(const std::filesystem::path &path);

// The system's text of a path is no path: it crosses with platform::pathFromText.
void writeFile(const std::string &text, const std::string &bytes) = delete;
std::string readFile(const std::string &text) = delete;

} // namespace testsupport
