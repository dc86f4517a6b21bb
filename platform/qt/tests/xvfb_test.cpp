// The private display ends with the test program that started it, however
// the program ends.
#include "xvfb.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Checks how long virtual X displays live and that they stay distinct. One test spawns this same
// binary, filtered to the child test, learns the child's display from a report file whose path
// travels in an environment variable, kills the child and waits for the display's lock file to go.
// Another starts several servers from parallel threads and compares their displays.
extern char **environ;

namespace {

namespace fs = std::filesystem;

constexpr const char *kReportVariable = "ORVA_XVFB_REPORT";

template <typename Done> bool waitUntil(Done done, std::chrono::seconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        // The clock is read only after done() has failed, so even a zero limit gets one try.
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// Run as a child of the test below: reports its display, then waits to be killed.
TEST(XvfbLifetime, ChildReportsItsDisplayAndWaits)
{
    const char *report = std::getenv(kReportVariable);
    if (!report)
        GTEST_SKIP() << "runs only as the child of KilledTestLeavesNoDisplay";
    std::ofstream(std::string(report) + ".tmp") << std::getenv("DISPLAY");
    // The rename makes the report appear whole: the parent polls for its existence and could
    // otherwise read a file still empty.
    fs::rename(std::string(report) + ".tmp", report);
    std::this_thread::sleep_for(std::chrono::seconds(60));
}

TEST(XvfbLifetime, KilledTestLeavesNoDisplay)
{
    const fs::path report = fs::temp_directory_path() / ("xvfb-report-" + std::to_string(getpid()));
    fs::remove(report);
    const std::string variable = std::string(kReportVariable) + "=" + report.string();
    std::string args[] = {"/proc/self/exe", "--gtest_filter=XvfbLifetime.ChildReportsItsDisplayAndWaits"};
    char *argv[] = {args[0].data(), args[1].data(), nullptr};
    std::vector<char *> env;
    for (char **e = environ; *e; ++e)
        env.push_back(*e);
    // The array only borrows its strings, so variable must outlive the spawn call.
    env.push_back(const_cast<char *>(variable.c_str()));
    env.push_back(nullptr);
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, argv[0], nullptr, nullptr, argv, env.data()), 0);
    const bool reported = waitUntil([&] { return fs::exists(report); }, std::chrono::seconds(60));
    std::string display;
    std::ifstream(report) >> display;
    // SIGKILL cannot be caught, so no destructor or exit handler of the child runs. Killing and
    // reaping come before the assertions, which return early on failure and would leave the child
    // behind.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    fs::remove(report);
    ASSERT_TRUE(reported);
    ASSERT_EQ(display.rfind(':', 0), 0u) << display;
    // Display ":99" gives /tmp/.X99-lock.
    const fs::path lock = "/tmp/.X" + display.substr(1) + "-lock";
    EXPECT_TRUE(waitUntil([&] { return !fs::exists(lock); }, std::chrono::seconds(10))) << lock;
}

} // namespace

TEST(XvfbLifetime, ServersStartedTogetherGetDisplaysOfTheirOwn)
{
    // Started at the same moment, as parallel tests start theirs.
    constexpr int kServers = 6;
    std::vector<std::unique_ptr<platform::XvfbServer>> servers;
    std::vector<std::thread> starts;
    for (int i = 0; i < kServers; ++i)
        servers.push_back(std::make_unique<platform::XvfbServer>());
    // Not vector<bool>, which packs its flags into shared bytes: threads writing neighbouring
    // flags would race.
    std::vector<char> started(kServers, 0);
    for (int i = 0; i < kServers; ++i)
        starts.emplace_back([&, i] { started[i] = servers[i]->start(); });
    // Joined before any assertion can return, since destroying a joinable thread terminates the
    // program.
    for (auto &t : starts)
        t.join();
    std::set<std::string> displays;
    for (int i = 0; i < kServers; ++i) {
        ASSERT_TRUE(started[i]);
        displays.insert(servers[i]->display());
    }
    // The set drops duplicates: two servers on one display would leave 5, not 6.
    EXPECT_EQ(displays.size(), std::size_t(kServers));
}
