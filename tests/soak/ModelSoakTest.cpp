// Thousands of games on a fake clock with a random player: clicks, commands and option
// changes at random moments, some of them inside the pacing wait. After every event the
// invariants a player relies on must hold.

#include "FakePorts.h"
#include "Game.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

namespace varmintix::testing {
namespace {

class RandomPlayer {
public:
    explicit RandomPlayer(uint32_t seed) : rng_(seed) {}
    uint32_t Below(uint32_t n) { return std::uniform_int_distribution<uint32_t>(0, n - 1)(rng_); }
    bool Chance(uint32_t percent) { return Below(100) < percent; }

private:
    std::mt19937 rng_;
};

class DrawnRandom final : public RandomSource {
public:
    explicit DrawnRandom(RandomPlayer& p) : p_(p) {}
    void Seed(uint32_t) override {}
    int32_t Below(int32_t n) override { return static_cast<int32_t>(p_.Below(uint32_t(n))); }

private:
    RandomPlayer& p_;
};

struct Soak : ::testing::Test {
    static constexpr int Games = 10'000;

    RandomPlayer player{20261222};
    FakeClock clock{0xFFFFFFFFu - 3'600'000u}; // wraps an hour in
    DrawnRandom random{player};
    FakePump pump{clock};
    RecordingView view;
    Game game{clock, random, pump, view};

    int gamesBegun = 0;
    int endsThisGame = 0;
    int32_t lastTime = 0;
    int32_t magazine = 0; // the fill of the latest begin or reload
    long events = 0;

    void BeginGame() {
        game.BeginGame();
        ++gamesBegun;
        endsThisGame = 0;
        lastTime = 0;
        magazine = game.GetCounters().Shots;
    }

    // One random action of the player or of the options panel.
    void Act() {
        switch (player.Below(8)) {
        case 0:
        case 1:
        case 2: {
            // aim at a dog that is up if there is one, else anywhere
            int slot = int(player.Below(10)) + 1;
            for (int n = 1; n <= DogSlotCount; ++n)
                if (game.Dog(n).Shown && player.Chance(60))
                    slot = n;
            game.HitDog(slot);
            break;
        }
        case 3:
            game.MissShot();
            break;
        case 4:
            game.ReloadGun();
            if (game.State().Running)
                magazine = game.GetCounters().Shots;
            break;
        case 5:
            if (player.Chance(5))
                game.EndGame();
            break;
        case 6:
            if (player.Chance(2))
                BeginGame();
            break;
        case 7: {
            auto& field =
                game.Options().Field(GameOptions::Index(player.Below(GameOptions::OptionCount)));
            field.Step(player.Chance(50) ? 1 : -1);
            break;
        }
        }
        Check("action");
    }

    void Check(const char* what) {
        ++events;
        const Counters& c = game.GetCounters();
        std::ostringstream where;
        where << what << " in game " << gamesBegun << " at " << clock.Now();
        ASSERT_GE(c.Score, 0) << where.str();
        ASSERT_GE(c.Shots, 0) << where.str();
        ASSERT_LE(c.Shots, magazine) << where.str();
        if (game.State().Running) {
            ASSERT_LE(game.VisibleDogCount(), c.Alive) << where.str();
        }
        ASSERT_GE(c.Time, lastTime) << where.str();
        lastTime = c.Time;
        ASSERT_LE(c.Time, TimeLimitSeconds + 1) << where.str();
        ASSERT_LE(endsThisGame, 1) << "a game ended twice: " << where.str();
    }
};

TEST_F(Soak, RandomPlayKeepsEveryInvariantAGameAtATime) {
    view.onGameEnded = [this] { ++endsThisGame; };
    for (std::string_view miss : cue::Misses)
        game.AddMissSound(std::string(miss));
    game.Reset();
    game.Options().Field(GameOptions::GameSpeedOption).SetValue(5);
    while (gamesBegun < Games) {
        BeginGame();
        const uint32_t start = clock.Now();
        // Most games are cut short by End or a new Start; some run to the time limit.
        const uint32_t length = player.Chance(3) ? 242'000 : player.Below(40'000);
        while (clock.Now() - start < length && (game.State().Running || endsThisGame == 0)) {
            clock.Advance(18 + player.Below(6)); // a tick every 20 ms, give or take
            if (player.Chance(10))
                pump.during = [this] { Act(); };
            game.Tick();
            Check("tick");
            if (::testing::Test::HasFatalFailure())
                return;
            if (player.Chance(15)) {
                clock.Advance(player.Below(10));
                Act();
                if (::testing::Test::HasFatalFailure())
                    return;
            }
        }
        if (clock.Now() - start > 241'000u) {
            ASSERT_EQ(endsThisGame, 1)
                << "a game past the time limit must have ended, game " << gamesBegun;
            ASSERT_FALSE(game.State().Running);
        }
        game.EndGame(); // End between games is harmless
        ASSERT_LE(endsThisGame, 1);
    }
    RecordProperty("events", std::to_string(events));
    std::cout << "soak: " << gamesBegun << " games, " << events << " events checked\n";
}

} // namespace
} // namespace varmintix::testing
