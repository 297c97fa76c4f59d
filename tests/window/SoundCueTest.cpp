/*
 * Checks which sound cue the game starts for a start, a hit, a miss and an empty gun, and at which
 * point of the handling it starts. The fixture hangs a callback on the recording output; it runs
 * inside Play, so it captures cells, cursors, dogs and counters while the game is still busy with
 * the click. The tests drive the window with clicks and scripted random draws, then compare these
 * snapshots with the expected order of steps. The last two tests do without the fixture: one looks
 * cues up by name, the other plays through PulseAudioOutput.
 */
#include "WindowFixture.h"

#include "HandlerGuard.h"
#include "PulseAudioOutput.h"

#include <QApplication>
#include <QSignalSpy>

#include <algorithm>

namespace varmintix::testing {
namespace {

// What the window showed at the moment a cue started.
struct Moment {
    std::string_view cue;
    QString aliveCell;
    bool running;
    bool backgroundHasSight;
    bool backgroundHasReload;
    bool dogsHaveReload;
    int visibleDogs;
    // The counter as it stood when the cue started, which tells whether the shot was taken off
    // before or after the sound.
    int32_t shots;
};

class Cues : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        sound.onPlay = [this](std::string_view cue) {
            const CursorTable& cursors = window->ScreenCursors();
            // One dog without the reload cursor is enough to make this false.
            bool dogsReload = true;
            for (TImage* dog : window->Dogs())
                dogsReload =
                    dogsReload && SameCursor(dog->cursor(), cursors.Entry(ReloadCursorEntry));
            // Model() is the fixture's shortcut to the counters, while window->Model() is the game
            // model that holds the running state.
            moments.push_back(
                Moment{cue, Cell(window->AlivePnl), window->Model().State().Running,
                       SameCursor(window->BackGround->cursor(), cursors.Entry(SightCursorEntry)),
                       SameCursor(window->BackGround->cursor(), cursors.Entry(ReloadCursorEntry)),
                       dogsReload, VisibleDogs(), Model().Shots});
        };
    }
    // Grows in playing order. Start puts HereDog at index 0, so the n-th shot after it is found at
    // index n.
    std::vector<Moment> moments;
};

TEST_F(Cues, StartPlaysHereDogAfterTheCountersBeforeTheSight) {
    Press(window->StartGame);
    ASSERT_EQ(moments.size(), 1u);
    EXPECT_EQ(moments[0].cue, cue::HereDog);
    EXPECT_EQ(moments[0].aliveCell, QString::number(window->Options().NumDogs()));
    EXPECT_FALSE(moments[0].backgroundHasSight);
}

TEST_F(Cues, AHitPlaysDeadDogLastAndTheWinningHitPlaysWinInstead) {
    window->Options().Field(GameOptions::NumDogsOption).SetValue(10);
    Press(window->StartGame);
    for (int slot = 1; slot <= 10; ++slot) {
        PopUp(slot);
        ClickDog(slot);
    }
    // Ten dogs give one HereDog, nine DeadDog and one Win, 11 in all, because the last hit has Win
    // in place of DeadDog.
    ASSERT_EQ(moments.size(), 11u);
    for (size_t hit = 1; hit < 10; ++hit) {
        SCOPED_TRACE(hit);
        EXPECT_EQ(moments[hit].cue, cue::DeadDog);
        EXPECT_EQ(moments[hit].visibleDogs, 0) << "the dog is down before its cue";
        // A hit is counted before its cue: with 50 shots, the third hit would show 47.
        EXPECT_EQ(moments[hit].shots, window->Options().NumShots() - int32_t(hit));
    }
    const Moment& win = moments[10];
    EXPECT_EQ(win.cue, cue::Win);
    EXPECT_FALSE(win.running) << "the game has ended before WIN";
    EXPECT_EQ(win.aliveCell, "0") << "the cells are shown before WIN";
    EXPECT_EQ(win.visibleDogs, 0);
}

