#pragma once

// The real window with a fake clock, a scripted random source, a pump that moves the clock,
// a sound output that records which embedded cue it was handed, and a profile file of its own
// in a temporary folder.

#include "Assets.h"
#include "BitBtn.h"
#include "FakePorts.h"
#include "HandlerGuard.h"
#include "Image.h"
#include "Panel.h"
#include "SoundCues.h"
#include "VorlanDogUnit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// Failed expectations print text, not code units.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace varmintix::testing {

// Records the cue each Play was handed, found by the address of its samples: a cue that was
// copied on its way would be recorded as "copied".
class RecordingCueOutput final : public CueOutput {
public:
    void Play(const assets::PcmView& pcm) override {
        if (!failNext.empty())
            throw std::runtime_error(std::exchange(failNext, {}));
        cues.push_back(NameOf(pcm));
        if (onPlay)
            onPlay(cues.back());
    }

    static std::string_view NameOf(const assets::PcmView& pcm) {
        for (std::string_view name : assets::SoundCueNames) {
            const assets::PcmView embedded = assets::WavePcm(assets::Sound(name));
            if (embedded.samples.data() == pcm.samples.data() &&
                embedded.samples.size() == pcm.samples.size())
                return name;
        }
        return "copied";
    }

    std::vector<std::string_view> cues;
    std::function<void(std::string_view)> onPlay; // runs as the cue starts
    std::string failNext;                         // the next Play fails with this message
};

// Closes every failure box with its OK as soon as it opens, and keeps the texts they showed.
class BoxCloser {
public:
    explicit BoxCloser(HandlerGuard& guard) {
        QObject::connect(&guard, &HandlerGuard::FailureShown, &poll_,
                         [this](const QString& text) { texts.push_back(text); });
        QObject::connect(&poll_, &QTimer::timeout, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->button(QMessageBox::Ok)->click();
        });
        poll_.start(5);
    }

    // Lets the event loop run until `count` boxes have been shown and closed.
    bool WaitForBoxes(size_t count, int timeoutMs = 3000) {
        return QTest::qWaitFor(
            [&] { return texts.size() >= count && !QApplication::activeModalWidget(); }, timeoutMs);
    }

    std::vector<QString> texts;

private:
    QTimer poll_;
};

class WindowTest : public ::testing::Test {
protected:
    static constexpr uint32_t StartTime = 5'000'000;

    void SetUp() override {
        ASSERT_TRUE(profileFolder.isValid());
        profilePath = profileFolder.filePath(QStringLiteral("varmintix.ini"));
        OpenWindow();
    }

    // A fresh window over the profile as it is now, as a new run of the program would make.
    void OpenWindow() {
        window.reset();
        window = std::make_unique<TVorlanDogWindow>(Ports(), MakeSetup());
        // Ticks come from the test, one by one, on the fake clock.
        window->Timer1->stop();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    WindowPorts Ports() { return {clock, random, pump, sound}; }
    WindowSetup MakeSetup() const {
        WindowSetup setup;
        setup.fontFamily = assets::LoadEmbeddedFont();
        setup.profile = IniFile::At(profilePath);
        return setup;
    }

    void WriteProfile(const QByteArray& bytes) {
        QFile file(profilePath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    // The profile's bytes; empty when there is no file.
    QByteArray ProfileBytes() const {
        QFile file(profilePath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QWindow* Handle() const { return window->windowHandle(); }

    QPoint CentreOf(const QWidget* widget) const {
        return widget->mapTo(window.get(), widget->rect().center());
    }

    // Clicks go through the window, so whatever lies on top at that point takes them.
    void ClickAt(QPoint windowPos, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(Handle(), button, {}, windowPos);
    }
    void Press(const QWidget* button) { ClickAt(CentreOf(button)); }
    void ClickDog(int slot) { ClickAt(CentreOf(window->Dogs()[size_t(slot - 1)])); }
    // A spot of bare landscape in the sky, far from every burrow.
    static constexpr QPoint BareLandscape{40, 40};
    QPoint BareLandscapeInWindow() const {
        return window->BackGround->mapTo(window.get(), BareLandscape);
    }
    void ClickBareLandscape() { ClickAt(BareLandscapeInWindow()); }

    // Key events go to whatever has the focus, as on a real keyboard.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(Handle(), key, modifiers);
    }
    void MakeActive() {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Pops up and shoots `count` dogs one after another, at the given slots in turn; each is
    // hit 0.1 s after it popped up.
    void ShootDogs(int32_t count, std::vector<int> burrows = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}) {
        for (int32_t shot = 0; shot < count; ++shot) {
            const int slot = burrows.at(static_cast<size_t>(shot) % burrows.size());
            PopUp(slot);
            clock.Advance(100);
            ClickDog(slot);
        }
    }
    // Starts a game and shoots the whole colony; returns the final score.
    int32_t WinAGame() {
        Press(window->StartGame);
        ShootDogs(window->Options().NumDogs());
        EXPECT_FALSE(window->Model().State().Running) << "the game was not won";
        return Model().Score;
    }

    void Tick(uint32_t advanceMs = 20) {
        clock.Advance(advanceMs);
        window->Timer1Timer();
    }
    // Pops up the dog of `slot` on the next tick.
    void PopUp(int slot) {
        random.Push({slot});
        Tick();
        ASSERT_TRUE(Dog(slot)->isVisible()) << "dog " << slot << " did not pop up";
    }
    // Runs ticks until the next whole second of game time has been shown.
    void TickToNextSecond() {
        const uint32_t elapsed = clock.Now() - window->Model().State().StartTick;
        Tick(1000 - elapsed % 1000);
    }

    TImage* Dog(int slot) const { return window->Dogs()[size_t(slot - 1)]; }
    // On screen; a panel part not made yet is not.
    static bool IsShown(const QWidget* widget) { return widget && widget->isVisible(); }
    QString Cell(const TPanel* cell) const { return cell->Caption(); }
    const Counters& Model() const { return window->Model().GetCounters(); }
    int VisibleDogs() const {
        int shown = 0;
        for (TImage* dog : window->Dogs())
            shown += dog->isVisible() ? 1 : 0;
        return shown;
    }

    QTemporaryDir profileFolder;
    QString profilePath;
    FakeClock clock{StartTime};
    ScriptedRandom random;
    FakePump pump{clock};
    RecordingCueOutput sound;
    std::unique_ptr<TVorlanDogWindow> window;
};

// Run at 1x, and by CTest again on screens that each round to a scale of 2 (VARMINTIX_TEST_SCREEN).
class AtScreenScale : public WindowTest {
protected:
    static int ExpectedScale() {
        return qEnvironmentVariableIsSet("VARMINTIX_TEST_SCREEN") ? 2 : 1;
    }
};

inline bool SameCursor(const QCursor& a, const QCursor& b) {
    if (a.shape() != b.shape())
        return false;
    if (a.shape() != Qt::BitmapCursor)
        return true;
    return a.hotSpot() == b.hotSpot() && a.pixmap().toImage() == b.pixmap().toImage() &&
           a.pixmap().devicePixelRatio() == b.pixmap().devicePixelRatio();
}

} // namespace varmintix::testing
