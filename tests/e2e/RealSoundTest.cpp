#include "Desktop.h"
#include "GameRun.h"
#include "ReferenceLook.h"
#include "SoundRuns.h"
#include "SoundServer.h"

#include "Assets.h"

#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace varmintix::e2e {
namespace {

using namespace std::chrono_literals;

// How long a cue sounds, measured on its embedded samples as on the recording.
double AudibleMs(const char* cue) {
    const assets::PcmView pcm = assets::WavePcm(assets::Sound(cue));
    const std::vector<SoundRun> runs = FindRuns(pcm.samples, pcm.sampleRate);
    return runs.empty() ? 0 : runs.back().startMs + runs.back().lengthMs - runs.front().startMs;
}

std::string Describe(const std::vector<SoundRun>& runs) {
    std::ostringstream text;
    for (const SoundRun& run : runs)
        text << "  at " << run.startMs << " ms for " << run.lengthMs << " ms\n";
    return text.str();
}

class RealSound : public ::testing::Test {
protected:
    void SetUp() override {
        try {
            sound = std::make_unique<SoundServer>();
        } catch (const DesktopError& failure) {
            FAIL() << "No sound to test: " << failure.what();
        }
        desktop = std::make_unique<Desktop>();
        sound->StartRecording();
        game = std::make_unique<GameRun>(*desktop, sound->ClientEnvironment());
    }

    static void Pause(std::chrono::milliseconds ms) {
        QThread::msleep(static_cast<unsigned long>(ms.count()));
    }

    ReferenceLook reference;
    std::unique_ptr<SoundServer> sound;
    std::unique_ptr<Desktop> desktop;
    std::unique_ptr<GameRun> game;
};

// Start, a burst of misses, a miss cut short by the empty gun's click, then a hit: four
// stretches of sound with silence between them.
TEST_F(RealSound, StartAHitAndACueCutShortAreHeardAsPlayed) {
    const auto screen = [&](QPoint inWindow) { return game->ToScreen(inWindow); };
    const QPoint skyA = screen(reference.PlaceOf("BackGround").topLeft() + QPoint(40, 40));
    const QPoint skyB = skyA + QPoint(40, 0); // apart, so no two clicks make a double-click
    const auto clickAt = [](QPoint p) {
        return QStringList{QStringLiteral("mousemove"), QString::number(p.x()),
                           QString::number(p.y()),      QStringLiteral("click"),
                           QStringLiteral("--delay"),   QStringLiteral("0"),
                           QStringLiteral("1")};
    };

    game->ClickAt(reference.PlaceOf("StartGame").center());
    Pause(1500ms);

    // All shots of the default magazine but the last, quickly: each miss cuts the one before.
    constexpr int shots = 50;
    QStringList burst;
    for (int shot = 1; shot < shots; ++shot)
        burst << clickAt(shot % 2 ? skyA : skyB) << QStringLiteral("sleep")
              << QStringLiteral("0.08");
    desktop->Xdotool(burst);
    Pause(1500ms);

    // The last shot's miss cue, cut 100 ms in by the click of the empty gun.
    desktop->Xdotool(clickAt(skyB) + QStringList{QStringLiteral("sleep"), QStringLiteral("0.1")} +
                     clickAt(skyA));
    Pause(1500ms);

    game->ClickAt(reference.PlaceOf("Reload").center()); // silent
    std::optional<int> slot;
    ASSERT_TRUE(
        WaitUntil([&] { return (slot = reference.DogUp(game->Look())).has_value(); }, 120s, 0ms))
        << "no dog popped up";
    game->ClickAt(reference.PlaceOf(("Dog" + std::to_string(*slot)).c_str()).center());
    Pause(1500ms);

    const QByteArray recording = sound->StopRecording();
    const std::vector<SoundRun> runs = FindRuns(recording, SoundServer::RecordingRate);
    ASSERT_EQ(runs.size(), 4u) << "stretches of sound heard:\n" << Describe(runs);
    std::cout << "Stretches of sound heard:\n" << Describe(runs);

    EXPECT_NEAR(runs[0].lengthMs, AudibleMs("HEREDOG"), 30) << "Start";
    EXPECT_GT(runs[1].lengthMs, (shots - 1) * 80 * 0.8) << "the burst of misses";

    double shortestMiss = AudibleMs("DOG1");
    for (const char* miss : {"DOG2", "DOG3", "DOG4"})
        shortestMiss = std::min(shortestMiss, AudibleMs(miss));
    EXPECT_GT(runs[2].lengthMs, AudibleMs("EMPTY") + 50) << "the miss was heard before the click";
    EXPECT_LT(runs[2].lengthMs, shortestMiss - 40) << "the empty gun's click cut the miss short";

    EXPECT_NEAR(runs[3].lengthMs, AudibleMs("DEADDOG"), 30) << "the hit";
}

} // namespace
} // namespace varmintix::e2e
