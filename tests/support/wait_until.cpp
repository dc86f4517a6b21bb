/*
 * Both helpers drive the application's Qt event loop themselves, so handlers and timers keep
 * running while a test waits.
 */
#include "wait_until.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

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

bool loopOutlives(const std::function<void()> &act, int afterMs)
{
    constexpr int kDone = 77;
    // afterMs counts from act's return; a quit inside act makes exec return 0, not 77.
    QTimer::singleShot(0, [&act, afterMs] {
        act();
        QTimer::singleShot(afterMs, [] { QCoreApplication::exit(kDone); });
    });
    return QCoreApplication::exec() == kDone;
}

} // namespace testsupport
