#pragma once

#include "GamePorts.h"

#include <QEventLoop>
#include <QTimer>

namespace varmintix {

// The pacing wait on Qt's event loop: a nested loop handles pending events and otherwise
// sleeps until a precise single-shot timer ends it at the deadline. It never spins.
class QtEventPump final : public EventPump {
public:
    explicit QtEventPump(Clock& clock);

    // False once the application is quitting (a close request handled during the wait):
    // from then on every event loop returns at once.
    bool WaitHandlingEvents(uint32_t t0, uint32_t ms) override;

private:
    // One loop and one timer serve every wait, 50 a second while a game runs; a wait inside
    // a wait (never made by the game) gets its own.
    bool WaitOnce(uint32_t remainingMs);

    Clock& clock_;
    QEventLoop loop_;
    QTimer deadline_;
    bool waiting_ = false;
};

} // namespace varmintix
