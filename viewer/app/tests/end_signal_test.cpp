// The real viewer programs, ended by the signals of a log-out or a kill: they
// end as their Quit button does, their work folder gone with all it holds.
#include "test_paths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace fs = std::filesystem;

namespace {

// One run of the test; name ends the test's name and names its private stage, so it must be
// unique.
struct SignalRow {
    const char *name;
    const char *program; // the built program, copied into the program folder
    int signal;
};

// The folders under folder.
std::vector<fs::path> foldersIn(const fs::path &folder)
{
    std::vector<fs::path> out;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    std::error_code ec;
    for (const auto &entry : fs::directory_iterator(folder, ec))
        if (entry.is_directory())
            out.push_back(entry.path());
    return out;
}

// Waits up to limit for pid to end; its wait status, or -1 when it still runs.
int waitEnd(pid_t pid, std::chrono::seconds limit)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < until) {
        // WNOHANG returns 0 while the child runs. Once pid comes back the child is reaped, so its
        // status can be had only once.
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
}

class EndSignal : public ::testing::TestWithParam<SignalRow> {};

TEST_P(EndSignal, EndsAsQuitAndRemovesTheWorkFolder)
{
    const SignalRow &row = GetParam();
    const fs::path stage = testsupport::stageDir();
    if (!fs::exists(stage / "program/ORVA.INI"))
        GTEST_SKIP() << "no staged sample disc in " << stage;
    const fs::path root = testsupport::privateStage(std::string("EndSignal.") + row.name, stage);
    const fs::path program = root / "program" / fs::path(row.program).filename();
    // copy_file refuses an existing target by default, so the staged program goes first.
    fs::remove(program);
    fs::copy_file(row.program, program);
    const fs::path temp = root / "temp";
    fs::create_directories(temp);

    std::vector<std::string> env;
    // Lookups usually take the first match, so an inherited TEMP left in the list would win over
    // the one added below.
    for (char **e = environ; *e; ++e)
        if (!std::string_view(*e).starts_with("TEMP=") && !std::string_view(*e).starts_with("TMP="))
            env.emplace_back(*e);
    env.push_back("TEMP=" + temp.string());
    env.push_back("QTWEBENGINE_DISABLE_SANDBOX=1");
    env.push_back("ASAN_OPTIONS=new_delete_type_mismatch=0:detect_leaks=0");
    // These pointers lead into env's strings, so they are taken after its last push_back; a later
    // growth could move the strings.
    std::vector<char *> envp;
    for (std::string &e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string name = program.string();
    char *argv[] = {name.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string log = (root / "viewer.log").string();
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Standard error copies standard output after that was opened on the log; in the other order
    // it would keep the test's own output.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    // posix_spawn returns the error number itself, 0 for success.
    const int spawned = posix_spawn(&pid, name.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ASSERT_EQ(spawned, 0) << "cannot start " << name;

    // The work folder, once the start procedure made it, with what a session
    // leaves in it: pages and the work database's copy.
    fs::path work;
    // 600 tries of 50 ms give the start about 30 seconds; the first folder seen in temp is taken
    // as the work folder.
    for (int i = 0; i < 600 && work.empty(); ++i) {
        if (const auto folders = foldersIn(temp); !folders.empty())
            work = folders.front();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (work.empty()) {
        ::kill(pid, SIGKILL);
        // Reaps the killed child, which would otherwise stay as a zombie while the test program
        // runs.
        waitEnd(pid, std::chrono::seconds(10));
        FAIL() << "no work folder appeared; see " << log;
    }
    // With these files inside, removing the folder takes more than deleting an empty one.
    for (const char *file : {"tmpPage.HTM", "tmpEntPage.HTM", "ORVA_WORK.MDB"})
        testsupport::writeFile(work / file, "x");
    // The first screen is on its way.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));

    // 0 means still running; without this check an early exit could pass for an answer to the
    // signal.
    ASSERT_EQ(::waitpid(pid, nullptr, WNOHANG), 0) << "the viewer ended by itself; see " << log;
    ASSERT_EQ(::kill(pid, row.signal), 0);
    const int status = waitEnd(pid, std::chrono::seconds(30));
    if (status == -1) {
        ::kill(pid, SIGKILL);
        waitEnd(pid, std::chrono::seconds(10));
        FAIL() << "the viewer did not end; see " << log;
    }
    // A signal left to its default action would show here as WIFSIGNALED, for example with 15 for
    // SIGTERM; a handled one ends in a normal exit.
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << "see " << log;
    EXPECT_FALSE(fs::exists(work)) << work;
    EXPECT_TRUE(foldersIn(temp).empty());
}

INSTANTIATE_TEST_SUITE_P(Signals, EndSignal,
                         ::testing::Values(SignalRow{"XpTerm", ORVA_VIEWER_XP, SIGTERM},
                                           SignalRow{"XpHangUp", ORVA_VIEWER_XP, SIGHUP},
                                           SignalRow{"VoVUTerm", ORVA_VIEWER_VOVU, SIGTERM}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
