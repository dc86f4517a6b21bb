// The engine tests' own main: a private Xvfb display, then the engine set up
// before the application object, then the tests.
#include "webengine_setup.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace {

class Xvfb {
public:
    bool start()
    {
        const int base = 120 + int(getpid() % 400);
        for (int n = base; n < base + 40; ++n) {
            if (std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock") ||
                std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)))
                continue;
            if (launch(n))
                return true;
        }
        return false;
    }

    ~Xvfb()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }

private:
    bool launch(int n)
    {
        const std::string display = ":" + std::to_string(n);
        std::string args[] = {"Xvfb", display, "-nolisten", "tcp", "-screen", "0", "1280x1024x24"};
        char *argv[8] = {};
        for (int i = 0; i < 7; ++i)
            argv[i] = args[i].data();
        pid_t pid = 0;
        if (posix_spawnp(&pid, "Xvfb", nullptr, nullptr, argv, environ) != 0)
            return false;
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end) {
            if (waitpid(pid, nullptr, WNOHANG) == pid)
                return false; // lost the display to another server
            if (std::filesystem::exists(socket)) {
                m_pid = pid;
                setenv("DISPLAY", display.c_str(), 1);
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        return false;
    }

    pid_t m_pid = 0;
};

} // namespace

int main(int argc, char **argv)
{
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        listing = listing || std::strncmp(argv[i], "--gtest_list_tests", 18) == 0;
    testing::InitGoogleTest(&argc, argv);
    if (listing)
        return RUN_ALL_TESTS();

    Xvfb xvfb;
    if (!xvfb.start()) {
        std::fprintf(stderr, "could not start Xvfb\n");
        return 1;
    }
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    platform::prepareWebEngine({.disableGpu = true});
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
