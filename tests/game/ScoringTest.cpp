#include "GameFixture.h"

namespace varmintix::testing {
namespace {

class Scoring : public GameFixture {};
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
    for (const Case c : {Case{1'005, 60}, Case{1'099, 60}, Case{1'100, 59}, Case{3'500, 35},
                         Case{6'999, 1}, Case{7'000, 0}, Case{9'000, 0}}) {
        At(c.ms);
        EXPECT_EQ(game.DogWorth(appeared), c.worth) << "at " << c.ms << " ms";
    }
}

TEST_P(Scoring, WorthFollowsTheMaxScoreOptionLive) {
    Begin();
    PopUpAt(1, 0);
    At(2'000); // 20 tenths up
    EXPECT_EQ(game.DogWorth(game.Dog(1).AppearedAt), 40);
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
        Begin();
        PopUpAt(2, 0);
        game.HitDog(2); // worth 60
        ASSERT_EQ(counters().Score, 60);
        game.ChargePenalty(c.penalty);
        EXPECT_EQ(counters().Score, c.score) << "penalty " << c.penalty;
    }
}

TEST_P(Scoring, BeginGameResetsCountersFromOptionsInOrder) {
    SetOption(GameOptions::NumShotsOption, "7");
    SetOption(GameOptions::NumDogsOption, "12");
    start = clock.Now();
    game.BeginGame();
    EXPECT_TRUE(game.State().Running);
    EXPECT_EQ(game.State().StartTick, start);
    EXPECT_EQ(view.status, "Awake");
    const Counters expected{
        .Alive = 12, .Dead = 0, .Escape = 0, .Miss = 0, .Shots = 7, .Time = 0, .Score = 0};
    EXPECT_EQ(view.cells.Alive, expected.Alive);
    EXPECT_EQ(view.cells.Shots, expected.Shots);
    EXPECT_EQ(view.cells.Score, 0);
    const std::vector<std::string> order{"counters", "cue HEREDOG", "cursor Sight"};
    EXPECT_EQ(view.events, order);
}

TEST_P(Scoring, StartDuringAGameBeginsAFreshOneWithoutEndingTheOld) {
    Begin();
    PopUpAt(3, 500);
    PopUpAt(5, 520);
    game.HitDog(3);
    TickAt(1'000);
    At(4'000);
    game.BeginGame();
    EXPECT_EQ(view.gamesEnded, 0) << "the replaced game is never tested for the list";
    EXPECT_TRUE(game.State().Running);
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
    game.EndGame();
    EXPECT_EQ(view.gamesEnded, 1);
    EXPECT_FALSE(game.State().Running);
    EXPECT_EQ(counters().Score, before.Score);
    EXPECT_EQ(view.countersShown, shownBefore) << "End does not repaint the cells";
    EXPECT_EQ(view.cells.Score, 0) << "the hit stays off the cells";
}

TEST_P(Scoring, EndGameWhileIdleDoesNothing) {
    game.EndGame();
    EXPECT_EQ(view.gamesEnded, 0);
    EXPECT_TRUE(view.events.empty());
}

} // namespace
} // namespace varmintix::testing