TEST_F(Cues, AMissPlaysTheDrawnMissSoundBeforeTheShotIsCounted) {
    // The order must match too, since the loop below takes a drawn index straight into
    // cue::Misses.
    EXPECT_TRUE(std::ranges::equal(window->Model().MissSounds(), cue::Misses));
    Press(window->StartGame);
    for (int32_t index = 0; index < 4; ++index) {
        SCOPED_TRACE(index);
        random.Push({index});
        ClickBareLandscape();
        EXPECT_EQ(random.ranges.back(), 4);
        EXPECT_EQ(moments.back().cue, cue::Misses[size_t(index)]);
        // Unlike a hit, a miss sounds first: the first one still sees the full number of shots,
        // the fourth sees three fewer.
        EXPECT_EQ(moments.back().shots, window->Options().NumShots() - index);
    }
}

TEST_F(Cues, EveryClickWithAnEmptyGunPlaysEmptyOnceTheReloadCursorIsOn) {
    window->Options().Field(GameOptions::NumShotsOption).SetValue(1);
    Press(window->StartGame);
    PopUp(3);
    ClickDog(3);
    // The only shot went on dog 3. Dog 4 comes up so that a click can land on a dog while the gun
    // is empty, and no tick follows that could take it down between the clicks.
    PopUp(4);
    moments.clear();
    ClickDog(4);
    ClickBareLandscape();
    ClickDog(4);
    ASSERT_EQ(moments.size(), 3u);
    for (const Moment& m : moments) {
        EXPECT_EQ(m.cue, cue::Empty);
        EXPECT_TRUE(m.backgroundHasReload);
    }
    EXPECT_FALSE(moments[0].dogsHaveReload) << "the dogs follow the playfield after the cue";
}

TEST_F(Cues, EveryCuePlaysStraightFromTheEmbeddedBytes) {
    window->Options().Field(GameOptions::NumShotsOption).SetValue(4);
    Press(window->StartGame);
    for (int32_t index = 0; index < 4; ++index) {
        random.Push({index});
        ClickBareLandscape();
    }
    ClickBareLandscape();
    // Reload has no cue of its own, so the expected list goes from Empty straight to DeadDog.
    Press(window->Reload);
    PopUp(2);
    ClickDog(2);
    EXPECT_EQ(sound.cues, (std::vector<std::string_view>{
                              cue::HereDog, cue::Misses[0], cue::Misses[1], cue::Misses[2],
                              cue::Misses[3], cue::Empty, cue::DeadDog}));
}

TEST(SoundCueNames, AreFoundWithoutRegardToCaseAndAnUnknownNameFails) {
    RecordingCueOutput output;
    SoundCues cues(output);
    cues.PlaySoundCue("heredog");
    cues.PlaySoundCue("Win");
    EXPECT_EQ(output.cues, (std::vector<std::string_view>{cue::HereDog, cue::Win}));
    EXPECT_THROW(cues.PlaySoundCue("BARK"), assets::AssetError);
}

// The window's own sound output, on a machine without a sound server: every cue plays
// nothing and the game goes on without a message box.
TEST(SoundServerOutput, WithoutASoundServerTheGamePlaysOnSilently) {
    FakeClock clock(1000);
    ScriptedRandom random;
    FakePump pump(clock);
    PulseAudioOutput server;
    // Declared after its ports, so it is destroyed before them.
    TVorlanDogWindow window({clock, random, pump, server});
    window.Timer1->stop();
    QSignalSpy failures(&window.Guard(), &HandlerGuard::FailureShown);

    // This window is never shown, so its handlers are called directly instead of through mouse
    // clicks.
    window.ButtonsClick(window.StartGame);
    window.BackGroundClick(window.BackGround);
    random.Push({1});
    clock.Advance(20);
    window.Timer1Timer();
    window.Dog1Click(window.Dog1);
    // Lets a box that waits on the event loop open before the checks below look for one.
    QApplication::processEvents();

    EXPECT_EQ(failures.count(), 0);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(window.Model().GetCounters().Dead, 1);
    EXPECT_EQ(window.Model().GetCounters().Miss, 1);
}

} // namespace
} // namespace varmintix::testing
