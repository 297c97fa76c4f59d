#pragma once

#include "GamePorts.h"

namespace varmintix {

// The pacing wait on Qt's event loop: a nested loop handles pending events and otherwise
// sleeps until a precise single-shot timer ends it at the deadline. It never spins.
class QtEventPump final : public EventPump {
public:
    explicit QtEventPump(Clock& clock) : clock_(clock) {}

    // False once the application is quitting (a close request handled during the wait):
    // from then on every event loop returns at once.
    bool WaitHandlingEvents(uint32_t t0, uint32_t ms) override;

private:
    Clock& clock_;
};

} // namespace varmintix
