#include "QtEventPump.h"

#include <QEventLoop>
#include <QTimer>

#include <chrono>

namespace varmintix {

bool QtEventPump::WaitHandlingEvents(uint32_t t0, uint32_t ms) {
    for (;;) {
        const uint32_t elapsed = clock_.TickCount() - t0; // modulo 2^32, across a wrap too
        if (elapsed >= ms)
            return true;
        QEventLoop loop;
        QTimer::singleShot(std::chrono::milliseconds(ms - elapsed), Qt::PreciseTimer, &loop,
                           &QEventLoop::quit);
        if (loop.exec() != 0)
            return false;
    }
}

} // namespace varmintix
