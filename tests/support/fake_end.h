#pragma once

#include "end.h"

#include <vector>

// Observing platform::endProcess in tests.
namespace testsupport {

// Thrown by an EndRecorder in throwing mode, so the code after the end call
// does not run.
struct ProcessEnded {
    int code;
};

// Installs an end handler for its lifetime that records each code and then
// throws ProcessEnded (or returns, when made with throws = false).
class EndRecorder {
public:
    explicit EndRecorder(bool throws = true);
    ~EndRecorder();
    EndRecorder(const EndRecorder &) = delete;
    EndRecorder &operator=(const EndRecorder &) = delete;

    std::vector<int> codes;

private:
    bool m_throws;
};

} // namespace testsupport
