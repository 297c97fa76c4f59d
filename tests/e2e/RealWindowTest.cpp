/*
 * Runs the game as a process on a desktop made for the test, and compares screenshots of its
 * window with pictures rendered in the test's own process. The reference gives both the expected
 * pictures and the places to click, so a moved component moves its click along with it. The game
 * answers clicks in its own time, so the tests poll with fresh screenshots until the expected look
 * appears or a deadline passes. A test that closes the window waits for the process to end before
 * it reads how it ended.
 */
#include "Desktop.h"
#include "GameRun.h"
#include "ReferenceLook.h"

#include "Assets.h"
#include "Image.h"
#include "Panel.h"

#include <gtest/gtest.h>

#include <optional>

namespace varmintix::e2e {
namespace {

using namespace std::chrono_literals;

class RealWindow : public ::testing::Test {
protected:
    void SetUp() override {
        desktop = std::make_unique<Desktop>();
        game = std::make_unique<GameRun>(*desktop);
    }
    void TearDown() override {
        // TearDown also runs after a SetUp that threw, and `game` is then still null.
        if (HasFailure() && game)
            std::cerr << "The game printed:\n" << game->Output().toStdString() << '\n';
    }

    // True when the screenshot's part at that component looks like the reference's.
    static bool LooksLike(const QImage& shot, const QImage& reference, QRect where,
                          int allowed = 0) {
        // `allowed` counts whole pixels; within each pixel the channels may already differ by the
        // default tolerance of DifferentPixels.
        return DifferentPixels(shot.copy(where), reference.copy(where)) <= allowed;
    }

    std::optional<int> DogUp(const QImage& shot) const { return reference.DogUp(shot); }

    QImage WithStatus(const char* status) {
        // The caption stays on the one reference window after the picture is taken, so later
        // pictures carry it too until it is set again.
        return reference.Render(
            [&](TVorlanDogWindow& w) { w.SleepPnl->SetCaption(QString::fromLatin1(status)); });
    }

