#pragma once

#include "CursorModes.h"
#include "Game.h"
#include "GamePorts.h"
#include "HighScores.h"
#include "IniFile.h"
#include "OptionPersistence.h"
#include "SoundCues.h"
#include "VorlanDogForm.h"

#include <QString>

#include <optional>
#include <string_view>

namespace varmintix {

class HandlerGuard;

// What the window reads time and random numbers from, waits with and plays sounds on; the
// program hands in the machine's (main), a test its fakes. They must outlive the window.
struct WindowPorts {
    Clock& clock;
    RandomSource& random;
    EventPump& pump;
    CueOutput& sound;
};

struct WindowSetup {
    QString fontFamily; // the embedded window font, registered before the window is made
    // The profile the start-up and shutdown sequences read and write; the program passes
    // GameProfile(). None: nothing is read or written (a window rendered only to be looked at).
    std::optional<IniFile> profile;
};

// The game's one window: the playfield over the control strip. Its form builds the components
// of its description (the two overlay panels when first needed), then it runs FormCreate; from
// then on Timer1 ticks every 20 ms for its whole life. The rules decide everything; the window
// routes input to them and shows what they say. It lives for the whole program and must not be
// deleted from inside one of its handlers. Closing it saves the options, then the scores; a save
// that fails is shown in the failure box, nothing more is written, and the window closes once
// the box has been closed.
class TVorlanDogWindow : public TVorlanDogForm, private GameView {
    Q_OBJECT

public:
    TVorlanDogWindow(WindowPorts ports, WindowSetup setup = {}, QWidget* parent = nullptr);
    ~TVorlanDogWindow() override;

    TVorlanDogWindow(const TVorlanDogWindow&) = delete;
    TVorlanDogWindow& operator=(const TVorlanDogWindow&) = delete;

    const Game& Model() const { return game_; }
    GameOptions& Options() { return game_.Options(); }
    const HighScores& ScoreTable() const { return scores_; }
    const CursorTable& ScreenCursors() const { return cursors_; }
    HandlerGuard& Guard() const { return *guard_; }

    // The options and scores panels are made the first time a command or a game's end needs
    // them, not at start-up: until then their members are null. This makes them now, hidden,
    // for whoever must look at them first (a rendered reference); later calls do nothing.
    void BuildOverlayPanels();

    // The playfield's cursor modes, by name as the rules give them.
    void SetCursorMode(std::string_view mode);

    // Event handlers; each runs inside the guard when Qt calls it.
    void FormCreate();
    void FormClose();
    void Timer1Timer();
    void Dog1Click(QObject* sender);
    void BackGroundClick(QObject* sender);
    void ButtonsClick(QObject* sender);

signals:
    // A game has just ended (End, the winning hit or the time limit).
    void GameOver();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // GameView: what the rules make visible and audible.
    void ShowCounters(const Counters& counters) override;
    void SetStatusText(std::string_view text) override;
    void SetDogShown(int slot, bool shown) override;
    void SetCursorMode(CursorMode mode) override;
    void PlaySoundCue(std::string_view name) override;
    void GameEnded() override;

    void WireEvents();
    void WirePanelEvents();
    void WireCommand(TBitBtn* button);
    // The commands that only act between games: the overlay panels.
    void PanelCommand(QObject* sender);
    // Puts the game cursors into the table, each cursor pixel a scale x scale block.
    void DrawCursors(int scale);
    // Makes the game cursors anew when the window has moved to a screen of another scale.
    void RescaleCursors();
    void ShowScoreChange(const ScoreListChange& change);
    bool PressDefaultButton();

    // Where the close request stands: not yet asked, a failed save whose box must be closed
    // before the window goes, or saved (or failed and shown) and closing.
    enum class Shutdown { NotAsked, Failed, Closing };

    Clock& clock_;
    RandomSource& random_;
    SoundCues cues_;
    CursorTable cursors_;
    Game game_;
    std::optional<IniFile> profile_;
    OptionsAsRead optionsRead_; // so that the save leaves alone what another copy saved
    HighScores scores_;
    HandlerGuard* guard_ = nullptr;
    std::optional<CursorModes> cursorModes_;
    int cursorScale_ = 1; // the screen pixels a cursor pixel takes in the table
    bool placed_ = false;
    Shutdown shutdown_ = Shutdown::NotAsked;
};

} // namespace varmintix
