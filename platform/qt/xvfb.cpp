#include "xvfb.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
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
    // Xvfb picks a free display itself and writes its number to the pipe once
    // it accepts connections: two tests starting at once never share one.
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0)
        return false;
    const std::string fd = std::to_string(ready[1]);
    std::string args[] = {"Xvfb", "-displayfd", fd, "-nolisten", "tcp", "-screen", "0", "1280x1024x24"};
    char *argv[9] = {};
    for (int i = 0; i < 8; ++i)
        argv[i] = args[i].data();
    // The server ends with this process however it ends (a test killed at its
    // time limit included): the kernel sends it SIGTERM when its parent dies.
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        close(ready[0]);
        close(ready[1]);
        return false;
    }
    if (pid == 0) {
        if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != parent)
            _exit(127);
        fcntl(ready[1], F_SETFD, 0); // the write end stays open in Xvfb
        execvp("Xvfb", argv);
        _exit(127);
    }
    close(ready[1]);
    const std::string number = readDisplayNumber(ready[0]);
    close(ready[0]);
    if (number.empty()) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        return false;
    }
    m_pid = pid;
    m_display = ":" + number;
    setenv("DISPLAY", m_display.c_str(), 1);
    return true;
}

std::string XvfbServer::readDisplayNumber(int fd)
{
    std::string number;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0)
            continue;
        char c = 0;
        if (read(fd, &c, 1) != 1)
            return {}; // the server ended before it was ready
        if (c == '\n')
            return number;
        if (c >= '0' && c <= '9')
            number += c;
    }
    return {};
}

} // namespace platform
