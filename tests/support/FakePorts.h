#pragma once

// Fakes of the rules' ports: a clock moved by hand, a scripted random source, a pump that
// lets a test act in the middle of a tick, and a view that records what it was told.

#include "GamePorts.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace varmintix {

// Failed expectations name every counter.
inline void PrintTo(const Counters& c, std::ostream* out) {
    *out << "{Alive " << c.Alive << ", Dead " << c.Dead << ", Escape " << c.Escape << ", Miss "
         << c.Miss << ", Shots " << c.Shots << ", Time " << c.Time << ", Score " << c.Score << "}";
}

} // namespace varmintix

namespace varmintix::testing {

class FakeClock final : public Clock {
public:
    explicit FakeClock(uint32_t now = 0) : now_(now) {}
    uint32_t TickCount() override { return now_; }
    void Set(uint32_t now) { now_ = now; }
    void Advance(uint32_t ms) { now_ += ms; } // wraps modulo 2^32 like the real counter
    uint32_t Now() const { return now_; }

private:
    uint32_t now_;
};

// Hands out queued numbers; with the queue empty it returns `fallback` (clamped into range).
class ScriptedRandom final : public RandomSource {
public:
    void Seed(uint32_t seed) override { seeds.push_back(seed); }
    int32_t Below(int32_t n) override {
        ranges.push_back(n);
        int32_t v = fallback;
        if (!queue.empty()) {
            v = queue.front();
            queue.pop_front();
        }
        if (v < 0 || v >= n)
            throw std::logic_error("scripted number outside [0, n)");
        return v;
    }
    void Push(std::initializer_list<int32_t> values) { queue.insert(queue.end(), values); }

    std::deque<int32_t> queue;
    int32_t fallback = 0;
    std::vector<int32_t> ranges; // every n asked for
    std::vector<uint32_t> seeds;
};

// Moves the fake clock to the end of the wait, running `during` first so a test can click
// or press a button in the middle of a tick.
class FakePump final : public EventPump {
public:
    explicit FakePump(FakeClock& clock) : clock_(clock) {}
    bool WaitHandlingEvents(uint32_t t0, uint32_t ms) override {
        ++waits;
        if (during) {
            auto action = std::move(during);
            during = nullptr;
            action();
        }
        if (clock_.Now() - t0 < ms)
            clock_.Set(t0 + ms);
        return !quitting;
    }

    std::function<void()> during; // runs once, inside the next wait
    bool quitting = false;
    int waits = 0;

private:
    FakeClock& clock_;
};

class RecordingView final : public GameView {
public:
    void ShowCounters(const Counters& c) override {
        cells = c;
        ++countersShown;
        events.push_back("counters");
    }
    void SetStatusText(std::string_view text) override { status = std::string(text); }
    void SetDogShown(int slot, bool shown) override { dogShown.at(size_t(slot - 1)) = shown; }
    void SetCursorMode(CursorMode mode) override {
        cursor = mode;
        events.push_back("cursor " + std::string(CursorModeName(mode)));
    }
    void PlaySoundCue(std::string_view name) override {
        cues.emplace_back(name);
        events.push_back("cue " + std::string(name));
    }
    void GameEnded() override {
        ++gamesEnded;
        events.push_back("ended");
        if (onGameEnded)
            onGameEnded();
    }

    Counters cells; // what the counter cells show
    int countersShown = 0;
    std::string status;
    std::array<bool, DogSlotCount> dogShown{};
    CursorMode cursor = CursorMode::Default;
    std::vector<std::string_view> cues; // names the rules hold for the life of the game
    std::vector<std::string> events;    // the order things were shown in
    int gamesEnded = 0;
    std::function<void()> onGameEnded;
};

} // namespace varmintix::testing
