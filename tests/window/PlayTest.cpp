/*
 * Plays whole games through the window with a clock moved by hand, a scripted random source and a
 * recorded list of sound cues, so that outcomes can be worked out exactly. A click changes the
 * model at once, but the counters are mostly repainted by a tick that reaches a new whole second,
 * so the tests click, tick and only then read the cells. Starting a game and the winning hit show
 * the cells at once. After End or a win the window still reads Awake until the next tick, while
 * the time limit ends the game and turns the window idle in one tick.
 */
#include "WindowFixture.h"

#include <QSignalSpy>

namespace varmintix::testing {
namespace {

class Play : public WindowTest {
protected:
    // Whole tenths of a second since the game started, from a clock in milliseconds. The division
    // drops the rest, so 730 ms count as 7.
    int32_t Tenths() const {
        return int32_t((clock.Now() - window->Model().State().StartTick) / 100);
    }
    QCursor SightCursor() const { return window->ScreenCursors().Entry(SightCursorEntry); }
    QCursor ReloadCursor() const { return window->ScreenCursors().Entry(ReloadCursorEntry); }
    // Changes the live options of the current window; the tests call it before Start, so that the
    // game begins with the new value.
    void SetOption(GameOptions::Index option, int32_t value) {
        window->Options().Field(option).SetValue(value);
    }
};

TEST_F(Play, StartShowsAFreshGameAwakeWithTheSight) {
    Press(window->StartGame);
    EXPECT_TRUE(window->Model().State().Running);
    EXPECT_EQ(window->Model().State().StartTick, clock.Now());
    EXPECT_EQ(Cell(window->AlivePnl), QString::number(window->Options().NumDogs()));
    EXPECT_EQ(Cell(window->ShotsPnl), QString::number(window->Options().NumShots()));
    for (const TPanel* cell :
         {window->DeadPnl, window->EscapePnl, window->MissPnl, window->TimePnl, window->ScorePnl})
        EXPECT_EQ(Cell(cell), "0") << cell->objectName().toStdString();
    EXPECT_EQ(Cell(window->SleepPnl), "Awake");
    EXPECT_TRUE(SameCursor(window->BackGround->cursor(), SightCursor()));
    // The whole list is compared, so Start must play this one cue and no other.
    EXPECT_EQ(sound.cues, std::vector<std::string_view>{cue::HereDog});
}

TEST_F(Play, AHitScoresTheDogsWorthAtTheNextWholeSecond) {
    Press(window->StartGame);
    PopUp(4);
    const int32_t appeared = Tenths();
    clock.Advance(730);
    // A dog loses one point for each tenth it has been up: one that appeared at tenth 0 and is hit
    // after 730 ms is worth the maximum less 7. This must be worked out before the clock moves
    // again, as Tenths() reads the present time.
    const int32_t worth = window->Options().MaxDogScore() + appeared - Tenths();
    ClickDog(4);

    EXPECT_FALSE(Dog(4)->isVisible());
    EXPECT_EQ(sound.cues.back(), cue::DeadDog);
    EXPECT_EQ(Cell(window->DeadPnl), "0") << "a hit alone repaints nothing";

    TickToNextSecond();
    EXPECT_EQ(Cell(window->DeadPnl), "1");
    EXPECT_EQ(Cell(window->AlivePnl), QString::number(window->Options().NumDogs() - 1));
    EXPECT_EQ(Cell(window->ShotsPnl), QString::number(window->Options().NumShots() - 1));
    EXPECT_EQ(Cell(window->ScorePnl), QString::number(worth));
}

TEST_F(Play, AMissCostsAShotAndThePenalty) {
    // A dog is shot first to earn a score larger than the penalty, so that the full subtraction
    // can be seen in the score cell.
    Press(window->StartGame);
    PopUp(2);
    clock.Advance(300);
    ClickDog(2);
    const int32_t afterHit = Model().Score;
    ASSERT_GT(afterHit, window->Options().MissedPenalty());

    // The pushed number picks which of the miss sounds is played, so it must be in place before
    // the click that draws it.
    random.Push({2});
    ClickBareLandscape();
    EXPECT_EQ(sound.cues.back(), cue::Misses[2]);
    TickToNextSecond();
    EXPECT_EQ(Cell(window->MissPnl), "1");
    // Two shots are gone, one for the hit and one for the miss.
    EXPECT_EQ(Cell(window->ShotsPnl), QString::number(window->Options().NumShots() - 2));
    EXPECT_EQ(Cell(window->ScorePnl),
              QString::number(afterHit - window->Options().MissedPenalty()));
}

TEST_F(Play, AnEmptyGunShowsTheReloadCursorPlaysEmptyAndFiresNoShot) {
    SetOption(GameOptions::NumShotsOption, 1);
    Press(window->StartGame);
    PopUp(5);
    ClickBareLandscape(); // the only shot
    ASSERT_EQ(Model().Shots, 0);
    // Cues from the start and from the one real shot are skipped later, so that just the sounds of
    // the two clicks with the empty gun are compared.
    const size_t cuesBefore = sound.cues.size();

    ClickBareLandscape();
    EXPECT_TRUE(SameCursor(window->BackGround->cursor(), ReloadCursor()));
    for (TImage* dog : window->Dogs())
        EXPECT_TRUE(SameCursor(dog->cursor(), ReloadCursor()));
    ClickDog(5);
    EXPECT_TRUE(Dog(5)->isVisible()) << "an empty gun leaves the dog up";
    EXPECT_EQ(
        std::vector<std::string_view>(sound.cues.begin() + long(cuesBefore), sound.cues.end()),
        (std::vector<std::string_view>{cue::Empty, cue::Empty}));

    TickToNextSecond();
    // Three clicks were made after the start, but only the first had a shot behind it, so one miss
    // is counted and no dog is dead.
    EXPECT_EQ(Cell(window->MissPnl), "1");
    EXPECT_EQ(Cell(window->DeadPnl), "0");
    EXPECT_EQ(Cell(window->ShotsPnl), "0");
}

TEST_F(Play, ReloadRefillsTheGunAndRestoresTheSight) {
    SetOption(GameOptions::NumShotsOption, 3);
    Press(window->StartGame);
    // Three clicks use up the gun; the fourth finds it empty and brings the reload cursor.
    for (int shot = 0; shot < 4; ++shot)
        ClickBareLandscape();
    ASSERT_TRUE(SameCursor(window->BackGround->cursor(), ReloadCursor()));
    const size_t cuesBefore = sound.cues.size();

    Press(window->Reload);
    EXPECT_TRUE(SameCursor(window->BackGround->cursor(), SightCursor()));
    EXPECT_TRUE(SameCursor(Dog(9)->cursor(), SightCursor()));
    EXPECT_EQ(sound.cues.size(), cuesBefore) << "a reload is silent";
    TickToNextSecond();
    EXPECT_EQ(Cell(window->ShotsPnl), "3");

    ClickBareLandscape();
    TickToNextSecond();
    EXPECT_EQ(Cell(window->ShotsPnl), "2");
    // Three misses before the reload and one after it make 4; the click with the empty gun is not
    // among them.
    EXPECT_EQ(Cell(window->MissPnl), "4");
}

TEST_F(Play, TheWinningHitShowsTheCellsAtOnceAndPlaysWin) {
    QSignalSpy ended(window.get(), &TVorlanDogWindow::GameOver);
    Press(window->StartGame);
    const int32_t dogs = window->Options().NumDogs();
    for (int32_t shot = 1; shot <= dogs; ++shot) {
        // Slots count from 1 and come round again: the shot after the last slot goes to slot 1,
        // which is free because its dog was hit. There is no reload in the loop, so the default
        // options must give at least as many shots as dogs.
        const int slot = (shot - 1) % DogSlotCount + 1;
        PopUp(slot);
        clock.Advance(100);
        ClickDog(slot);
    }
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(window->Model().State().Running);
    EXPECT_EQ(sound.cues.back(), cue::Win);
    EXPECT_EQ(Cell(window->AlivePnl), "0") << "the winning hit shows the cells at once";
    EXPECT_EQ(Cell(window->DeadPnl), QString::number(Model().Dead));
    EXPECT_EQ(Cell(window->ScorePnl), QString::number(Model().Score));
    EXPECT_EQ(VisibleDogs(), 0);
    EXPECT_EQ(Cell(window->SleepPnl), "Awake") << "until the next tick";

    Tick();
    EXPECT_EQ(Cell(window->SleepPnl), "Sleeping");
    EXPECT_EQ(window->BackGround->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(Play, StartDuringAGameBeginsAFreshOneWithoutEndingTheOld) {
    QSignalSpy ended(window.get(), &TVorlanDogWindow::GameOver);
    Press(window->StartGame);
    PopUp(3);
    // Dog 6 is not shot, so the restart has a slot to clear that no click has emptied.
    PopUp(6);
    ClickDog(3);
    // Passing a whole second gets the dead dog painted as 1; without that, the 0 expected after
    // the restart would prove nothing.
    clock.Advance(1500);
    Tick();
    ASSERT_EQ(Cell(window->DeadPnl), "1");

    Press(window->StartGame);
    EXPECT_EQ(ended.count(), 0) << "the replaced game is dropped, not ended";
    EXPECT_TRUE(window->Model().State().Running);
    EXPECT_EQ(VisibleDogs(), 0);
    EXPECT_EQ(Cell(window->DeadPnl), "0");
    EXPECT_EQ(Cell(window->TimePnl), "0");
    EXPECT_EQ(Cell(window->EscapePnl), "0");
    EXPECT_EQ(Cell(window->AlivePnl), QString::number(window->Options().NumDogs()));
    EXPECT_EQ(sound.cues.back(), cue::HereDog);
}

TEST_F(Play, EndAndReloadWhileIdleDoNothing) {
    QSignalSpy ended(window.get(), &TVorlanDogWindow::GameOver);
    Press(window->EndGameBtn);
    Press(window->Reload);
    // Counters are repainted by ticks, so one runs before the cells are read.
    Tick();
    EXPECT_EQ(ended.count(), 0);
    EXPECT_FALSE(window->Model().State().Running);
    EXPECT_TRUE(sound.cues.empty());
    EXPECT_EQ(Cell(window->SleepPnl), "Sleeping");
    EXPECT_EQ(window->BackGround->cursor().shape(), Qt::ArrowCursor);
    for (const TPanel* cell : {window->AlivePnl, window->DeadPnl, window->ShotsPnl})
        EXPECT_EQ(Cell(cell), "0");
}

TEST_F(Play, EndStopsTheGameWithoutRepaintingAndTheNextTickTurnsIdle) {
    QSignalSpy ended(window.get(), &TVorlanDogWindow::GameOver);
    Press(window->StartGame);
    PopUp(8);
    PopUp(1);
    ClickDog(8);
    Press(window->EndGameBtn);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(Cell(window->DeadPnl), "0") << "End repaints nothing";
    EXPECT_EQ(Cell(window->SleepPnl), "Awake");

    Tick();
    EXPECT_EQ(Cell(window->SleepPnl), "Sleeping");
    EXPECT_EQ(VisibleDogs(), 0);
    EXPECT_EQ(window->BackGround->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(Dog(1)->cursor().shape(), Qt::ArrowCursor);

    // The game is already over, so this press must not send GameOver again.
    Press(window->EndGameBtn);
    EXPECT_EQ(ended.count(), 1) << "a game ends once";
}

TEST_F(Play, TheTimeLimitEndsTheGameShowingTime241) {
    QSignalSpy ended(window.get(), &TVorlanDogWindow::GameOver);
    Press(window->StartGame);
    // 240,999 ms are still 240 whole seconds, and one millisecond more makes 241. The game thus
    // runs on through second 240 and ends when the time cell turns to 241.
    Tick(240'999);
    EXPECT_EQ(Cell(window->TimePnl), "240");
    EXPECT_EQ(ended.count(), 0);
    Tick(1);
    EXPECT_EQ(Cell(window->TimePnl), "241");
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(Cell(window->SleepPnl), "Sleeping") << "the same tick turns idle";
}

} // namespace
} // namespace varmintix::testing
