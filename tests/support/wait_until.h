#pragma once

#include <functional>

namespace testsupport {

// Processes Qt events, sliceMs at a time, until done holds or ms have passed;
// false when time ran out.
bool waitUntil(const std::function<bool()> &done, int ms = 20000, int sliceMs = 20);

} // namespace testsupport
