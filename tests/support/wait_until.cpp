/*
 * Alternates between testing the condition and processing events; a condition that already holds
 * succeeds even when ms is 0.
 */
#include "wait_until.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace testsupport {

bool waitUntil(const std::function<bool()> &done, int ms, int sliceMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, sliceMs);
    }
    return true;
}

} // namespace testsupport
