/*
 * Records each end code before optionally throwing, so codes holds it even when ProcessEnded
 * unwinds the caller.
 */
#include "fake_end.h"

namespace testsupport {

EndRecorder::EndRecorder(bool throws) : m_throws(throws)
{
    platform::setEndHandler([this](int code) {
        codes.push_back(code);
        if (m_throws)
            throw ProcessEnded{code};
    });
}

EndRecorder::~EndRecorder()
{
    platform::setEndHandler({});
}

} // namespace testsupport
