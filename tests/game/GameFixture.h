#pragma once

#include "FakePorts.h"
#include "Game.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace varmintix::testing {

// One game on a fake clock. The parameter is the tick count at which the game starts, so
// every rule is also exercised with the counter wrapping from 2^32 - 1 to 0 mid-game.
class GameFixture : public ::testing::TestWithParam<uint32_t> {
protected:
    void SetUp() override {
        clock.Set(GetParam());
        for (std::string_view miss : cue::Misses)
            game.AddMissSound(std::string(miss));
        game.Reset();
    }

    void Begin() {
        start = clock.Now();
        game.BeginGame();
        view.events.clear();
        view.cues.clear();
    }
    void At(uint32_t msSinceStart) { clock.Set(start + msSinceStart); }
    void TickAt(uint32_t msSinceStart) {
        At(msSinceStart);
        game.Tick();
    }
    // Pops dog `slot` up on a tick at `msSinceStart` (the draw names it).
    void PopUpAt(int slot, uint32_t msSinceStart) {
        random.Push({slot});
        TickAt(msSinceStart);
        ASSERT_TRUE(game.Dog(slot).Shown) << "dog " << slot << " should have popped up";
    }
    void SetOption(GameOptions::Index i, const std::string& text) {
        game.Options().Field(i).SetText(text);
    }
    const Counters& counters() const { return game.GetCounters(); }

    FakeClock clock;
    ScriptedRandom random;
    FakePump pump{clock};
    RecordingView view;
    Game game{clock, random, pump, view};
    uint32_t start = 0;
};

// Start ticks: an ordinary one, one that wraps 2.5 s into the game, and one that wraps a
// second before the time limit.
#define VARMINTIX_INSTANTIATE_ACROSS_WRAP(Suite)                                                   \
    INSTANTIATE_TEST_SUITE_P(                                                                      \
        StartTicks, Suite,                                                                         \
        ::testing::Values(1'000'000u, 0xFFFFFFFFu - 2'500u, 0xFFFFFFFFu - 240'000u),               \
        [](const ::testing::TestParamInfo<uint32_t>& info) {                                       \
            return info.index == 0 ? std::string("Plain")                                          \
                                   : "WrapAt" + std::to_string(0u - info.param);                   \
        })

} // namespace varmintix::testing
