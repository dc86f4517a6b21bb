#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Starting other programs with an argument vector (never through a shell).
namespace platform {

enum class RunStatus {
    Exited,   // ended by itself; exitCode holds its code
    Signaled, // ended by a signal it did not get from us; signal holds it
    TimedOut, // outlasted the limit; killed (with its process group) and reaped
    NotFound, // the program does not exist
    Failed    // could not be started for another reason (rights, resources,
              // a missing working folder), or its end could not be waited for
};

struct RunResult {
    RunStatus status = RunStatus::Failed;
    int exitCode = -1;
    int signal = 0;
    bool started() const { return status != RunStatus::NotFound && status != RunStatus::Failed; }
};

struct RunOptions {
    std::filesystem::path workingDir;           // empty: the caller's
    bool hidden = true;                         // stdin, stdout, stderr on /dev/null
    std::optional<std::chrono::milliseconds> limit; // none: wait as long as it runs
    std::filesystem::path errorFile;            // hidden only: stderr into this file (replaced)
};

// Arguments held as the system's text (cp1252, with the name escapes of
// cp1252.h) as the native arguments that a started program gets.
std::vector<std::string> nativeArgs(const std::vector<std::string> &textArgs);

// Runs program with args (args excludes the program itself) and waits for it.
// A program without '/' is looked up on PATH. The child gets its own process
// group and inherits no descriptor beyond the standard three. When the limit
// passes, the whole group is killed and the child reaped before returning, so
// no zombie remains.
RunResult runAndWait(const std::filesystem::path &program, const std::vector<std::string> &args,
                     const RunOptions &options = {});

// Starts program with args in workingDir (empty: the caller's) and returns at
// once; the child runs in its own session and is reaped when it ends. False
// when it could not be started.
bool startDetached(const std::filesystem::path &program, const std::vector<std::string> &args,
                   const std::filesystem::path &workingDir = {});

} // namespace platform
