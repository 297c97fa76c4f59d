// The real program when the sound server is missing, hangs, or goes away in the middle of a
// game: it plays on, says so once, and is heard again once a server is back.

#include "Hearing.h"
#include "SilentSoundServer.h"

#include <QElapsedTimer>

namespace varmintix::e2e {
namespace {

using namespace std::chrono_literals;

using SoundFaults = GameWithSound;

// No server on the machine: nothing hangs, the game goes on, and one line says why there is
// no sound, in the game's own words.
TEST_F(SoundFaults, WithoutASoundServerTheGamePlaysOnAndSaysSoOnce) {
    StartGame({}, GameRun::FastProfile); // the desktop gives the game no sound server
    game->ClickAt(Place("StartGame"));
    for (int shot = 0; shot < 3; ++shot)
        game->ClickAt(Sky(shot));
    EXPECT_TRUE(WaitForCell("MissPnl", 3, 30s)) << "the misses were not counted";

    desktop->RequestClose(game->Window());
    ASSERT_TRUE(game->WaitForExit(30s)) << "the close request did not end the program";
    EXPECT_EQ(game->ExitCode(), 0);
    const std::vector<std::string> said = NoSoundLines();
    ASSERT_EQ(said.size(), 1u) << game->Output().toStdString();
    EXPECT_EQ(said[0].rfind("Varmintix plays no sound: no sound server answers (", 0), 0u)
        << said[0];
}

// A server that accepts the connection and never answers: the sound thread waits on it, the
// window does not. Clicks are counted and ticks keep the clock going at their pace, and the
// program closes at once.
TEST_F(SoundFaults, AServerThatNeverAnswersHoldsUpNeitherClicksNorTicks) {
    testing::SilentSoundServer silent;
    QProcessEnvironment sound;
    sound.insert(QStringLiteral("PULSE_SERVER"), QString::fromStdString(silent.Address()));
    StartGame(sound, GameRun::FastProfile);

    game->ClickAt(Place("StartGame"));
    ASSERT_TRUE(WaitUntil([&] { return silent.Accepted() > 0; }, 30s))
        << "the game never reached the silent server";
    QElapsedTimer clock;
    clock.start();
    for (int shot = 0; shot < 5; ++shot)
        game->ClickAt(Sky(shot)); // each plays a cue while the first still waits on the server
    // Well within the 30 s the library waits for the server's first answer.
    ASSERT_TRUE(WaitForCell("MissPnl", 5, 20s)) << "the misses were not counted";
    const qint64 missesShownMs = clock.elapsed();

    // The Time cell shows each second of the game for a second: read what it shows twice.
    std::optional<int> before;
    ASSERT_TRUE(
        WaitUntil([&] { return (before = CellValue("TimePnl", 0, 60)).has_value(); }, 20s, 0ms))
        << "the clock shows no time";
    clock.restart();
    std::optional<int> after;
    ASSERT_TRUE(WaitUntil(
        [&] { return (after = CellValue("TimePnl", *before + 3, *before + 20)).has_value(); }, 20s,
        0ms))
        << "the clock stands still";
    std::cout << "With a server that never answers: five misses shown " << missesShownMs
              << " ms after the first click; the clock went from " << *before << " to " << *after
              << " in " << clock.elapsed() << " ms\n";

    clock.restart();
    desktop->RequestClose(game->Window());
    ASSERT_TRUE(game->WaitForExit(30s)) << "the close request did not end the program";
    std::cout << "Closed in " << clock.elapsed() << " ms\n";
    EXPECT_EQ(game->ExitCode(), 0);
    EXPECT_EQ(game->ExitStatus(), QProcess::NormalExit);
    EXPECT_LE(NoSoundLines().size(), 1u) << game->Output().toStdString();
}

// The server stopped in the middle of a game and started again: the game neither hangs nor
// crashes while it is gone, and its cues are heard again once it is back.
class ServerComesBack : public GameHeard, public ::testing::WithParamInterface<ServerKind> {
protected:
    void SetUp() override { StartServer(GetParam()); }
};

TEST_P(ServerComesBack, AServerStoppedMidGameAndStartedAgainIsHeardAgain) {
    StartGame(sound->ClientEnvironment(), GameRun::FastProfile);
    game->ClickAt(Place("StartGame"));
    ASSERT_NO_FATAL_FAILURE(HearRuns(1));

    sound->Stop();
    for (int shot = 0; shot < 2; ++shot)
        game->ClickAt(Sky(shot));
    EXPECT_TRUE(WaitForCell("MissPnl", 2, 30s)) << "the misses without a server were not counted";

    sound->Start();
    sound->StartRecording();
    game->ClickAt(Sky(0));
    ASSERT_NO_FATAL_FAILURE(HearRuns(1));
    const std::vector<int16_t>& recording = sound->Recorded();
    const std::vector<SoundRun> runs = FindRuns(recording, Rate);
    ExpectWhole(recording, runs[0], NearestMiss(runs[0].LengthMs(Rate)));

    desktop->RequestClose(game->Window());
    ASSERT_TRUE(game->WaitForExit(30s)) << "the close request did not end the program";
    EXPECT_EQ(game->ExitStatus(), QProcess::NormalExit);
    EXPECT_EQ(game->ExitCode(), 0);
    EXPECT_LE(NoSoundLines().size(), 1u) << game->Output().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Servers, ServerComesBack,
                         ::testing::Values(ServerKind::PulseAudio, ServerKind::PipeWire),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

} // namespace
} // namespace varmintix::e2e
