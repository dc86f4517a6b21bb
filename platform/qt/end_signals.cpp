/*
 * Turns end signals into one call of a stored action on the event loop. The handler writes a byte
 * to a pipe, and the notifier drains it and runs the action, which is free to do what a signal
 * handler may not.
 */
#include "end_signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

// The pipe from the handler to the event loop: read end, write end.
int signalPipe[2] = {-1, -1};

extern "C" void onEndSignal(int signal)
{
    // The handler can interrupt code that is about to read errno, so write() must not leave its
    // own value there.
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(signal);
    // A full pipe already holds a wake-up.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

std::function<void()> &endAction()
{
    static std::function<void()> action;
    return action;
}

} // namespace

void endOnSignals(std::function<void()> end)
{
    endAction() = std::move(end);
    // Pipe, notifier and handlers are set up once; a later call has already replaced the action
    // above.
    if (signalPipe[0] >= 0)
        return;
    // Non-blocking at both ends: the handler cannot hang on a full pipe, and the draining loop
    // stops when the pipe is empty.
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        unsigned char byte = 0;
        // Signals that arrived together are drained together and run the action once.
        while (::read(signalPipe[0], &byte, 1) > 0) {
        }
        if (endAction())
            endAction()();
    });
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        struct sigaction old {};
        // A null new action only queries the present one.
        if (::sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = onEndSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(signal, &action, nullptr);
    }
}

} // namespace platform
