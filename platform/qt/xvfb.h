#pragma once

#include <string>
#include <sys/types.h>

namespace platform {

// A private X display for the engine tests and benchmarks: starts Xvfb on a
// free display number and points DISPLAY at it; stops it when destroyed, and
// the server ends by itself when the process that started it dies.
class XvfbServer {
public:
    XvfbServer() = default;
    XvfbServer(const XvfbServer &) = delete;
    XvfbServer &operator=(const XvfbServer &) = delete;
    ~XvfbServer();

    // False when no server could be started.
    bool start();
    const std::string &display() const { return m_display; }

private:
    static std::string readDisplayNumber(int fd);

    pid_t m_pid = 0;
    std::string m_display;
};

} // namespace platform
