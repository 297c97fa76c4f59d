/*
 * Sends real mouse events to the window and checks which ones the game counts as shots. Each test
 * starts a game, raises dogs by slot, clicks, and then compares hits, misses, remaining shots, dog
 * visibility or sound cues. Positions are window coordinates, so Qt's own hit testing decides
 * whether a dog or the landscape receives the press.
 */
#include "WindowFixture.h"

namespace varmintix::testing {
namespace {

using Clicks = WindowTest;

TEST_F(Clicks, EachDogPictureHitsItsOwnSlot) {
    Press(window->StartGame);
    for (int slot = 1; slot <= DogSlotCount; ++slot) {
        SCOPED_TRACE(slot);
        PopUp(slot);
        ClickDog(slot);
        EXPECT_FALSE(Dog(slot)->isVisible());
        // One hit is added per pass, so after slot 3 the count must be 3; a click that reached
        // another slot or the landscape would break this or the miss count.
        EXPECT_EQ(Model().Dead, slot);
        EXPECT_EQ(Model().Miss, 0);
    }
}

// A click is the primary button pressed on a picture and released inside the same picture.
TEST_F(Clicks, GesturesOnThePlayfield) {
    enum class Spot { Dog, BareLandscape, LandscapeBesideDog, Strip };
    struct Gesture {
        const char* what;
        Spot press;
        Spot release;
        Qt::MouseButton button;
        int32_t hits;
        int32_t misses;
    };
    // The picture under the press owns the gesture. A press beside the dog and a release over it
    // is still a landscape click, because the dog lies within the landscape; the reverse ends
    // outside the dog's picture and counts as nothing.
    const std::array gestures{
        Gesture{"click on the dog", Spot::Dog, Spot::Dog, Qt::LeftButton, 1, 0},
        Gesture{"click on the landscape", Spot::BareLandscape, Spot::BareLandscape, Qt::LeftButton,
                0, 1},
        Gesture{"press on the landscape, release over the dog", Spot::LandscapeBesideDog, Spot::Dog,
                Qt::LeftButton, 0, 1},
        Gesture{"press on the dog, release beside it", Spot::Dog, Spot::LandscapeBesideDog,
                Qt::LeftButton, 0, 0},
        Gesture{"press on the landscape, release on the strip", Spot::BareLandscape, Spot::Strip,
                Qt::LeftButton, 0, 0},
        Gesture{"right button on the dog", Spot::Dog, Spot::Dog, Qt::RightButton, 0, 0},
        Gesture{"middle button on the landscape", Spot::BareLandscape, Spot::BareLandscape,
                Qt::MiddleButton, 0, 0},
    };
    for (const Gesture& gesture : gestures) {
        SCOPED_TRACE(gesture.what);
        // Each pass starts a new game, so hits and misses are counted from zero and not on top of
        // the previous gesture.
        Press(window->StartGame);
        PopUp(6);
        const QPoint dog = CentreOf(Dog(6));
        const auto at = [&](Spot spot) {
            switch (spot) {
            case Spot::Dog:
                return dog;
            case Spot::LandscapeBesideDog:
                // 12 pixels right of the centre is already off the dog's picture but still on the
                // landscape.
                return dog + QPoint(12, 0);
            case Spot::Strip:
                return QPoint(10, 480);
            case Spot::BareLandscape:
                break;
            }
            return BareLandscapeInWindow();
        };
        QTest::mousePress(Handle(), gesture.button, {}, at(gesture.press));
        QTest::mouseMove(Handle(), at(gesture.release));
        QTest::mouseRelease(Handle(), gesture.button, {}, at(gesture.release));
        EXPECT_EQ(Model().Dead, gesture.hits);
        EXPECT_EQ(Model().Miss, gesture.misses);
        // A gesture that counts as neither hit nor miss must not use up a shot either.
        EXPECT_EQ(Model().Shots, window->Options().NumShots() - gesture.hits - gesture.misses);
        EXPECT_EQ(Dog(6)->isVisible(), gesture.hits == 0);
    }
}

TEST_F(Clicks, ADoubleClickFiresOneShot) {
    Press(window->StartGame);
    const QPoint bare = BareLandscapeInWindow();
    // QTest sends two full press and release pairs here; only the first may fire.
    QTest::mouseDClick(Handle(), Qt::LeftButton, {}, bare);
    EXPECT_EQ(Model().Miss, 1);
    EXPECT_EQ(Model().Shots, window->Options().NumShots() - 1);

    PopUp(7);
    // The first click hides the dog, so the second press falls on the landscape behind it.
    QTest::mouseDClick(Handle(), Qt::LeftButton, {}, CentreOf(Dog(7)));
    EXPECT_EQ(Model().Dead, 1);
    EXPECT_EQ(Model().Miss, 1) << "the second press, on the landscape the dog left, is no shot";
    // HereDog stands before the miss, so it was played before dog 7 came up, and raising that dog
    // adds no cue.
    EXPECT_EQ(sound.cues,
              (std::vector<std::string_view>{cue::HereDog, cue::Misses[0], cue::DeadDog}));
}

TEST_F(Clicks, ADisabledPlayfieldTakesNoShot) {
    Press(window->StartGame);
    PopUp(1);
    // Qt withholds mouse input from a disabled widget and its children, so dogs and landscape go
    // dead together.
    window->MainPnl->setEnabled(false);
    ClickDog(1);
    ClickBareLandscape();
    EXPECT_TRUE(Dog(1)->isVisible());
    EXPECT_EQ(Model().Shots, window->Options().NumShots());
    EXPECT_EQ(Model().Miss, 0);
    EXPECT_EQ(sound.cues, std::vector<std::string_view>{cue::HereDog});

    // The strip stays usable, and the playfield counts again once enabled.
    Press(window->EndGameBtn);
    EXPECT_FALSE(window->Model().State().Running);
    Press(window->StartGame);
    // The new game was started while the playfield was still disabled; enabling it is enough for
    // clicks to count again.
    window->MainPnl->setEnabled(true);
    PopUp(1);
    ClickDog(1);
    EXPECT_EQ(Model().Dead, 1);
}

} // namespace
} // namespace varmintix::testing
