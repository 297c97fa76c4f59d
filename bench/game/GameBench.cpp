// A whole game in the model: 240 s of game time on a fake clock, a tick every 20 ms, and a
// click between ticks, against the same ticks with no game running.

#include "FakePorts.h"
#include "Game.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using namespace varmintix;
using namespace varmintix::testing;

// Deterministic stand-in for the player and the pop-up draw.
class BenchRandom final : public RandomSource {
public:
    void Seed(uint32_t s) override { engine_.seed(s); }
    int32_t Below(int32_t n) override {
        return std::uniform_int_distribution<int32_t>(0, n - 1)(engine_);
    }

private:
    std::mt19937 engine_{7};
};

class NullView final : public GameView {
public:
    void ShowCounters(const Counters& c) override { benchmark::DoNotOptimize(c.Score); }
    void SetStatusText(std::string_view) override {}
    void SetDogShown(int, bool) override {}
    void SetCursorMode(CursorMode) override {}
    void PlaySoundCue(std::string_view) override {}
    void GameEnded() override {}
};

constexpr uint32_t TickMs = 20;
constexpr uint32_t GameMs = 241'000;

void PlayGame(benchmark::State& state, bool running) {
    for (auto _ : state) {
        FakeClock clock(0xFFFFFFFFu - 60'000u); // wraps a minute in
        BenchRandom random;
        FakePump pump(clock);
        NullView view;
        Game game(clock, random, pump, view);
        game.Reset();
        const uint32_t start = clock.Now();
        game.Options().Field(GameOptions::NumDogsOption).SetValue(100); // lasts to the limit
        if (running)
            game.BeginGame();
        std::mt19937 player(11);
        for (uint32_t t = 0; t <= GameMs; t += TickMs) {
            clock.Set(start + t);
            game.Tick();
            if (!running)
                continue;
            // A click between ticks: mostly on a dog, sometimes a miss, now and then a reload.
            const auto roll = player() % 10;
            if (roll < 2)
                game.HitDog(static_cast<int>(player() % 10) + 1);
            else if (roll == 2)
                game.MissShot();
            else if (roll == 3)
                game.ReloadGun();
        }
        benchmark::DoNotOptimize(game.GetCounters());
        state.counters["game_seconds"] = game.GetCounters().Time;
        state.counters["dead"] = game.GetCounters().Dead;
    }
    state.counters["ticks"] = GameMs / TickMs + 1;
}

void BM_IdleTicksBaseline(benchmark::State& state) {
    PlayGame(state, false);
}
void BM_SimulatedWholeGame(benchmark::State& state) {
    PlayGame(state, true);
}

BENCHMARK(BM_IdleTicksBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SimulatedWholeGame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
