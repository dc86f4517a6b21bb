#pragma once

#include <functional>

// Ending the process goes through one replaceable function, so tests can see it.
namespace platform {

using EndHandler = std::function<void(int code)>;

// Ends the process with code through the installed handler. The default
// handler flushes the standard streams and calls std::exit(code). A test
// handler may return or throw; callers must not rely on this not returning.
void endProcess(int code);

// Installs handler; an empty one restores the default.
void setEndHandler(EndHandler handler);

} // namespace platform
