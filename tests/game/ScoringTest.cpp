/*
 * Follows the score through a game: what a dog is worth as time passes, what misses and escapes
 * cost, and how the counters behave when a game starts, restarts or ends. The tests place dogs
 * with scripted draws and move a fake clock, then compare the game's own counters with the cells
 * the view last painted. The two may differ, because a hit changes the counters without
 * repainting. Moving the clock alone runs no game logic; only a tick sweeps dogs or advances the
 * shown time.
 */
#include "GameFixture.h"

#include <functional>

namespace varmintix::testing {
namespace {

class Scoring : public GameFixture {};
// Runs each test from three start ticks, two of which make the counter wrap during a game.
VARMINTIX_INSTANTIATE_ACROSS_WRAP(Scoring);

TEST_P(Scoring, DogIsWorthMaxOnPopUpAndOneLessEachTenth) {
    Begin();
    PopUpAt(4, 1'000); // pops at 10 tenths (the wait moves the clock on by 5 ms)
    const int32_t appeared = game.Dog(4).AppearedAt;
    EXPECT_EQ(appeared, 10);
    struct Case {
        uint32_t ms;
        int32_t worth;
    };
    // Worth is 60 less the tenths since the dog appeared, with a floor of 0. At 3'500 ms that is
    // 35 - 10 = 25 tenths, so 35 is left; 1'099 ms is still tenth 10 and costs nothing.
    for (const Case c : {Case{1'005, 60}, Case{1'099, 60}, Case{1'100, 59}, Case{3'500, 35},
                         Case{6'999, 1}, Case{7'000, 0}, Case{9'000, 0}}) {
        // Only the clock moves. A tick would sweep the dog away once its worth reached 0.
        At(c.ms);
        EXPECT_EQ(game.DogWorth(appeared), c.worth) << "at " << c.ms << " ms";
    }
}

TEST_P(Scoring, WorthFollowsTheMaxScoreOptionLive) {
    Begin();
    PopUpAt(1, 0);
    At(2'000); // 20 tenths up
    EXPECT_EQ(game.DogWorth(game.Dog(1).AppearedAt), 40);
    // The dog is already up, yet its worth drops to 30 - 20 = 10 at once: the option is read on
    // each call and not stored with the dog.
    SetOption(GameOptions::MaxDogScoreOption, "30");
    EXPECT_EQ(game.DogWorth(game.Dog(1).AppearedAt), 10);
    SetOption(GameOptions::MaxDogScoreOption, "2147483647"); // typed, not yet clamped
    EXPECT_EQ(game.DogWorth(game.Dog(1).AppearedAt), 2147483647 - 20) << "no overflow";
}

TEST_P(Scoring, PenaltyNeverTakesScoreBelowZero) {
    struct Case {
        int32_t penalty;
        int32_t score;
    };
    for (const Case c : {Case{10, 50}, Case{59, 1}, Case{60, 0}, Case{61, 0}, Case{0, 60}}) {
        // Each case starts a new game, so the score is back at 0 before the hit brings it to 60.
        Begin();
        PopUpAt(2, 0);
        game.HitDog(2); // worth 60
        ASSERT_EQ(counters().Score, 60);
        game.ChargePenalty(c.penalty);
        EXPECT_EQ(counters().Score, c.score) << "penalty " << c.penalty;
    }
}

TEST_P(Scoring, BeginGameResetsCountersFromOptionsInOrder) {
    // A game that leaves every counter away from where a new game starts it.
    Begin();
    // The hit on dog 2 scores 60, the miss takes 10 and the escape of dog 1 another 10, leaving
    // 40. The hit and the miss use two of the 50 shots. The escaped dog still counts as alive,
    // hence 9 and not 8.
    PopUpAt(1, 0);
    PopUpAt(2, 20);
    game.HitDog(2);
    random.Push({0});
    game.MissShot();
    TickAt(6'000); // dog 1 escapes
    ASSERT_EQ(
        counters(),
        (Counters{
            .Alive = 9, .Dead = 1, .Escape = 1, .Miss = 1, .Shots = 48, .Time = 6, .Score = 40}));

    SetOption(GameOptions::NumShotsOption, "7");
    SetOption(GameOptions::NumDogsOption, "12");
    view.events.clear();
    // BeginGame is called directly because Begin would clear the events that are compared below,
    // so start has to be set by hand.
    start = clock.Now();
    game.BeginGame();
    EXPECT_TRUE(game.State().Running);
    EXPECT_EQ(game.State().StartTick, start);
    EXPECT_EQ(view.status, "Awake");
    const Counters expected{
        .Alive = 12, .Dead = 0, .Escape = 0, .Miss = 0, .Shots = 7, .Time = 0, .Score = 0};
    EXPECT_EQ(counters(), expected);
    EXPECT_EQ(view.cells, expected);
    const std::vector<std::string> order{"counters", "cue " + std::string(cue::HereDog),
                                         "cursor Sight"};
    EXPECT_EQ(view.events, order);
}

// Each penalty is its own option: a miss costs the Missed penalty, an escape the Escape one.
TEST_P(Scoring, EachPenaltyIsChargedFromItsOwnOption) {
    struct Case {
        const char* what;
        std::function<void()> act;
        int32_t cost;
    };
    // The two costs differ, so charging the wrong option shows up.
    const Case cases[] = {
        {"a miss",
         [&] {
             random.Push({0});
             game.MissShot();
         },
         15},
        {"an escape",
         [&] {
             PopUpAt(1, 40);
             TickAt(6'040);
             ASSERT_EQ(counters().Escape, 1);
         },
         25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetOption(GameOptions::MissedOption, "15");
        SetOption(GameOptions::EscapeOption, "25");
        Begin();
        PopUpAt(2, 0);
        game.HitDog(2);
        PopUpAt(3, 20);
        game.HitDog(3);
        // Two fresh hits give 120, enough that neither penalty reaches the floor of 0, which would
        // hide the true cost.
        ASSERT_EQ(counters().Score, 120);
        c.act();
        EXPECT_EQ(counters().Score, 120 - c.cost);
    }
}

// Typed options can take a sum past the 32-bit range; the score then stops at its end and
// never jumps negative.
TEST_P(Scoring, ScoreStopsAtTheLargestValueInsteadOfWrapping) {
    constexpr int32_t Largest = 2147483647;
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"two hits each worth almost the largest score",
         [&] {
             // Both hits come within the first tenth, so each is worth the full 2147483647 and the
             // second would overflow the sum.
             SetOption(GameOptions::MaxDogScoreOption, "2147483647"); // typed, not yet clamped
             PopUpAt(2, 20);
             game.HitDog(2);
             PopUpAt(3, 40);
             game.HitDog(3);
         }},
        {"a miss whose penalty is typed as the smallest integer",
         [&] {
             PopUpAt(2, 20);
             game.HitDog(2);
             // Subtracting this penalty from a score of 60 means adding 2147483648, which is past
             // the largest value.
             SetOption(GameOptions::MissedOption, "-2147483648");
             random.Push({0});
             game.MissShot();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one game object, so options typed by an earlier case must be put back.
        SetOption(GameOptions::MaxDogScoreOption, "60");
        SetOption(GameOptions::MissedOption, "10");
        Begin();
        c.act();
        EXPECT_EQ(counters().Score, Largest);
    }
}

TEST_P(Scoring, StartDuringAGameBeginsAFreshOneWithoutEndingTheOld) {
    Begin();
    PopUpAt(3, 500);
    PopUpAt(5, 520);
    game.HitDog(3);
    // This tick crosses a whole second and paints the hit into the cells. The zeros expected there
    // later therefore prove that the restart repainted them.
    TickAt(1'000);
    At(4'000);
    game.BeginGame();
    EXPECT_EQ(view.gamesEnded, 0) << "the replaced game is never tested for the list";
    EXPECT_TRUE(game.State().Running);
    // Here start still belongs to the first game, since BeginGame was called without Begin.
    EXPECT_EQ(game.State().StartTick, start + 4'000);
    EXPECT_EQ(game.VisibleDogCount(), 0);
    EXPECT_FALSE(view.dogShown[4]);
    EXPECT_EQ(counters().Escape, 0) << "dogs hidden by a restart cost nothing";
    EXPECT_EQ(view.cells.Score, 0);
    EXPECT_EQ(view.cells.Dead, 0);
    EXPECT_EQ(view.cells.Time, 0);
}

TEST_P(Scoring, EndGameRunsTheHighScoreTestOnceAndChangesNothingElse) {
    Begin();
    PopUpAt(6, 300);
    game.HitDog(6);
    const Counters before = counters();
    const int shownBefore = view.countersShown;
    game.EndGame();
    // The second call finds no game running and must not report another end.
    game.EndGame();
    EXPECT_EQ(view.gamesEnded, 1);
    EXPECT_FALSE(game.State().Running);
    EXPECT_EQ(counters().Score, before.Score);
    EXPECT_EQ(view.countersShown, shownBefore) << "End does not repaint the cells";
    // No whole second passed between the hit and the end, so nothing has painted the cells since
    // the game began.
    EXPECT_EQ(view.cells.Score, 0) << "the hit stays off the cells";
}

TEST_P(Scoring, EndGameWhileIdleDoesNothing) {
    game.EndGame();
    EXPECT_EQ(view.gamesEnded, 0);
    EXPECT_TRUE(view.events.empty());
}

} // namespace
} // namespace varmintix::testing
