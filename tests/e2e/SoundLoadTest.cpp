// Cues on a machine with every core busy: the whole cue reaches the server when it starts, so
// a busy machine cannot cut it.

#include "Hearing.h"

#include <atomic>
#include <thread>

namespace varmintix::e2e {
namespace {

using namespace std::chrono_literals;

// One loop spinning on every core for as long as it lives.
class BusyLoops {
public:
    BusyLoops() {
        // hardware_concurrency may return 0 when the number of cores is unknown; one loop runs
        // then.
        for (unsigned core = 0; core < std::max(1u, std::thread::hardware_concurrency()); ++core)
            loops_.emplace_back([this] {
                // Relaxed order is enough, as the flag passes no other data between the threads.
                while (!stop_.load(std::memory_order_relaxed)) {
                }
            });
    }
    ~BusyLoops() {
        // Must come before the joins, which would otherwise wait for loops that never end.
        stop_ = true;
        for (std::thread& loop : loops_)
            loop.join();
    }
    // The running threads hold `this`, so the object has to stay where it was made.
    BusyLoops(const BusyLoops&) = delete;
    BusyLoops& operator=(const BusyLoops&) = delete;

private:
    // Declared before `loops_`, so that it is initialised before the first thread reads it.
    std::atomic<bool> stop_ = false;
    std::vector<std::thread> loops_;
};

class SoundUnderLoad : public GameHeard, public ::testing::WithParamInterface<ServerKind> {
protected:
    void SetUp() override { StartServer(GetParam()); }
};

TEST_P(SoundUnderLoad, TwentyCuesWithABusyLoopPerCoreAreEachHeardWhole) {
    StartGame(sound->ClientEnvironment(), GameRun::FastProfile);
    // Made once the game has been started, and kept until the test body returns, so the load lasts
    // through all the shots.
    const BusyLoops busy;
    game->ClickAt(Place("StartGame"));
    // The start of the game is heard as run 0, which makes shot n run n.
    ASSERT_NO_FATAL_FAILURE(HearRuns(1));
    constexpr int cues = 20;
    for (int shot = 1; shot <= cues; ++shot) {
        game->ClickAt(Sky(shot));
        // Hearing each shot before firing the next keeps two cues from melting into one run.
        ASSERT_NO_FATAL_FAILURE(HearRuns(size_t(1 + shot)));
    }
    // Also reads what the recorder wrote last, so the runs below come from the complete recording.
    sound->StopRecording();
    const std::vector<int16_t>& recording = sound->Recorded();
    const std::vector<SoundRun> runs = FindRuns(recording, Rate);
    std::cout << "Stretches of sound heard on " << NameOf(GetParam()) << " under load:\n"
              << Describe(runs);
    // An assertion, because with another count the index below could pass the end or pair a shot
    // with the wrong run.
    ASSERT_EQ(runs.size(), size_t(1 + cues));
    int whole = 0;
    for (int shot = 1; shot <= cues; ++shot) {
        const SoundRun& run = runs[size_t(shot)];
        // The shot does not tell which miss cue was played; the length of the run picks the one to
        // compare with.
        const std::string_view cue = NearestMiss(run.LengthMs(Rate));
        const HeardCue heard = Hear(recording, run, cue);
        whole += heard.Whole();
        EXPECT_TRUE(heard.Whole())
            << "shot " << shot << ": " << cue << " heard for " << heard.heardMs << " ms of "
            << heard.cueMs << ", correlating " << heard.fit.correlation;
    }
    std::cout << whole << " of " << cues << " cues heard whole\n";
}

INSTANTIATE_TEST_SUITE_P(Servers, SoundUnderLoad,
                         ::testing::Values(ServerKind::PulseAudio, ServerKind::PipeWire),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

} // namespace
} // namespace varmintix::e2e
