/*
 * Compares the sound a game run produces with the cues it should play, and reads the game's state
 * from screenshots so that tests can act at the right moment. A recording is split into audible
 * stretches; each stretch is lined up with a cue's samples and judged by length and by
 * correlation. The fixtures supply the two sides: one starts the desktop and the game and
 * recognises dogs and panel numbers by comparing pixels with a reference rendering, the other runs
 * the sound server and waits for stretches to end.
 */
#include "Hearing.h"

#include "Panel.h"

#include <algorithm>
#include <sstream>

namespace varmintix::e2e {

using namespace std::chrono_literals;

qsizetype Samples(std::chrono::milliseconds ms) {
    // Multiplies before dividing, so less than one sample is lost: at a rate of 48000, 5 ms is 240
    // samples.
    return qsizetype(ms.count()) * Rate / 1000;
}

std::string Describe(const std::vector<SoundRun>& runs) {
    std::ostringstream text;
    for (const SoundRun& run : runs)
        text << "  at " << run.StartMs(Rate) << " ms for " << run.LengthMs(Rate) << " ms\n";
    return text.str();
}

std::string_view NearestMiss(double heardMs) {
    // On a tie the earlier entry wins. The list must not be empty, as the result is dereferenced
    // at once.
    return *std::min_element(
        cue::Misses.begin(), cue::Misses.end(), [&](std::string_view a, std::string_view b) {
            return std::abs(AudibleMs(a, Rate) - heardMs) < std::abs(AudibleMs(b, Rate) - heardMs);
        });
}

qsizetype Lead(const std::vector<int16_t>& cue) {
    // The number of samples before the cue becomes audible. The cue needs at least one audible
    // stretch, since front() has no answer for an empty list.
    return FindRuns(cue, Rate).front().first;
}

bool HeardCue::Whole() const {
    // Both tests are needed: a cut-off cue can still correlate well, and a different cue can have
    // the same length.
    return std::abs(heardMs - cueMs) <= MaxLengthError && fit.correlation > MinCorrelation;
}

HeardCue Hear(const std::vector<int16_t>& recording, const SoundRun& run, std::string_view cue) {
    const std::vector<int16_t> played = CueSamples(cue);
    // A stretch begins at the first audible sample, but the cue began earlier by its silent lead:
    // heard at 10000 with a lead of 300, it started near 9700. The fit then searches 5 ms to
    // either side.
    const qsizetype start = run.first - Lead(played);
    const Fit fit = BestFit(recording, played, start - Samples(5ms), start + Samples(5ms));
    // The span covers the cue's full length, silent parts included, and its end lies one past the
    // last sample.
    return {run.LengthMs(Rate), AudibleMs(cue, Rate), fit,
            Span{qsizetype(fit.at), qsizetype(fit.at) + qsizetype(played.size())}};
}

Span ExpectWhole(const std::vector<int16_t>& recording, const SoundRun& run, std::string_view cue) {
    SCOPED_TRACE(std::string(cue));
    const HeardCue heard = Hear(recording, run, cue);
    // The same two limits as Whole(), but checked separately so a failure shows which one was
    // missed. Neither stops the test, and the span is returned either way.
    EXPECT_NEAR(heard.heardMs, heard.cueMs, MaxLengthError);
    EXPECT_GT(heard.fit.correlation, MinCorrelation) << "what was heard is not the cue";
    return heard.span;
}

void GameWithSound::TearDown() {
    if (HasFailure() && game)
        std::cerr << "The game printed:\n" << game->Output().toStdString() << '\n';
}

void GameWithSound::StartGame(const QProcessEnvironment& sound, const QByteArray& profile) {
    // The desktop comes first because the game keeps a reference to it.
    desktop = std::make_unique<Desktop>();
    GameRun::Setup setup;
    setup.profile = profile;
    setup.extra = sound;
    game = std::make_unique<GameRun>(*desktop, setup);
}

QPoint GameWithSound::Sky(int which) const {
    // Alternates between two points 40 apart: 0 and 2 give the left one, 1 and 3 the right.
    return reference.PlaceOf("BackGround").topLeft() + QPoint(40 + 40 * (which % 2), 40);
}

// A dog that has just popped up: one that has been up for a while may duck away before the
// click lands, and the shot is then a miss.
void GameWithSound::ShootADog() {
    const std::vector<int> before = reference.DogsUp(game->Look());
    std::optional<int> slot;
    ASSERT_TRUE(WaitUntil(
        [&] {
            // Only slots that were empty in the first look count, so a dog that ducks and
            // reappears in its old slot is passed over. Each try takes a screenshot, hence no
            // pause between tries.
            for (const int up : reference.DogsUp(game->Look()))
                if (std::find(before.begin(), before.end(), up) == before.end())
                    return (slot = up).has_value();
            return false;
        },
        120s, 0ms))
        << "no dog popped up";
    game->ClickAt(Place(("Dog" + std::to_string(*slot)).c_str()));
}

const QImage& GameWithSound::CellLook(const char* cell, int value) {
    QImage& look = cellLooks_[{cell, value}];
    // A null picture marks an entry just created by the lookup; each cell and value is rendered
    // once and then reused.
    if (look.isNull())
        look = reference
                   .Render([&](TVorlanDogWindow& w) {
                       qobject_cast<TPanel*>(w.FindComponent(QString::fromLatin1(cell)))
                           ->SetCaption(QString::number(value));
                   })
                   .copy(reference.PlaceOf(cell));
    return look;
}

std::optional<int> GameWithSound::CellValue(const char* cell, int from, int to) {
    // One screenshot serves the whole range, so every candidate is compared with the same moment.
    // Both ends are included, and the first exact match is returned.
    const QImage shown = game->Look().copy(reference.PlaceOf(cell));
    for (int value = from; value <= to; ++value)
        if (DifferentPixels(shown, CellLook(cell, value)) == 0)
            return value;
    return std::nullopt;
}

bool GameWithSound::WaitForCell(const char* cell, int value, std::chrono::milliseconds timeout) {
    return WaitUntil([&] { return CellValue(cell, value, value) == value; }, timeout, 0ms);
}

std::vector<std::string> GameWithSound::NoSoundLines() {
    std::vector<std::string> lines;
    // Output() returns everything since the start, so lines reported by an earlier call come
    // again.
    for (const QString& line : game->Output().split(u'\n'))
        if (line.contains(QStringLiteral("sound"), Qt::CaseInsensitive) ||
            line.contains(QStringLiteral("pulse"), Qt::CaseInsensitive))
            lines.push_back(line.toStdString());
    return lines;
}

void GameHeard::StartServer(ServerKind kind) {
    try {
        sound = std::make_unique<SoundServer>(kind);
        sound->StartRecording();
    } catch (const DesktopError& failure) {
        FAIL() << "No " << NameOf(kind) << " to test with: " << failure.what();
    }
}

void GameHeard::HearRuns(size_t count, std::chrono::milliseconds silence) {
    // A cue's own pauses are shorter than this: a stretch followed by it has ended.
    silence = std::max<std::chrono::milliseconds>(silence, 300ms);
    std::vector<SoundRun> runs;
    const bool heard = WaitUntil(
        [&] {
            const std::vector<int16_t>& recorded = sound->Recorded();
            runs = FindRuns(recorded, Rate);
            // The count is tested first because back() needs a stretch to exist, so count must be
            // at least 1. At a rate of 48000, the minimum 300 ms means 14400 recorded samples
            // after the last stretch.
            return runs.size() >= count &&
                   qsizetype(recorded.size()) - runs.back().last >= Samples(silence);
        },
        60s, 20ms);
    ASSERT_TRUE(heard) << "waited for " << count << " stretches of sound, heard:\n"
                       << Describe(runs);
    // The wait also ends with more stretches than asked for, so the exact number is checked here
    // and an extra sound fails the test.
    ASSERT_EQ(runs.size(), count) << "stretches of sound heard:\n" << Describe(runs);
}

} // namespace varmintix::e2e
