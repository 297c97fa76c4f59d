#pragma once

// What the rules need from the world outside. The window implements these with Qt; the
// tests fake them, so every rule runs deterministically.

#include "GameTypes.h"

#include <cstdint>
#include <string_view>

namespace varmintix {

// Milliseconds since some fixed start, wrapping at 2^32 like the platform's tick counter.
class Clock {
public:
    virtual ~Clock() = default;
    virtual uint32_t TickCount() = 0;
};

class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void Seed(uint32_t seed) = 0;
    virtual int32_t Below(int32_t n) = 0; // uniform in [0, n), n > 0
};

// The pacing wait: handle pending events until ms milliseconds after t0 have passed
// (modulo 2^32). Returns false when the application is quitting.
class EventPump {
public:
    virtual ~EventPump() = default;
    virtual bool WaitHandlingEvents(uint32_t t0, uint32_t ms) = 0;
};

// What the rules make visible or audible.
class GameView {
public:
    virtual ~GameView() = default;
    virtual void ShowCounters(const Counters& counters) = 0; // the only repaint of the cells
    virtual void SetStatusText(std::string_view text) = 0;
    virtual void SetDogShown(int slot, bool shown) = 0; // slot 1..10
    virtual void SetCursorMode(CursorMode mode) = 0;
    virtual void PlaySoundCue(std::string_view name) = 0;
    virtual void GameEnded() = 0; // runs the high-score test; may throw
};

} // namespace varmintix
