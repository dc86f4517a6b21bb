#pragma once

#include <functional>

namespace platform {

// Ends the program through end, on the event loop, when the session asks it
// to end (SIGTERM, SIGHUP, as at a log-out or a kill) or the terminal does
// (SIGINT). The signal handler only writes to a pipe that a notifier of the
// event loop reads, so end runs as any event handler does. A signal ignored
// when the program started (nohup) stays ignored. Needs the application
// object; a later call replaces end.
void endOnSignals(std::function<void()> end);

} // namespace platform
