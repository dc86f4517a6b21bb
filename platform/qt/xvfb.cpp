#include "xvfb.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace platform {

XvfbServer::~XvfbServer()
{
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
}

bool XvfbServer::start()
{
    const int base = 120 + int(getpid() % 400);
    for (int n = base; n < base + 40; ++n) {
        const std::string number = std::to_string(n);
        if (std::filesystem::exists("/tmp/.X" + number + "-lock") ||
            std::filesystem::exists("/tmp/.X11-unix/X" + number))
            continue;
        if (launch(n))
            return true;
    }
    return false;
}

bool XvfbServer::launch(int number)
{
    const std::string display = ":" + std::to_string(number);
    std::string args[] = {"Xvfb", display, "-nolisten", "tcp", "-screen", "0", "1280x1024x24"};
    char *argv[8] = {};
    for (int i = 0; i < 7; ++i)
        argv[i] = args[i].data();
    // The server ends with this process however it ends (a test killed at its
    // time limit included): the kernel sends it SIGTERM when its parent dies.
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != parent)
            _exit(127);
        execvp("Xvfb", argv);
        _exit(127);
    }
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return false; // another server took the number first
        if (std::filesystem::exists(socket)) {
            m_pid = pid;
            m_display = display;
            setenv("DISPLAY", display.c_str(), 1);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return false;
}

} // namespace platform
