#pragma once

// The real window with a fake clock, a scripted random source, a pump that moves the clock,
// a sound output that records which embedded cue it was handed, and a profile file of its own
// in a temporary folder.

#include "Assets.h"
#include "BitBtn.h"
#include "FakePorts.h"
#include "Image.h"
#include "Panel.h"
#include "SoundCues.h"
#include "VorlanDogUnit.h"

#include <QFile>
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

inline const std::array<std::string, 8> CueNames{"HEREDOG", "DEADDOG", "WIN",  "DOG1",
                                                 "DOG2",    "DOG3",    "DOG4", "EMPTY"};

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

    static std::string NameOf(const assets::PcmView& pcm) {
        for (const std::string& name : CueNames) {
            const assets::PcmView embedded = assets::WavePcm(assets::Sound(name));
            if (embedded.samples.data() == pcm.samples.data() &&
                embedded.samples.size() == pcm.samples.size())
                return name;
        }
        return "copied";
    }

    std::vector<std::string> cues;
    std::function<void(const std::string&)> onPlay; // runs as the cue starts
    std::string failNext;                           // the next Play fails with this message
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
        window = std::make_unique<TVorlanDogWindow>(MakeSetup());
        // Ticks come from the test, one by one, on the fake clock.
        window->Timer1->stop();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    WindowSetup MakeSetup() {
        WindowSetup setup;
        setup.profilePath = profilePath;
        setup.ports = {&clock, &random, &pump, &sound};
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
    void ClickLandscapeAt(QPoint inLandscape) {
        ClickAt(window->BackGround->mapTo(window.get(), inLandscape));
    }
    // A spot of bare landscape far from every burrow.
    void ClickBareLandscape() { ClickLandscapeAt({40, 40}); }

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

inline bool SameCursor(const QCursor& a, const QCursor& b) {
    if (a.shape() != b.shape())
        return false;
    if (a.shape() != Qt::BitmapCursor)
        return true;
    return a.hotSpot() == b.hotSpot() && a.bitmap().toImage() == b.bitmap().toImage() &&
           a.mask().toImage() == b.mask().toImage();
}

} // namespace varmintix::testing
