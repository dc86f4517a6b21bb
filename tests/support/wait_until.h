#pragma once

#include <functional>

namespace testsupport {

// Processes Qt events, sliceMs at a time, until done holds or ms have passed;
// false when time ran out.
bool waitUntil(const std::function<bool()> &done, int ms = 20000, int sliceMs = 20);

// Runs act from the application's event loop, as a program's handlers run;
// true when the loop went on past act and afterMs after it: nothing act did
// made the program end.
bool loopOutlives(const std::function<void()> &act, int afterMs = 300);

} // namespace testsupport
