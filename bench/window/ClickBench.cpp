// From a click on a shown dog to the dog hidden and its cue started, in the real window on the
// offscreen platform, against a bare widget that hides itself when clicked.

#include "Assets.h"
#include "BitBtn.h"
#include "FakePorts.h"
#include "Image.h"
#include "SoundCues.h"
#include "VorlanDogUnit.h"
#include "WindowDescription.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace varmintix;
using Clock = std::chrono::steady_clock;

// Records when a cue starts instead of playing it. startedAt keeps just the latest start, while
// plays lets the benchmark prove that one click started exactly one cue.
class StampingOutput final : public CueOutput {
public:
    void Play(const assets::PcmView&) override {
        startedAt = Clock::now();
        ++plays;
    }
    Clock::time_point startedAt;
    long plays = 0;
};

void BM_ClickToHiddenDog(benchmark::State& state) {
    testing::FakeClock clock(1'000'000);
    testing::ScriptedRandom random;
    testing::FakePump pump(clock);
    StampingOutput sound;
    QTemporaryDir folder;
    WindowSetup setup;
    setup.fontFamily = assets::LoadEmbeddedFont();
    setup.profile = IniFile::At(folder.filePath("varmintix.ini"));
    TVorlanDogWindow window({clock, random, pump, sound}, std::move(setup));
    window.Timer1->stop(); // ticks come from here
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        state.SkipWithError("window not exposed");
        return;
    }
    // Each hit kills one dog, so a colony of 100 serves 99 measured clicks, with Alive going from
    // 100 down to 1, before a new game is needed.
    window.Options().Field(GameOptions::NumDogsOption).SetValue(100);
    window.ButtonsClick(window.StartGame);
    // Index 4 is the picture of slot 5, the slot that the scripted draw of 5 picks below.
    TImage* dog = window.Dogs()[4];
    const QPoint at = dog->mapTo(&window, dog->rect().center());
    double toCueUs = 0;
    long played = sound.plays;
    for (auto _ : state) {
        state.PauseTiming();
        if (window.Model().GetCounters().Alive < 2)
            window.ButtonsClick(window.StartGame); // a fresh colony before this one is won
        // A hit costs a shot, and an empty gun refuses the click, so the gun is refilled before
        // each one.
        window.ButtonsClick(window.Reload);
        random.Push({5});
        clock.Advance(20);
        window.Timer1Timer();
        // Handles what showing the dog has queued, so that work isn't charged to the click.
        QApplication::processEvents();
        // Starting a game plays a cue too, so the count is taken again after the setup.
        played = sound.plays;
        state.ResumeTiming();
        const auto clicked = Clock::now();
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at);
        // Both effects are checked, because a shot that misses can also play a cue but leaves the
        // dog shown.
        if (dog->isVisible() || sound.plays != played + 1) {
            state.SkipWithError("the click did not shoot the dog");
            break;
        }
        played = sound.plays;
        toCueUs += std::chrono::duration<double, std::micro>(sound.startedAt - clicked).count();
    }
    // The counter divides the sum by the iterations, giving the mean time from just before the
    // click to the start of its cue. The benchmark's own time also covers what follows the cue.
    state.counters["us_to_cue"] = benchmark::Counter(toCueUs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ClickToHiddenDog)->Unit(benchmark::kMicrosecond);

// The floor: the same click through a window of the same size onto a widget that hides.
void BM_ClickToHiddenBareWidget(benchmark::State& state) {
    QWidget window;
    window.setFixedSize(ClientWidth, ClientHeight);
    QWidget target(&window);
    const ComponentPlace& dog = DogPlace(5);
    target.setGeometry(dog.left, dog.top, dog.width, dog.height);
    // A plain child widget paints no background by default; filling it gives the hide something to
    // erase.
    target.setAutoFillBackground(true);
    class Hider : public QObject {
    public:
        bool eventFilter(QObject* o, QEvent* e) override {
            // A click is a press followed by a release, so hiding on the release ends the whole
            // gesture. Returning false still passes the event on to the widget.
            if (e->type() == QEvent::MouseButtonRelease)
                static_cast<QWidget*>(o)->hide();
            return false;
        }
    } hider;
    target.installEventFilter(&hider);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        state.SkipWithError("window not exposed");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        target.show();
        QApplication::processEvents();
        state.ResumeTiming();
        // The target is a direct child of the window, so its geometry is already in window
        // coordinates.
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, target.geometry().center());
        if (target.isVisible()) {
            state.SkipWithError("the widget is still shown");
            break;
        }
    }
}
BENCHMARK(BM_ClickToHiddenBareWidget)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin while QApplication is constructed, so the default must be set
    // before that. A platform already chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
