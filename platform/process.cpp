/*
 * Runs other programs through posix_spawn, either waiting for their end or leaving them running.
 * Both ways in go through spawn(), which alone sets up descriptors, signals and working folder;
 * they differ in the SpawnSetup they hand it. The waiting path may first watch for the end without
 * reaping, so the pid stays reserved while a late child is killed, then reaps and turns the wait
 * status into a RunResult. The detached path leaves the reaping to a thread of its own.
 */
#include "process.h"

#include "cp1252.h"
#include "failures.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace platform {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Filled by position in runAndWait and startDetached, so the order of the fields matters.
struct SpawnSetup {
    fs::path workingDir;
    bool silentOutput = true; // stdout and stderr on /dev/null too
    fs::path errorFile;       // with silentOutput: stderr into this file instead
    short flags = 0;          // POSIX_SPAWN_SETPGROUP or POSIX_SPAWN_SETSID
};

// Starts the program; 0 and the pid, or the error number.
std::pair<int, pid_t> spawn(const fs::path &program, const std::vector<std::string> &args, const SpawnSetup &setup)
{
    // Checked here because a failing chdir in the child would come back as ENOENT for a missing
    // folder, which failure() would report as a missing program. ENOTDIR becomes Failed instead.
    if (!setup.workingDir.empty()) {
        std::error_code ec;
        if (!fs::is_directory(setup.workingDir, ec))
            return {ENOTDIR, -1};
    }
    // Owns the strings that argv points into. The pointers are taken after the last insert, since
    // growth of the vector would move the strings.
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (std::string &w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input is /dev/null whatever silentOutput says, so a child that reads it gets end of
    // file.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (setup.silentOutput) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        if (setup.errorFile.empty())
            posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        else
            posix_spawn_file_actions_addopen(&actions, 2, setup.errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    // The actions run in the order added: the opens have filled 0 to 2 before everything from 3 up
    // is closed. The folder changes last, so a relative errorFile is resolved against the caller's
    // folder.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    if (!setup.workingDir.empty())
        posix_spawn_file_actions_addchdir_np(&actions, setup.workingDir.c_str());

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    // Blocked and ignored signals survive an exec, so the child is given an empty mask and default
    // handling instead of inheriting the caller's.
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    // Group 0 means a new group whose id is the child's pid. It takes effect only with
    // POSIX_SPAWN_SETPGROUP in the flags.
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, static_cast<short>(setup.flags | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF));

    pid_t pid = -1;
    const bool searchPath = program.string().find('/') == std::string::npos;
    const int rc = searchPath ? posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), environ)
                              : posix_spawn(&pid, argv[0], &actions, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself and does not report through errno. The pid is
    // meaningful only on success.
    return {rc, rc == 0 ? pid : -1};
}

RunResult failure(int error)
{
    RunResult r;
    r.status = error == ENOENT ? RunStatus::NotFound : RunStatus::Failed;
    return r;
}

// A child that calls exit(3) gives Exited with exitCode 3; one killed by SIGKILL gives Signaled
// with signal 9.
RunResult fromWaitStatus(int status)
{
    RunResult r;
    if (WIFEXITED(status)) {
        r.status = RunStatus::Exited;
        r.exitCode = WEXITSTATUS(status);
    } else {
        r.status = RunStatus::Signaled;
        r.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
    return r;
}

// Reaps pid, retrying on interrupts; false when it cannot be waited for.
bool reap(pid_t pid, int &status)
{
    for (;;) {
        if (waitpid(pid, &status, 0) == pid)
            return true;
        if (errno != EINTR)
            return false;
    }
}

// Waits until pid has ended or the deadline passes; true when it has ended
// (not yet reaped).
bool waitForEnd(pid_t pid, Clock::time_point deadline)
{
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    for (;;) {
        // Rounded up, so 0.4 ms left counts as 1 ms and the loop does not spin on zero timeouts
        // just before the deadline.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (pidfd >= 0) {
            pollfd p{pidfd, POLLIN, 0};
            const int n = poll(&p, 1, static_cast<int>(std::max<long long>(left, 0)));
            // With a 50 ms limit the first poll can time out with left at 50; the next round finds
            // left at 0, polls once more without waiting, and then gives up. A poll error other
            // than an interrupt counts as not ended.
            if (n > 0 || (n == 0 && left <= 0) || (n < 0 && errno != EINTR)) {
                close(pidfd);
                return n > 0;
            }
            continue;
        }
        // Used when no pidfd could be opened: asks at least every 5 ms. WNOWAIT leaves the child
        // to be reaped later, and the zeroed si_pid tells "still running" from "ended".
        siginfo_t info{};
        if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid)
            return true;
        if (left <= 0)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min<long long>(left, 5)));
    }
}

} // namespace

std::vector<std::string> nativeArgs(const std::vector<std::string> &textArgs)
{
    std::vector<std::string> native;
    native.reserve(textArgs.size());
    for (const std::string &arg : textArgs)
        native.push_back(nameFromCp1252(arg));
    return native;
}

RunResult runAndWait(const fs::path &program, const std::vector<std::string> &args, const RunOptions &options)
{
    const auto [error, pid] = spawn(program, args,
                                    {options.workingDir, options.hidden, options.errorFile, POSIX_SPAWN_SETPGROUP});
    if (error != 0)
        return failure(error);
    int status = 0;
    if (options.limit && !waitForEnd(pid, Clock::now() + *options.limit)) {
        // The child leads its own group, so -pid reaches its descendants there too. It has not
        // been reaped yet, so its number cannot have passed to another process.
        kill(-pid, SIGKILL);
        kill(pid, SIGKILL);
        reap(pid, status);
        RunResult r;
        r.status = RunStatus::TimedOut;
        return r;
    }
    // Without a limit this is where the call blocks. It fails, for instance, when the caller
    // ignores SIGCHLD and the kernel discards the status.
    if (!reap(pid, status))
        return failure(ECHILD);
    return fromWaitStatus(status);
}

bool startDetached(const fs::path &program, const std::vector<std::string> &args, const fs::path &workingDir)
{
    const auto [error, pid] = spawn(program, args, {workingDir, false, {}, POSIX_SPAWN_SETSID});
    if (error != 0)
        return false;
    try {
        // The thread outlives this call, so it takes the pid by value.
        std::thread([child = pid] {
            int status = 0;
            reap(child, status);
        }).detach();
    } catch (const std::system_error &e) {
        // Without a thread the child stays a zombie until we end; it still runs.
        platform::Log_Swallowed(e.what());
    }
    return true;
}

} // namespace platform
