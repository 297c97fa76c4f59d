// The real window on the real clock for a minute, under a random player: clicks on dogs and on
// the landscape, double-clicks, every command button, option steps and typing, all through
// the window as a mouse and a keyboard would. The rules' invariants must hold after every
// action, no failure box may open, and the live heap must not grow beyond noise.

#include "Assets.h"
#include "BitBtn.h"
#include "HandlerGuard.h"
#include "Image.h"
#include "QtEventPump.h"
#include "SoundCues.h"
#include "SpinEdit.h"
#include "SystemPorts.h"
#include "VorlanDogUnit.h"

#include "GameApplication.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <malloc.h>

#include <array>
#include <chrono>
#include <random>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes(); // the sanitizer runtime's own count
#endif

namespace varmintix::testing {
namespace {

using namespace std::chrono_literals;

// Bytes the program holds on its heap right now; with AddressSanitizer its own count, which
// leaves out the quarantine of freed blocks.
size_t LiveHeapBytes() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

class SilentOutput final : public CueOutput {
public:
    void Play(const assets::PcmView& pcm) override { played += pcm.samples.isEmpty() ? 0 : 1; }
    long played = 0;
};

class WindowSoak : public ::testing::Test {
protected:
    static constexpr auto Length = 60s;
    static constexpr auto Settled = 10s; // caches have filled by then

    QTemporaryDir folder;
    SilentOutput sound;
    std::mt19937 rng{20261222};

    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
};

QPoint CentreIn(QWidget* window, QWidget* w) {
    return w->mapTo(window, w->rect().center());
}

TEST_F(WindowSoak, AMinuteOfRandomPlayKeepsTheRulesAndTheHeapSteady) {
    SteadyClock tickCounter;
    UniformRandom random;
    QtEventPump pump(tickCounter);
    WindowSetup setup;
    setup.fontFamily = assets::LoadEmbeddedFont();
    setup.profile = IniFile::At(folder.filePath("varmintix.ini"));
    TVorlanDogWindow window({tickCounter, random, pump, sound}, std::move(setup));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QWindow* handle = window.windowHandle();

    std::vector<QString> failures;
    QObject::connect(&window.Guard(), &HandlerGuard::FailureShown,
                     [&](const QString& text) { failures.push_back(text); });
    QTimer boxCloser;
    QObject::connect(&boxCloser, &QTimer::timeout, [] {
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
    });
    boxCloser.start(50);

    // Read at each press: the panels' buttons exist only once a panel has been opened.
    const auto commands = [&] {
        return std::array{window.Scores,        window.EndGameBtn,  window.ShowSetUp,
                          window.StartGame,     window.Reload,      window.SetUpDone,
                          window.HighScoreDone, window.AddHighScore};
    };
    long actions = 0;
    std::vector<size_t> heap;
    QElapsedTimer clock;
    clock.start();
    auto nextSample = Settled;

    const auto act = [&] {
        switch (Below(10)) {
        case 0:
        case 1:
        case 2: { // a shot at a dog that is up, else at the landscape
            QPoint at(2 + Below(512), 2 + Below(384));
            for (TImage* dog : window.Dogs())
                if (dog->isVisible() && Below(3) > 0)
                    at = CentreIn(&window, dog);
            QTest::mouseClick(handle, Qt::LeftButton, {}, at);
            break;
        }
        case 3:
            QTest::mouseDClick(handle, Qt::LeftButton, {}, QPoint(2 + Below(512), 2 + Below(384)));
            break;
        case 4:
        case 5: {
            TBitBtn* button = commands()[size_t(Below(int(commands().size())))];
            if (button && button->isVisible())
                QTest::mouseClick(handle, Qt::LeftButton, {}, CentreIn(&window, button));
            break;
        }
        case 6:
            if (!window.Model().State().Running)
                QTest::mouseClick(handle, Qt::LeftButton, {}, CentreIn(&window, window.StartGame));
            break;
        case 7: {
            TSpinEdit* spin = window.OptionSpins()[size_t(Below(GameOptions::OptionCount))];
            if (spin && spin->isVisible())
                QTest::keyClick(spin->Editor(), Below(2) ? Qt::Key_Up : Qt::Key_Down);
            break;
        }
        case 8:
            if (window.Edit1 && window.Edit1->isVisible())
                QTest::keyClicks(window.Edit1, QString(QChar(u'a' + Below(26))));
            break;
        case 9:
            QTest::mouseClick(handle, Qt::RightButton, {}, QPoint(Below(516), Below(506)));
            break;
        }
        ++actions;
        const Counters& c = window.Model().GetCounters();
        EXPECT_GE(c.Score, 0);
        EXPECT_GE(c.Shots, 0);
        EXPECT_LE(c.Time, TimeLimitSeconds + 1);
        if (window.Model().State().Running) {
            EXPECT_LE(window.Model().VisibleDogCount(), c.Alive);
        }
    };

    QTimer player;
    player.setTimerType(Qt::PreciseTimer);
    QObject::connect(&player, &QTimer::timeout, [&] {
        act();
        const auto elapsed = std::chrono::milliseconds(clock.elapsed());
        if (elapsed >= nextSample) {
            heap.push_back(LiveHeapBytes());
            nextSample += 10s;
        }
        if (elapsed >= Length || ::testing::Test::HasFailure())
            QApplication::exit();
    });
    player.start(7);
    QApplication::exec();
    player.stop();

    window.close();
    EXPECT_TRUE(QFile::exists(folder.filePath("varmintix.ini"))) << "the close saved the profile";
    EXPECT_TRUE(failures.empty()) << failures.front().toStdString();
    ASSERT_GE(heap.size(), 2u);
    const auto growth = long(heap.back()) - long(heap.front());
    std::cout << "window soak: " << actions << " actions, " << sound.played << " cues, heap "
              << heap.front() << " -> " << heap.back() << " bytes\n";
    EXPECT_LT(growth, 512 * 1024) << "the live heap grew during play";
}

} // namespace
} // namespace varmintix::testing

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    varmintix::GameApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
