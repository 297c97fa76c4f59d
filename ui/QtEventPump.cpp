/*
 * Waits in slices of an event loop, checking the clock after each one, so a timer that fires early
 * only causes another short wait.
 */
#include "QtEventPump.h"

#include <chrono>

namespace varmintix {

QtEventPump::QtEventPump(Clock& clock) : clock_(clock) {
    deadline_.setSingleShot(true);
    deadline_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&deadline_, &QTimer::timeout, &loop_, &QEventLoop::quit);
}

bool QtEventPump::WaitHandlingEvents(uint32_t t0, uint32_t ms) {
    for (;;) {
        // For example, t0 = 0xFFFFFFF0 and a count of 0x10 give 32.
        const uint32_t elapsed = clock_.TickCount() - t0; // modulo 2^32, across a wrap too
        if (elapsed >= ms)
            return true;
        if (!WaitOnce(ms - elapsed))
            return false;
    }
}

bool QtEventPump::WaitOnce(uint32_t remainingMs) {
    const std::chrono::milliseconds remaining(remainingMs);
    // The shared loop is already running here and cannot be entered twice.
    if (waiting_) {
        QEventLoop inner;
        QTimer::singleShot(remaining, Qt::PreciseTimer, &inner, &QEventLoop::quit);
        return inner.exec() == 0;
    }
    waiting_ = true;
    deadline_.start(remaining);
    const int ended = loop_.exec();
    // If something else ended the loop, the timer is still pending.
    deadline_.stop();
    waiting_ = false;
    return ended == 0;
}

} // namespace varmintix
