// From a click on a dog to the first sample of its cue reaching the sound server's sink, and how
// long the window's thread is held by each cue; the first cue of a run and the later ones. The
// game's window (offscreen, its real sound output) against a bare window whose click writes the
// same cue through the simplest client of the same server (pa_simple, connected at its first
// click). Needs PULSE_SERVER to name a server whose sink "varmintix" it records; scripts/bench
// starts one. Prints key=value lines of milliseconds, medians unless the key says max.
//
//   cue_heard_bench [--runs N] [--hits N]

#include "Assets.h"
#include "BitBtn.h"
#include "FakePorts.h"
#include "Image.h"
#include "Median.h"
#include "PulseAudioOutput.h"
#include "PulseSession.h"
#include "SilentSoundServer.h"
#include "VorlanDogUnit.h"
#include "WidenedCues.h"

#include <QApplication>
#include <QProcess>
#include <QTest>
#include <QWindow>

#include <pulse/simple.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace varmintix;
using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

constexpr int RecordRate = 44100; // the bench server's sink
constexpr int Audible = 512;
constexpr auto BetweenHits = 1200ms; // longer than the hit cue: each is heard from silence

long long Ns(SteadyClock::time_point t) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

double Ms(SteadyClock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

const WidenedCue& HitCue() {
    static WidenedCues widened;
    return *widened.Of(assets::WavePcm(assets::Sound(cue::DeadDog)));
}

// --- The measured processes -------------------------------------------------------------

// Passes cues to the real output once opened, timing each.
class TimedGate final : public CueOutput {
public:
    explicit TimedGate(CueOutput& output) : output_(output) {}
    void Play(const assets::PcmView& pcm) override {
        if (!open)
            return;
        const auto start = SteadyClock::now();
        output_.Play(pcm);
        blocked.push_back(Ms(SteadyClock::now() - start));
    }
    bool open = false;
    std::vector<double> blocked;

private:
    CueOutput& output_;
};

// The game's window as the program makes it, its clock and random numbers scripted so that a
// dog is up for every click; the start's cue is not let through, so the first hit is the
// output's first cue.
int RunGame(int hits) {
    testing::FakeClock clock(1'000'000);
    testing::ScriptedRandom random;
    testing::FakePump pump(clock);
    PulseAudioOutput sound;
    TimedGate gate(sound);
    WindowSetup setup;
    setup.fontFamily = assets::LoadEmbeddedFont();
    TVorlanDogWindow window({clock, random, pump, gate}, std::move(setup));
    window.Timer1->stop();
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    window.Options().Field(GameOptions::NumDogsOption).SetValue(100);
    window.ButtonsClick(window.StartGame);
    gate.open = true;
    TImage* dog = window.Dogs()[4];
    const QPoint at = dog->mapTo(&window, dog->rect().center());
    for (int hit = 0; hit < hits; ++hit) {
        window.ButtonsClick(window.Reload);
        random.Push({5});
        clock.Advance(20);
        window.Timer1Timer();
        QApplication::processEvents();
        const auto clicked = SteadyClock::now();
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at);
        if (dog->isVisible() || gate.blocked.size() != size_t(hit + 1))
            return 1;
        std::printf("clicked_ns=%lld\nblocked_ms=%.4f\n", Ns(clicked), gate.blocked.back());
        std::fflush(stdout);
        QTest::qWait(int(BetweenHits.count()));
    }
    return 0;
}

// A bare window whose click writes the cue with the simplest client there is.
int RunBare(int hits) {
    QWidget window;
    window.setFixedSize(516, 506);
    QWidget target(&window);
    target.setGeometry(259, 214, 11, 12);
    pa_simple* stream = nullptr;
    double blocked = 0;
    class Clicked : public QObject {
    public:
        explicit Clicked(std::function<void()> onClick) : onClick_(std::move(onClick)) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::MouseButtonRelease)
                onClick_();
            return false;
        }

    private:
        std::function<void()> onClick_;
    } clicked([&] {
        const auto start = SteadyClock::now();
        const WidenedCue& cue = HitCue();
        if (!stream) {
            const pa_sample_spec format{PA_SAMPLE_S16LE, uint32_t(cue.rate), uint8_t(cue.channels)};
            const auto latency =
                uint32_t(cue.rate * cue.channels * 2 * PulseSession::Latency.count() / 1000);
            const pa_buffer_attr buffer{uint32_t(-1), latency, uint32_t(-1), uint32_t(-1),
                                        uint32_t(-1)};
            stream = pa_simple_new(nullptr, "bare", PA_STREAM_PLAYBACK, nullptr, "cue", &format,
                                   nullptr, &buffer, nullptr);
        }
        if (stream)
            pa_simple_write(stream, cue.samples.data(), cue.samples.size() * 2, nullptr);
        blocked = Ms(SteadyClock::now() - start);
    });
    target.installEventFilter(&clicked);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    for (int hit = 0; hit < hits; ++hit) {
        const auto at = SteadyClock::now();
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(264, 220));
        std::printf("clicked_ns=%lld\nblocked_ms=%.4f\n", Ns(at), blocked);
        std::fflush(stdout);
        QTest::qWait(int(BetweenHits.count()));
    }
    if (stream)
        pa_simple_free(stream);
    return stream ? 0 : 1;
}

// --- The measuring process ------------------------------------------------------------------

