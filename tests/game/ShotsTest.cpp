/*
 * Covers what a click or a reload does: a hit on a dog, a miss, an empty gun, a call outside a
 * game and the hit that wins. A shot counts only while a game runs and shots are left, and a click
 * on a dog only if that dog is still up. Ordinary shots change the counters and leave the painted
 * cells alone, whereas the winning hit ends the game, repaints and plays its cue, in that order.
 * The view's event list is cleared just before the step under test, so it shows that order
 * exactly.
 */
#include "GameFixture.h"

#include <stdexcept>
#include <vector>

namespace varmintix::testing {
namespace {

class Shots : public GameFixture {};
VARMINTIX_INSTANTIATE_ACROSS_WRAP(Shots);

TEST_P(Shots, HitScoresTheDogsWorthNowAndDoesNotRepaint) {
    Begin();
    PopUpAt(3, 1'000); // up at 10 tenths
    // 2'250 ms is tenth 22, and 22 - 10 = 12 tenths up leave 60 - 12 = 48.
    At(2'250);         // 12 tenths later: worth 48
    const int repaints = view.countersShown;
    game.HitDog(3);
    EXPECT_FALSE(game.Dog(3).Shown);
    EXPECT_FALSE(view.dogShown[2]);
    EXPECT_EQ(counters().Score, 48);
    EXPECT_EQ(counters().Shots, 49);
    EXPECT_EQ(counters().Alive, 9);
    EXPECT_EQ(counters().Dead, 1);
    EXPECT_EQ(view.cues, std::vector<std::string_view>{cue::DeadDog});
    EXPECT_EQ(view.countersShown, repaints);
    EXPECT_EQ(view.cells.Score, 0);
}

TEST_P(Shots, ADogAtWorthZeroNotYetSweptScoresZeroAndCountsDead) {
    Begin();
    PopUpAt(1, 0);
    // The clock passes the dog's 60 tenths without a tick, so no sweep has removed it and the
    // click still lands.
    At(6'200);
    game.HitDog(1);
    EXPECT_EQ(counters().Score, 0);
    EXPECT_EQ(counters().Dead, 1);
    EXPECT_EQ(counters().Escape, 0);
}

TEST_P(Shots, AClickOnADogThatIsNoLongerUpIsNoShot) {
    Begin();
    PopUpAt(1, 0);
    TickAt(6'000); // escaped before the click landed
    ASSERT_EQ(counters().Escape, 1);
    game.HitDog(1);
    game.HitDog(2); // never popped up
    EXPECT_EQ(counters().Dead, 0);
    // A late click is not turned into a miss either: it costs neither a shot nor a penalty.
    EXPECT_EQ(counters().Shots, 50);
    EXPECT_EQ(counters().Alive, 10);
    EXPECT_TRUE(view.cues.empty());
}

TEST_P(Shots, MissPlaysTheDrawnCueFirstAndCostsThePenalty) {
    Begin();
    PopUpAt(2, 0);
    game.HitDog(2); // Score 60
    view.events.clear();
    view.cues.clear();
    // Each miss uses one draw to choose its cue, so a number is queued before each shot.
    for (int32_t index : {0, 1, 2, 3}) {
        random.Push({index});
        game.MissShot();
    }
    EXPECT_EQ(view.cues, (std::vector<std::string_view>{cue::Misses[0], cue::Misses[1],
                                                        cue::Misses[2], cue::Misses[3]}));
    // The draw's range is the number of miss sounds that SetUp added.
    EXPECT_EQ(random.ranges.back(), 4);
    EXPECT_EQ(counters().Miss, 4);
    // One hit and four misses leave 50 - 5 = 45 shots, and four penalties of 10 bring the score
    // from 60 to 20.
    EXPECT_EQ(counters().Shots, 45);
    EXPECT_EQ(counters().Score, 20);
    random.Push({0, 0});
    game.MissShot();
    game.MissShot();
    EXPECT_EQ(counters().Score, 0) << "a miss never takes the score below zero";
    EXPECT_EQ(view.cells.Miss, 0) << "misses are not repainted";
}

TEST_P(Shots, EmptyGunShowsTheReloadCursorAndFiresNothing) {
    SetOption(GameOptions::NumShotsOption, "1");
    Begin();
    PopUpAt(4, 0);
    // Dog 5 must be up before the only shot is fired, so that the second click has a real target.
    PopUpAt(5, 20);
    game.HitDog(4);
    ASSERT_EQ(counters().Shots, 0);
    view.events.clear();
    game.HitDog(5);
    game.MissShot();
    // A hit and a miss are both refused in the same way, each with its own cursor event.
    EXPECT_EQ(view.events, (std::vector<std::string>{"cursor Reload", "cursor Reload"}));
    EXPECT_TRUE(game.Dog(5).Shown) << "the dog stays up";
    EXPECT_EQ(counters().Shots, 0);
    EXPECT_EQ(counters().Dead, 1);
    EXPECT_EQ(counters().Miss, 0);
    EXPECT_EQ(counters().Score, 60);
}

TEST_P(Shots, ReloadRefillsTheMagazineAtAnyMomentOfAGame) {
    SetOption(GameOptions::NumShotsOption, "3");
    Begin();
    random.Push({0});
    game.MissShot();
    ASSERT_EQ(counters().Shots, 2);
    view.cues.clear();
    SetOption(GameOptions::NumShotsOption, "5"); // read live
    view.events.clear();
    game.ReloadGun();
    EXPECT_EQ(counters().Shots, 5);
    EXPECT_EQ(view.events, std::vector<std::string>{"cursor Sight"});
    EXPECT_TRUE(view.cues.empty()) << "a reload is silent";
    EXPECT_EQ(counters().Score, 0) << "and free";
}

// Tested both before the first game and after one has ended, when the counters still hold that
// game's values.
TEST_P(Shots, OutsideAGameShotsAndReloadDoNothing) {
    game.HitDog(1);
    game.MissShot();
    game.ReloadGun();
    EXPECT_TRUE(view.events.empty());
    // Not even a cue is drawn, so an idle click does not use up a scripted number.
    EXPECT_TRUE(random.ranges.empty());
    Begin();
    game.EndGame();
    view.events.clear();
    game.ReloadGun();
    game.MissShot();
    EXPECT_TRUE(view.events.empty());
    EXPECT_EQ(counters().Shots, 50);
}

TEST_P(Shots, WinningHitAddsTheWorthBeforeEndingThenShowsAndPlaysWin) {
    SetOption(GameOptions::NumDogsOption, "2");
    Begin();
    PopUpAt(1, 0);
    PopUpAt(6, 300);
    At(1'005);
    // Dog 1 appeared in tenth 0 and is worth 50 in tenth 10. Dog 6 appeared in tenth 3 and is
    // worth 53, so the total is 103.
    game.HitDog(1); // up 10 tenths: 50
    int32_t scoreSeenByTest = -1;
    // Reads the score from inside the end-of-game callback, which shows whether the last dog's
    // worth had been added by then.
    view.onGameEnded = [&] { scoreSeenByTest = counters().Score; };
    view.events.clear();
    view.cues.clear();
    game.HitDog(6); // up 7 tenths: 53
    EXPECT_EQ(scoreSeenByTest, 103);
    EXPECT_FALSE(game.State().Running);
    EXPECT_EQ(view.events,
              (std::vector<std::string>{"ended", "counters", "cue " + std::string(cue::Win)}));
    EXPECT_EQ(view.cells.Score, 103) << "the win repaints at once";
    EXPECT_EQ(view.cells.Alive, 0);
    EXPECT_EQ(view.cells.Dead, 2);
    EXPECT_EQ(game.VisibleDogCount(), 0);
}

// A tick nested in the pacing wait can put up a dog beyond those left alive; the winning hit
// must still leave the playfield empty.
TEST_P(Shots, WinningHitHidesEveryDogANestedTickPutUp) {
    SetOption(GameOptions::NumDogsOption, "2");
    Begin();
    PopUpAt(1, 0);
    // The outer tick finds one dog up and two alive, so it goes on to wait. The nested tick finds
    // the same and puts up dog 2; then the outer one resumes, draws 3 and puts up a third dog.
    pump.during = [&] { TickAt(40); }; // draws first: dog 2
    random.Push({2, 3});
    TickAt(20);
    ASSERT_EQ(game.VisibleDogCount(), 3) << "more dogs up than alive";
    game.HitDog(1);
    // This kills the last dog alive while dog 3 is still showing, so hiding only the dog that was
    // hit would not be enough.
    game.HitDog(2);
    ASSERT_FALSE(game.State().Running);
    EXPECT_EQ(game.VisibleDogCount(), 0);
    EXPECT_FALSE(view.dogShown[2]) << "dog 3 stays up";
}

TEST_P(Shots, AFailingHighScoreTestStopsTheWinningHitAfterTheGameHasEnded) {
    SetOption(GameOptions::NumDogsOption, "1");
    Begin();
    PopUpAt(2, 0);
    // Throws out of the end-of-game callback, in the middle of the winning hit.
    view.onGameEnded = [] { throw std::runtime_error("'x' is not a valid integer value"); };
    view.events.clear();
    EXPECT_THROW(game.HitDog(2), std::runtime_error);
    // The game must already be marked as stopped when the callback runs, or the exception would
    // leave it running.
    EXPECT_FALSE(game.State().Running);
    EXPECT_EQ(view.events, std::vector<std::string>{"ended"}) << "no counters, no cue";
    EXPECT_EQ(view.cells.Dead, 0);
    // The kill was counted before the callback, so it stands even though the cells never show it.
    EXPECT_EQ(counters().Dead, 1);
}

} // namespace
} // namespace varmintix::testing
