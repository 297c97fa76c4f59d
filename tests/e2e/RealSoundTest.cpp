// The real program, copied alone into an empty folder, heard through a real sound server.

#include "Hearing.h"

#include <algorithm>

namespace varmintix::e2e {
namespace {

using namespace std::chrono_literals;

// A stretch of sound that is the miss `missCue` cut short by the empty gun's click: the click
// whole at the stretch's end, the miss heard from the stretch's start until the click, and
// nothing of it under the click from 20 ms on. Returns where the two lie.
Span ExpectMissCutByClick(const std::vector<int16_t>& recording, const SoundRun& cut) {
    const std::vector<int16_t> click = CueSamples(cue::Empty);
    const qsizetype clickEnd = FindRuns(click, Rate).back().last;
    const qsizetype nominal = cut.last - clickEnd;
    const Fit clickFit =
        BestFit(recording, click, nominal - Samples(10ms), nominal + Samples(10ms));
    EXPECT_GT(clickFit.correlation, 0.95) << "the empty gun's click is not heard whole";
    const double clickAt = clickFit.at + double(Lead(click));
    EXPECT_GT(clickAt - double(cut.first), double(Samples(50ms)))
        << "the miss was hardly heard before the click";

    // Which miss it was, by how well each fits until 20 ms before the click.
    std::string_view missCue;
    Fit missFit;
    for (std::string_view candidate : cue::Misses) {
        const std::vector<int16_t> miss = CueSamples(candidate);
        const qsizetype start = cut.first - Lead(miss);
        const auto until = qsizetype(clickAt) - Samples(20ms) - start;
        const Fit fit = BestFit(recording, miss, start - Samples(5ms), start + Samples(5ms),
                                Lead(miss), std::min(until, qsizetype(miss.size())));
        if (fit.correlation > missFit.correlation)
            missFit = fit, missCue = candidate;
    }
    EXPECT_GT(missFit.correlation, 0.95) << "the miss is not heard until 20 ms before the click";

    // Under the click: what is left once the click is taken away is not the miss going on.
    const std::vector<int16_t> miss = CueSamples(missCue);
    const std::vector<int16_t> remains = Without(recording, click, clickFit.at);
    const auto from = qsizetype(clickAt + double(Samples(20ms)) - missFit.at);
    const qsizetype to = std::min(qsizetype(miss.size()), from + Samples(100ms));
    const double goingOn = Correlation(remains, missFit.at, miss, from, to);
    const double missHeardMs = 1000.0 * (clickAt - double(cut.first)) / Rate;
    std::cout << missCue << " heard for " << missHeardMs
              << " ms, then cut; under the click it correlates " << goingOn << '\n';
    EXPECT_LT(std::abs(goingOn), 0.3) << missCue << " goes on under the click";
    EXPECT_LT(missHeardMs, AudibleMs(missCue, Rate) - 50)
        << "the click waited for the miss to end instead of cutting it";
    return {qsizetype(missFit.at), qsizetype(clickFit.at) + qsizetype(click.size())};
}

// Nothing at all outside the cues, to the sample: a server that fills the gaps between cues
// with anything but silence buzzes.
void ExpectSilenceOutside(const std::vector<int16_t>& recording, const std::vector<Span>& cues) {
    const qsizetype edge = Samples(5ms); // a resampler rings a little around a cue's edges
    qsizetype from = 0;
    const auto silentUpTo = [&](qsizetype to) {
        for (qsizetype i = std::max<qsizetype>(from, 0); i < to; ++i)
            if (recording[size_t(i)] != 0) {
                ADD_FAILURE() << "not silent at " << 1000.0 * double(i) / Rate
                              << " ms: " << recording[size_t(i)];
                return;
            }
    };
    for (const Span& cue : cues) {
        silentUpTo(std::max(from, cue.first - edge));
        from = cue.last + edge;
    }
    silentUpTo(qsizetype(recording.size()));
}

class RealSound : public GameHeard, public ::testing::WithParamInterface<ServerKind> {
protected:
    void SetUp() override { StartServer(GetParam()); }
};

// Start, a miss, a miss cut short by the empty gun's click, the empty gun, and ten hits of
// which the last wins: each cue at its own length, the cut one ending where the next begins,
// and digital silence everywhere else.
TEST_P(RealSound, AShortGameIsHeardCueByCueWithSilenceBetween) {
    // Two shots a magazine; dogs pop up fast.
    StartGame(sound->ClientEnvironment(), "[DogOptions]\n3=2\n6=5\n");
    const auto clickAt = [&](QPoint inWindow) {
        const QPoint p = game->ToScreen(inWindow);
        return QStringList{QStringLiteral("mousemove"), QString::number(p.x()),
                           QString::number(p.y()),      QStringLiteral("click"),
                           QStringLiteral("--delay"),   QStringLiteral("0"),
                           QStringLiteral("1")};
    };

    game->ClickAt(Place("StartGame"));
    ASSERT_NO_FATAL_FAILURE(HearRuns(1));
    game->ClickAt(Sky(0));
    ASSERT_NO_FATAL_FAILURE(HearRuns(2));
    // The last shot's miss, cut 100 ms in by the click of the empty gun.
    desktop->Xdotool(clickAt(Sky(1)) + QStringList{QStringLiteral("sleep"), QStringLiteral("0.1")} +
                     clickAt(Sky(0)));
    ASSERT_NO_FATAL_FAILURE(HearRuns(3));
    game->ClickAt(Sky(1));
    ASSERT_NO_FATAL_FAILURE(HearRuns(4));
    constexpr int dogs = 10; // the smallest colony
    for (int hit = 1; hit <= dogs; ++hit) {
        game->ClickAt(Place("Reload")); // silent
        ShootADog();
        // After the last, more than the 2 s of silence the end of the test looks at.
        ASSERT_NO_FATAL_FAILURE(HearRuns(size_t(4 + hit), hit == dogs ? 2500ms : 300ms));
    }
    sound->StopRecording();
    const std::vector<int16_t>& recording = sound->Recorded();
    const std::vector<SoundRun> runs = FindRuns(recording, Rate);
    std::cout << "Stretches of sound heard on " << NameOf(GetParam()) << ":\n" << Describe(runs);
    ASSERT_EQ(runs.size(), size_t(4 + dogs));

    std::vector<Span> cues{ExpectWhole(recording, runs[0], cue::HereDog),
                           ExpectWhole(recording, runs[1], NearestMiss(runs[1].LengthMs(Rate))),
                           ExpectMissCutByClick(recording, runs[2]),
                           ExpectWhole(recording, runs[3], cue::Empty)};
    for (int hit = 1; hit <= dogs; ++hit)
        cues.push_back(
            ExpectWhole(recording, runs[size_t(3 + hit)], hit < dogs ? cue::DeadDog : cue::Win));
    ExpectSilenceOutside(recording, cues);
    EXPECT_GE(qsizetype(recording.size()) - cues.back().last, Samples(2000ms));
}

INSTANTIATE_TEST_SUITE_P(Servers, RealSound,
                         ::testing::Values(ServerKind::PulseAudio, ServerKind::PipeWire),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

} // namespace
} // namespace varmintix::e2e
