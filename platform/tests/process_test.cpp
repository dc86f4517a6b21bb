/*
 * Checks that programs are started, limited in time and cleaned up correctly, by running real
 * shell commands. runAndWait is judged by its result and by files the commands leave in scratch
 * folders; startDetached returns at once, so its test has to poll for such a file. The helpers
 * read /proc to tell a running process from a zombie and from one that is gone, which ties these
 * tests to Linux.
 */
#include "process.h"

#include "test_paths.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>
#include <thread>

using namespace platform;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The state letter and parent of a process from /proc; state 0 when it is gone.
std::pair<char, pid_t> processState(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    // The program name stands in parentheses and may itself hold blanks or parentheses, so the
    // fields are counted from the last closing one: state first, then parent.
    if (!std::getline(stat, line) || line.rfind(')') == std::string::npos)
        return {0, 0};
    std::istringstream rest(line.substr(line.rfind(')') + 1));
    char state = 0;
    pid_t parent = 0;
    rest >> state >> parent;
    return {state, parent};
}

// True while pid runs (neither gone nor a zombie).
bool isRunning(pid_t pid)
{
    const char state = processState(pid).first;
    return state != 0 && state != 'Z';
}

// True while pid exists at all, as a zombie too.
bool processExists(pid_t pid)
{
    return processState(pid).first != 0;
}

// No child of this process is a zombie (ended and not reaped).
bool noZombieChild()
{
    for (const auto &entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        // Entries whose names are not pure digits are no processes, and std::stoi could throw on
        // them.
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // A process may end between the listing and this read; its state is then 0 and it is
        // passed over.
        const auto [state, parent] = processState(std::stoi(name));
        if (state == 'Z' && parent == getpid())
            return false;
    }
    return true;
}

pid_t readPid(const fs::path &file)
{
    // Stays 0 when the file is missing or holds no number, which the callers test for.
    pid_t pid = 0;
    std::ifstream(file) >> pid;
    return pid;
}

RunOptions limited(std::chrono::milliseconds limit, const fs::path &workingDir = {})
{
    RunOptions options;
    options.limit = limit;
    options.workingDir = workingDir;
    return options;
}

} // namespace

TEST(RunAndWait, ReportsExitCodes)
{
    // An exit code exists only for a program that ran to its end; otherwise -1 is expected. A file
    // that is there but can't be executed counts as Failed, not as NotFound.
    struct Case {
        const char *name;
        fs::path program;
        std::vector<std::string> args;
        RunStatus status;
        int exitCode;
    } cases[] = {
        {"Success", "true", {}, RunStatus::Exited, 0},
        {"Failure", "false", {}, RunStatus::Exited, 1},
        {"CodeFromArgs", "sh", {"-c", "exit 42"}, RunStatus::Exited, 42},
        {"AbsolutePath", "/bin/sh", {"-c", "exit 3"}, RunStatus::Exited, 3},
        {"MissingOnPath", "no-such-program-here", {}, RunStatus::NotFound, -1},
        {"MissingPath", "/no/such/program", {}, RunStatus::NotFound, -1},
        {"NotExecutable", "/etc/hostname", {}, RunStatus::Failed, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult r = runAndWait(c.program, c.args, limited(10s));
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.exitCode, c.exitCode);
    }
    EXPECT_TRUE(noZombieChild());
}

TEST(RunAndWait, ArgumentsReachTheProgramUnsplit)
{
    const fs::path dir = testsupport::freshDir("ProcessArgs");
    const fs::path out = dir / "out";
    // With sh -c the first argument after the script becomes $0, here the output file, and the
    // rest become $@. printf repeats its format for each of them, so the bars show where one
    // argument ends. $HOME arriving as plain text proves that no second shell expanded it.
    const RunResult r = runAndWait("sh", {"-c", "printf '%s|' \"$@\" > \"$0\"", out.string(), "a b", "$HOME", ";x"},
                                   limited(10s));
    ASSERT_EQ(r.status, RunStatus::Exited);
    EXPECT_EQ(testsupport::readFile(out), "a b|$HOME|;x|");
}