    ReferenceLook reference;
    // Declared before `game`, so it is destroyed after the game that was started on it.
    std::unique_ptr<Desktop> desktop;
    std::unique_ptr<GameRun> game;
};

TEST_F(RealWindow, OpensCentredAtItsFixedSizeAndTellsTheWindowManagerSo) {
    EXPECT_EQ(game->Geometry().size(), QSize(516, 506));
    // On the 1024 by 768 screen this is (254, 131).
    EXPECT_EQ(game->Geometry().topLeft(), QPoint((1024 - 516) / 2, (768 - 506) / 2));
    // Equal minimum and maximum sizes are how an X11 window says that it cannot be resized.
    const SizeHints hints = desktop->NormalHints(game->Window());
    EXPECT_EQ(hints.minimum, QSize(516, 506));
    EXPECT_EQ(hints.maximum, QSize(516, 506));
}

TEST_F(RealWindow, IdleLookIsTheLandscapeOverTheBlackStripAsleep) {
    const QImage shot = game->Look();
    // Rendered before WithStatus below changes the reference's caption; afterwards it would no
    // longer be the idle look.
    const QImage idle = reference.Render();

    const QImage landscape = assets::Landscape().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(DifferentPixels(shot.copy(2, 2, 512, 384), landscape), 0)
        << "the landscape lies on top, no dog up";
    const QRect strip = reference.PlaceOf("Panel1");
    // These points must be exactly black: the colour tolerance of the picture comparisons does not
    // apply to pixelColor.
    for (QPoint p : {strip.topLeft() + QPoint(5, 5), strip.bottomRight() - QPoint(5, 5),
                     strip.topLeft() + QPoint(20, 100), strip.topLeft() + QPoint(490, 40)})
        EXPECT_EQ(shot.pixelColor(p), QColor(Qt::black)) << p.x() << "," << p.y();

    const QRect status = reference.PlaceOf("SleepPnl");
    EXPECT_TRUE(LooksLike(shot, idle, status)) << "the status cell reads Sleeping";
    // Guards the check above: if both captions rendered alike, a match with the idle look would
    // prove nothing about the status.
    EXPECT_FALSE(LooksLike(shot, WithStatus("Awake"), status));
    EXPECT_TRUE(LooksLike(shot, idle, reference.PlaceOf("StatsPnl"))) << "every counter at 0";
}

TEST_F(RealWindow, AShortGameShootsADogThatPopsUpAndEndsWithEnd) {
    const QRect status = reference.PlaceOf("SleepPnl");
    // Each picture is an image of its own, so setting the next caption leaves this one as it is.
    const QImage awake = WithStatus("Awake");
    const QImage asleep = WithStatus("Sleeping");
    game->ClickAt(reference.PlaceOf("StartGame").center());
    ASSERT_TRUE(WaitUntil([&] { return LooksLike(game->Look(), awake, status); }, 5s))
        << "Start did not wake the game";

    std::optional<int> slot;
    // No pause between screenshots, so that little time is lost between a dog's appearing and the
    // click on it. The assertion leaves the test on a timeout, so `*slot` below is reached only
    // with a value.
    ASSERT_TRUE(WaitUntil([&] { return (slot = DogUp(game->Look())).has_value(); }, 120s, 0ms))
        << "no dog popped up";
    const QRect dog = reference.PlaceOf(("Dog" + std::to_string(*slot)).c_str());
    game->ClickAt(dog.center());

    const QImage landscape = assets::Landscape().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect burrow = dog.translated(-2, -2); // the landscape starts 2 pixels in
    const auto burrowEmpty = [&] {
        return DifferentPixels(game->Look().copy(dog), landscape.copy(burrow)) == 0;
    };
    // A dog may pop up out of the same burrow before a screenshot shows it empty; that one is
    // shot too. A dog that was shot and stayed up is no dog in the rules: the next click then
    // counts nothing, and the Dead cell below tells.
    int dead = 1;
    bool wentDown = WaitUntil(burrowEmpty, 3s);
    // `dead` starts at 1 for the click above, and at most two more follow, each after 3 s without
    // an empty burrow. The Dead cell must then show this number: 2 after one extra shot, 3 after
    // two.
    while (!wentDown && dead < 3) {
        game->ClickAt(dog.center());
        ++dead;
        wentDown = WaitUntil(burrowEmpty, 3s);
    }
    EXPECT_TRUE(wentDown) << "the dog that was shot stays up";
    // Only the cell of DeadPnl is compared with this picture, so the other counters need not be
    // set to what the game shows.
    const QImage afterTheHits = reference.Render([dead](TVorlanDogWindow& w) {
        w.SleepPnl->SetCaption(QStringLiteral("Awake"));
        w.DeadPnl->SetCaption(QString::number(dead));
    });
    const QRect deadCell = reference.PlaceOf("DeadPnl");
    EXPECT_TRUE(WaitUntil([&] { return LooksLike(game->Look(), afterTheHits, deadCell); }, 3s))
        << "the Dead cell does not show the hit";

    game->ClickAt(reference.PlaceOf("EndGameBtn").center());
    EXPECT_TRUE(WaitUntil([&] { return LooksLike(game->Look(), asleep, status); }, 3s))
        << "End did not put the game to sleep";
    // One screenshot serves both checks below, so they speak of the same moment.
    const QImage afterEnd = game->Look();
    EXPECT_TRUE(LooksLike(afterEnd, afterTheHits, deadCell)) << "the cells keep the last game";
    EXPECT_FALSE(DogUp(afterEnd).has_value());

    desktop->RequestClose(game->Window());
    // An assertion, because exit status and code mean nothing while the process still runs.
    ASSERT_TRUE(game->WaitForExit(10s)) << "the close request did not end the program";
    EXPECT_EQ(game->ExitStatus(), QProcess::NormalExit);
    EXPECT_EQ(game->ExitCode(), 0);
}

// The close button in the middle of a game: the program ends at once and cleanly, also when
// the request lands inside a tick's pacing wait.
TEST_F(RealWindow, ClosingDuringAGameEndsTheProgramCleanly) {
    game->ClickAt(reference.PlaceOf("StartGame").center());
    // Without this wait the close request could arrive before the game has started, and would then
    // test an idle window.
    ASSERT_TRUE(WaitUntil(
        [&] { return LooksLike(game->Look(), WithStatus("Awake"), reference.PlaceOf("SleepPnl")); },
        5s));
    desktop->RequestClose(game->Window());
    ASSERT_TRUE(game->WaitForExit(10s)) << "the close request did not end the program";
    EXPECT_EQ(game->ExitStatus(), QProcess::NormalExit);
    EXPECT_EQ(game->ExitCode(), 0) << game->Output().toStdString();
}

} // namespace
} // namespace varmintix::e2e