// Records the sink's monitor in small pieces and keeps when each arrived. A sample is counted
// heard when the piece holding it arrives here: no earlier than the sink mixed it, later by the
// wake-up of this thread at most.
class MonitorRecorder {
public:
    MonitorRecorder() {
        const pa_sample_spec format{PA_SAMPLE_S16LE, RecordRate, 1};
        const pa_buffer_attr buffer{uint32_t(-1), uint32_t(-1), uint32_t(-1), uint32_t(-1),
                                    PieceFrames * 2};
        stream_ = pa_simple_new(nullptr, "bench", PA_STREAM_RECORD, "varmintix.monitor", "monitor",
                                &format, nullptr, &buffer, nullptr);
        if (!stream_)
            return;
        thread_ = std::thread([this] {
            Piece piece;
            while (!stop_) {
                if (pa_simple_read(stream_, piece.samples.data(), piece.samples.size() * 2,
                                   nullptr) < 0)
                    return;
                piece.arrivedNs = Ns(SteadyClock::now());
                const std::lock_guard lock(mutex_);
                pieces_.push_back(piece);
            }
        });
    }
    ~MonitorRecorder() {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        if (stream_)
            pa_simple_free(stream_);
    }
    bool Recording() const { return stream_ != nullptr; }

    // When the first audible sample mixed after `fromNs` arrived, if one did.
    std::optional<long long> FirstSoundAfter(long long fromNs) {
        const std::lock_guard lock(mutex_);
        for (const Piece& piece : pieces_) {
            if (piece.arrivedNs <= fromNs)
                continue;
            for (const int16_t sample : piece.samples)
                if (std::abs(int(sample)) >= Audible)
                    return piece.arrivedNs;
        }
        return std::nullopt;
    }

private:
    static constexpr int PieceFrames = 64; // 1.5 ms
    struct Piece {
        std::array<int16_t, PieceFrames> samples{};
        long long arrivedNs = 0;
    };
    pa_simple* stream_ = nullptr;
    std::atomic<bool> stop_ = false;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<Piece> pieces_;
};

struct Clicks {
    std::vector<long long> clickedNs;
    std::vector<double> blockedMs;
};

Clicks RunChild(const QString& self, const char* mode, int hits, const QString& server) {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    if (!server.isEmpty())
        environment.insert("PULSE_SERVER", server);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(self, {mode, QString::number(hits)});
    Clicks clicks;
    if (!child.waitForFinished(120'000) || child.exitCode() != 0) {
        std::fprintf(stderr, "cue_heard_bench %s failed\n", mode);
        return clicks;
    }
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        if (line.startsWith("clicked_ns="))
            clicks.clickedNs.push_back(line.mid(11).toLongLong());
        else if (line.startsWith("blocked_ms="))
            clicks.blockedMs.push_back(line.mid(11).toDouble());
    }
    return clicks;
}

double Max(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

int Measure(const QString& self, int runs, int hits) {
    MonitorRecorder recorder;
    if (!recorder.Recording()) {
        std::fprintf(stderr, "cue_heard_bench: no sound server with a sink \"varmintix\"\n");
        return 1;
    }
    testing::SilentSoundServer silent;
    std::map<std::string, std::vector<double>> figures;
    const auto heard = [&](const char* name, const Clicks& clicks) {
        for (size_t i = 0; i < clicks.clickedNs.size(); ++i) {
            const auto sound = recorder.FirstSoundAfter(clicks.clickedNs[i]);
            const std::string key = std::string(name) + (i == 0 ? "_first" : "_later");
            if (sound)
                figures[key + "_heard_ms"].push_back(double(*sound - clicks.clickedNs[i]) / 1e6);
            figures[key + "_blocked_ms"].push_back(clicks.blockedMs[i]);
        }
    };
    for (int run = 0; run < runs; ++run) {
        std::fprintf(stderr, "cue run %d/%d\n", run + 1, runs);
        // The recording must have caught up with the clicks before it is read.
        const Clicks game = RunChild(self, "--game", hits, {});
        const Clicks bare = RunChild(self, "--bare", hits, {});
        std::this_thread::sleep_for(BetweenHits);
        heard("game", game);
        heard("bare", bare);
        const Clicks hung =
            RunChild(self, "--game", hits, QString::fromStdString(silent.Address()));
        for (size_t i = 0; i < hung.blockedMs.size(); ++i)
            figures[i == 0 ? "hung_first_blocked_ms" : "hung_later_blocked_ms"].push_back(
                hung.blockedMs[i]);
    }
    for (const auto& [key, values] : figures) {
        if (key.find("blocked") != std::string::npos)
            std::printf("%s_max=%.4f\n", key.c_str(), Max(values));
        else
            std::printf("%s=%.3f\n", key.c_str(), bench::Median(values));
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "--game" || mode == "--bare") {
        QApplication app(argc, argv);
        const int hits = argc > 2 ? std::atoi(argv[2]) : 5;
        return mode == "--game" ? RunGame(hits) : RunBare(hits);
    }
    QCoreApplication app(argc, argv);
    int runs = 5, hits = 5;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::string(argv[i]) == "--runs")
            runs = std::atoi(argv[i + 1]);
        else if (std::string(argv[i]) == "--hits")
            hits = std::atoi(argv[i + 1]);
    }
    return Measure(QCoreApplication::applicationFilePath(), runs, hits);
}