TEST(RunAndWait, WorkingFolderAndHiddenOutput)
{
    const fs::path dir = testsupport::freshDir("ProcessCwd");
    ASSERT_EQ(runAndWait("sh", {"-c", "pwd > here; echo noise; echo noise >&2"}, limited(10s, dir)).status,
              RunStatus::Exited);
    // The command's relative file name lands in the working folder. The path is made canonical in
    // case the scratch folder is reached through a link.
    EXPECT_EQ(testsupport::readFile(dir / "here"), fs::canonical(dir).string() + "\n");
    // The program must not run in some other folder when its own is missing.
    EXPECT_EQ(runAndWait("true", {}, limited(10s, dir / "missing")).status, RunStatus::Failed);
}

TEST(RunAndWait, ErrorOutputGoesToItsFileWhenNamed)
{
    const fs::path dir = testsupport::freshDir("ProcessErrors");
    RunOptions options = limited(10s, dir);
    options.errorFile = dir / "errors";
    // Longer than the new text, so a file that was not emptied first would show a remainder.
    testsupport::writeFile(options.errorFile, "an earlier run's text, longer than this one's\n");
    ASSERT_EQ(runAndWait("sh", {"-c", "echo out; echo warned >&2"}, options).status, RunStatus::Exited);
    EXPECT_EQ(testsupport::readFile(options.errorFile), "warned\n");
}

TEST(RunAndWait, KillsAndReapsAtTheLimit)
{
    const fs::path dir = testsupport::freshDir("ProcessLimit");
    // The shell starts a grandchild of its own; both must go.
    const RunResult r = runAndWait("sh", {"-c", "sleep 30 & echo $! > \"$0\"; wait", (dir / "grandchild").string()},
                                   limited(200ms));
    EXPECT_EQ(r.status, RunStatus::TimedOut);
    EXPECT_TRUE(r.started());
    EXPECT_TRUE(noZombieChild());
    const pid_t grandchild = readPid(dir / "grandchild");
    ASSERT_GT(grandchild, 0);
    // Waits 200 * 10 ms = 2 s at most. The sleep is no child of this process, so it can't be
    // waited for directly, and a zombie is accepted as ended.
    for (int i = 0; i < 200 && isRunning(grandchild); ++i)
        std::this_thread::sleep_for(10ms); // the kill may take a moment to land
    EXPECT_FALSE(isRunning(grandchild)); // its reaping is then the system's business
}

TEST(RunAndWait, SignalOfItsOwnIsReported)
{
    // $$ is the shell's own id, so it dies by the signal and has no exit code to report.
    const RunResult r = runAndWait("sh", {"-c", "kill -TERM $$"}, limited(10s));
    EXPECT_EQ(r.status, RunStatus::Signaled);
    EXPECT_EQ(r.signal, SIGTERM);
}

TEST(StartDetached, RunsWithoutWaitingAndLeavesNoZombie)
{
    const fs::path dir = testsupport::freshDir("ProcessDetached");
    // The id is written to another name and then renamed, so once the file pid exists its content
    // is complete.
    ASSERT_TRUE(startDetached("sh", {"-c", "echo $$ > pid.tmp; mv pid.tmp pid"}, dir));
    for (int i = 0; i < 500 && !fs::exists(dir / "pid"); ++i)
        std::this_thread::sleep_for(10ms);
    const pid_t pid = readPid(dir / "pid");
    ASSERT_GT(pid, 0);
    // Asks for existence and not for running, since a zombie left behind is the very failure
    // looked for; 5 s at most.
    for (int i = 0; i < 500 && processExists(pid); ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_FALSE(processExists(pid)); // a zombie would still show in /proc
    // A program that can't be found is still reported, though the call doesn't wait for the
    // program to end.
    EXPECT_FALSE(startDetached("no-such-program-here", {}));
}
