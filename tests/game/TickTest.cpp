/*
 * Steps the game tick by tick and checks what a tick does and in what order. In a running game it
 * updates the time and repaints on a new second, ends the game past the limit, sweeps out dogs
 * whose worth is gone, then waits briefly and draws a number that may put up one dog. Without a
 * game it only returns the window to its idle look. The wait lets other commands or ticks run in
 * between, so several tests hook into it to act halfway through a tick.
 */
#include "GameFixture.h"

#include <vector>

namespace varmintix::testing {
namespace {

class Tick : public GameFixture {};
VARMINTIX_INSTANTIATE_ACROSS_WRAP(Tick);

TEST_P(Tick, IdleTickSleepsShowsTheArrowHidesDogsAndNeitherWaitsNorDraws) {
    game.Tick();
    EXPECT_EQ(view.status, "Sleeping");
    EXPECT_EQ(view.cursor, CursorMode::Default);
    for (bool shown : view.dogShown)
        EXPECT_FALSE(shown);
    // No game means no pacing wait, and without the wait there is no draw either.
    EXPECT_EQ(pump.waits, 0);
    EXPECT_TRUE(random.ranges.empty());
    EXPECT_EQ(view.countersShown, 0);
}

TEST_P(Tick, TimeAdvancesByWholeSecondsAndRepaintsOnlyThen) {
    Begin();
    // Keeps dogs from popping up, so no escape or hit can disturb the counts.
    random.fallback = 0; // draws name no slot
    const int begun = view.countersShown;
    struct Case {
        uint32_t ms;
        int32_t time;
        int repaints; // ShowCounters calls so far
    };
    // Repaints follow changes of the whole second, not the number of seconds: the jump from 2 to 7
    // is a single repaint. The step back to 2'400 ms stays within second 2 and causes none.
    for (const Case c : {Case{20, 0, 0}, Case{999, 0, 0}, Case{1'000, 1, 1}, Case{1'020, 1, 1},
                         Case{2'500, 2, 2}, Case{2'400, 2, 2}, Case{7'000, 7, 3}}) {
        TickAt(c.ms);
        EXPECT_EQ(counters().Time, c.time) << c.ms << " ms";
        EXPECT_EQ(view.cells.Time, c.time) << c.ms << " ms";
        EXPECT_EQ(view.countersShown - begun, c.repaints) << c.ms << " ms";
    }
}

TEST_P(Tick, GameEndsOnTheTickThatShowsTime241) {
    Begin();
    PopUpAt(7, 240'500);
    TickAt(240'999);
    EXPECT_TRUE(game.State().Running);
    EXPECT_EQ(view.cells.Time, 240);
    TickAt(241'000);
    EXPECT_FALSE(game.State().Running);
    EXPECT_EQ(view.gamesEnded, 1);
    EXPECT_EQ(view.cells.Time, 241);
    EXPECT_EQ(view.status, "Sleeping") << "the same tick returns the window to idle";
    EXPECT_FALSE(view.dogShown[6]);
    // One tick paints 241, ends the game and then goes through the idle branch, which sets the
    // arrow cursor.
    const std::vector<std::string> tail(view.events.end() - 3, view.events.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"counters", "ended", "cursor Default"}));
    TickAt(300'000);
    EXPECT_EQ(view.gamesEnded, 1) << "later idle ticks never end the game again";
}

TEST_P(Tick, DogEscapesOnTheFirstTickItsWorthIsZeroAndCostsThePenalty) {
    Begin();
    PopUpAt(8, 0);     // up at 0 tenths
    PopUpAt(9, 100);   // up at 1 tenth
    game.HitDog(9);    // Score 60
    PopUpAt(1, 1'500); // up at 15 tenths
    // Tenth 59 leaves dog 8 a worth of 60 - 59 = 1, the last moment at which it stays.
    TickAt(5'990);     // dog 8 worth 1
    EXPECT_TRUE(game.Dog(8).Shown);
    const int repaints = view.countersShown;
    TickAt(6'000); // worth 0: gone
    EXPECT_FALSE(game.Dog(8).Shown);
    EXPECT_FALSE(view.dogShown[7]);
    EXPECT_TRUE(game.Dog(1).Shown);
    EXPECT_EQ(counters().Escape, 1);
    // The hit on dog 9 gave 60 and the escape costs 10. Dog 1 has been up for only 45 tenths and
    // stays.
    EXPECT_EQ(counters().Score, 50);
    EXPECT_EQ(counters().Alive, 9) << "an escaped dog stays in the colony";
    EXPECT_EQ(view.cells.Escape, 0) << "the cells catch up at the next whole second";
    EXPECT_EQ(view.countersShown, repaints + 1) << "only the 6 s repaint, before the sweep";
    TickAt(7'000);
    EXPECT_EQ(view.cells.Escape, 1);
    EXPECT_EQ(view.cells.Score, 50);
}

TEST_P(Tick, TheSweepLetsTheDogOfEveryBurrowEscape) {
    Begin();
    // Ticks 8 ms apart leave room for the 5 ms wait of each, and the last dog pops up at 72 ms.
    // All therefore appear in tenth 0 and are due together at 6'000 ms.
    for (int slot = 1; slot <= DogSlotCount; ++slot)
        PopUpAt(slot, 8u * uint32_t(slot - 1)); // all up within the first tenth
    ASSERT_EQ(game.VisibleDogCount(), DogSlotCount);
    TickAt(6'000);
    for (int slot = 1; slot <= DogSlotCount; ++slot) {
        EXPECT_FALSE(game.Dog(slot).Shown) << "dog " << slot;
        EXPECT_FALSE(view.dogShown[size_t(slot - 1)]) << "dog " << slot;
    }
    EXPECT_EQ(counters().Escape, DogSlotCount);
}

TEST_P(Tick, EscapeFollowsTheEscapePenaltyOptionLive) {
    Begin();
    PopUpAt(2, 0);
    PopUpAt(3, 20);
    game.HitDog(3);
    SetOption(GameOptions::EscapeOption, "45"); // typed, read live
    TickAt(6'000);
    // Dog 3 brought 60, and the escape of dog 2 costs the typed 45.
    EXPECT_EQ(counters().Score, 15);
}

struct DrawCase {
    int32_t draw;
    int poppedSlot; // 0: nothing pops
};

// A suite of its own for the draw that follows the wait, with the same start ticks as Tick.
class SpawnDraw : public GameFixture {};
VARMINTIX_INSTANTIATE_ACROSS_WRAP(SpawnDraw);

TEST_P(SpawnDraw, ADrawPopsTheSlotItNamesAndNothingElse) {
    for (const DrawCase c : {DrawCase{0, 0}, DrawCase{1, 1}, DrawCase{10, 10}, DrawCase{11, 0},
                             DrawCase{2'999, 0}, DrawCase{6, 6}}) {
        // A new game hides the dog of the previous case, so each draw meets empty burrows.
        Begin();
        random.Push({c.draw});
        TickAt(1'234);
        for (int n = 1; n <= DogSlotCount; ++n)
            EXPECT_EQ(game.Dog(n).Shown, n == c.poppedSlot) << "draw " << c.draw << " slot " << n;
        if (c.poppedSlot != 0) {
            // The wait ends at 1'239 ms, which is tenth 12.
            EXPECT_EQ(game.Dog(c.poppedSlot).AppearedAt, 12) << "tenths after the 5 ms wait";
            EXPECT_TRUE(view.dogShown[size_t(c.poppedSlot - 1)]);
        }
    }
}

TEST_P(SpawnDraw, ADrawNamingAShownSlotPopsNothingAndTriesNoOther) {
    Begin();
    PopUpAt(5, 100);
    const int32_t appeared = game.Dog(5).AppearedAt;
    // The burrow is taken, so the draw is spent without effect and the dog's age is not reset.
    random.Push({5});
    TickAt(900);
    EXPECT_EQ(game.VisibleDogCount(), 1);
    EXPECT_EQ(game.Dog(5).AppearedAt, appeared) << "a dog that is up is not redrawn";
    EXPECT_EQ(random.ranges.size(), 2u) << "one draw per tick";
}

TEST_P(SpawnDraw, RangeFollowsGameSpeedAndOtherSpeedsDrawNothing) {
    struct Case {
        const char* speed;
        int32_t range; // 0: no draw
    };
    // The range is 6000 less 1000 for each step of speed. Empty text reads as the minimum, 1, and
    // so gives 5000, while 0, 6 and -3 are read as typed, fall outside 1 to 5 and draw nothing.
    for (const Case c :
         {Case{"1", 5000}, Case{"2", 4000}, Case{"3", 3000}, Case{"4", 2000}, Case{"5", 1000},
          Case{"", 5000}, Case{"0", 0}, Case{"6", 0}, Case{"-3", 0}}) {
        Begin();
        SetOption(GameOptions::GameSpeedOption, c.speed);
        random.ranges.clear();
        TickAt(40);
        if (c.range == 0) {
            EXPECT_TRUE(random.ranges.empty()) << "speed '" << c.speed << "'";
            EXPECT_EQ(game.VisibleDogCount(), 0);
        } else {
            EXPECT_EQ(random.ranges, std::vector<int32_t>{c.range}) << "speed '" << c.speed << "'";
        }
    }
}

TEST_P(SpawnDraw, NeverMoreDogsUpThanAlive) {
    SetOption(GameOptions::NumDogsOption, "2"); // typed below the minimum, read as typed
    Begin();
    PopUpAt(1, 0);
    PopUpAt(2, 20);
    const int waits = pump.waits;
    // This number must still be queued after the tick, which proves that no draw took place.
    random.Push({3});
    TickAt(40);
    EXPECT_EQ(game.VisibleDogCount(), 2);
    EXPECT_EQ(pump.waits, waits) << "no wait and no draw when as many dogs are up as alive";
    EXPECT_EQ(random.queue.size(), 1u);
    // Alive and up both fall by one, so the limit is still reached and dog 3 has to stay down.
    game.HitDog(1); // one alive, one up
    TickAt(60);
    EXPECT_EQ(pump.waits, waits);
    EXPECT_FALSE(game.Dog(3).Shown);
}

TEST_P(Tick, PacingWaitLastsFiveMillisecondsFromTheTicksStart) {
    Begin();
    std::vector<uint32_t> seen;
    // Records the clock at the moment the wait begins, measured from the start of the game.
    pump.during = [&] { seen.push_back(clock.Now() - start); };
    random.Push({4});
    // The wait runs from 2'497 to 2'502 ms, and the dog appears in tenth 25. One start tick makes
    // the counter reach 0 at 2'501 ms, inside the wait, so comparing raw tick values would go
    // wrong there.
    TickAt(2'497); // on the wrapping start this wait spans the wrap of the counter
    ASSERT_EQ(seen, std::vector<uint32_t>{2'497});
    EXPECT_EQ(clock.Now() - start, 2'502u);
    EXPECT_EQ(game.Dog(4).AppearedAt, 25);
}

TEST_P(Tick, CommandsDuringTheWaitRunAndTheDrawStillFollows) {
    Begin();
    PopUpAt(2, 0);
    // A hit, then End, arrive while the tick waits: the draw runs after them regardless.
    pump.during = [&] {
        game.HitDog(2);
        game.EndGame();
    };
    random.Push({9});
    // The tick passed its test for a running game before the wait, so ending the game inside the
    // wait does not cancel the draw.
    TickAt(400);
    EXPECT_EQ(counters().Dead, 1);
    EXPECT_EQ(view.gamesEnded, 1);
    EXPECT_TRUE(game.Dog(9).Shown) << "the draw does not test Running again";
    TickAt(420);
    EXPECT_FALSE(game.Dog(9).Shown) << "the next idle tick hides it";
}

TEST_P(Tick, NewGameDuringTheWaitKeepsTheDraw) {
    Begin();
    pump.during = [&] {
        // Counted from the old game's start, since start is not updated when BeginGame is called
        // directly.
        At(700);
        game.BeginGame();
    };
    random.Push({3});
    TickAt(650);
    EXPECT_EQ(game.State().StartTick, start + 700);
    EXPECT_TRUE(game.Dog(3).Shown);
    // The age is measured from the start tick as it stands after the wait. Counted from the old
    // game, it would be tenth 7.
    EXPECT_EQ(game.Dog(3).AppearedAt, 0) << "tenths of the new game";
}

TEST_P(Tick, QuittingDuringTheWaitEndsTheTickWithoutADraw) {
    Begin();
    // The wait reports that the program is quitting, and the tick has to stop there, with the
    // scripted number still in the queue.
    pump.quitting = true;
    random.Push({3});
    TickAt(100);
    EXPECT_FALSE(game.Dog(3).Shown);
    EXPECT_EQ(random.queue.size(), 1u);
}

} // namespace
} // namespace varmintix::testing
