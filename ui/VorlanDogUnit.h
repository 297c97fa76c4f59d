#pragma once

#include "CursorModes.h"
#include "Game.h"
#include "GamePorts.h"
#include "HighScores.h"
#include "IniFile.h"
#include "PulseAudioOutput.h"
#include "QtEventPump.h"
#include "SoundCues.h"
#include "SystemPorts.h"

#include <QString>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPixmap;
class QTimer;

namespace varmintix {

class HandlerGuard;
class TBitBtn;
class TImage;
class TListBox;
class TPanel;
class TSpinEdit;

// What the window reads time and random numbers from, waits with and plays sounds on. A port
// left empty is the window's own: the machine's steady clock, a Mersenne Twister, the nested
// Qt event loop on that clock, the sound server. Given ports must outlive the window.
struct WindowPorts {
    Clock* clock = nullptr;
    RandomSource* random = nullptr;
    EventPump* pump = nullptr;
    CueOutput* sound = nullptr;
};

struct WindowSetup {
    QString fontFamily; // the embedded window font, registered before the window is made
    // The INI file the start-up and shutdown sequences read and write; the program passes
    // ProfileFile(QCoreApplication::applicationFilePath()). Empty: no profile at all, nothing
    // is read or written (a window rendered only to be looked at).
    QString profilePath;
    WindowPorts ports;
};

// The game's one window: the playfield over the control strip. It builds the components of
// its description (the two overlay panels when first needed), then runs FormCreate; from then on
// Timer1 ticks every 20 ms for its whole life. The rules decide everything; the window routes input
// to them and shows what they say. It lives for the whole program and must not be deleted from
// inside one of its handlers. Closing it saves the options, then the scores; a save that fails is
// shown in the failure box, nothing more is written, and the window closes once the box has been
// closed.
class TVorlanDogWindow : public QWidget, private GameView {
    Q_OBJECT

public:
    explicit TVorlanDogWindow(WindowSetup setup = {}, QWidget* parent = nullptr);
    ~TVorlanDogWindow() override;

    TVorlanDogWindow(const TVorlanDogWindow&) = delete;
    TVorlanDogWindow& operator=(const TVorlanDogWindow&) = delete;

    const Game& Model() const { return game_; }
    GameOptions& Options() { return game_.Options(); }
    const QString& ProfilePath() const { return profilePath_; }
    const HighScores& ScoreTable() const { return scores_; }
    const CursorTable& ScreenCursors() const { return cursors_; }
    HandlerGuard& Guard() const { return *guard_; }

    // A component by name, without regard to case; nullptr when none has that name.
    QObject* FindComponent(QStringView name) const;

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

    // The components, named as in the window's description. Those of the two overlay panels
    // (SetUpPnl to AddHighScore) stay null until BuildOverlayPanels has run.
    TPanel* MainPnl = nullptr;
    TImage* BackGround = nullptr;
    TImage* Dog1 = nullptr;
    TImage* Dog2 = nullptr;
    TImage* Dog3 = nullptr;
    TImage* Dog4 = nullptr;
    TImage* Dog5 = nullptr;
    TImage* Dog6 = nullptr;
    TImage* Dog7 = nullptr;
    TImage* Dog8 = nullptr;
    TImage* Dog9 = nullptr;
    TImage* Dog10 = nullptr;
    TPanel* Panel1 = nullptr;
    TBitBtn* Scores = nullptr;
    TBitBtn* EndGameBtn = nullptr;
    TBitBtn* ShowSetUp = nullptr;
    TBitBtn* StartGame = nullptr;
    TBitBtn* Reload = nullptr;
    TPanel* SleepPnl = nullptr;
    TPanel* StatsPnl = nullptr;
    QLabel* AliveLbl = nullptr;
    TPanel* AlivePnl = nullptr;
    QLabel* DeadLbl = nullptr;
    TPanel* DeadPnl = nullptr;
    QLabel* Label7 = nullptr;
    TPanel* EscapePnl = nullptr;
    QLabel* MissLbl = nullptr;
    TPanel* MissPnl = nullptr;
    QLabel* ShotsLbl = nullptr;
    TPanel* ShotsPnl = nullptr;
    QLabel* TimeLbl = nullptr;
    TPanel* TimePnl = nullptr;
    QLabel* ScoreLbl = nullptr;
    TPanel* ScorePnl = nullptr;
    TPanel* SetUpPnl = nullptr;
    TSpinEdit* MaxDogScoreSpin = nullptr;
    QLabel* Label3 = nullptr;
    TSpinEdit* NumDogsSpin = nullptr;
    QLabel* Label1 = nullptr;
    TSpinEdit* NumShotsSpin = nullptr;
    QLabel* Label2 = nullptr;
    TSpinEdit* EscapeSpin = nullptr;
    QLabel* Label5 = nullptr;
    TSpinEdit* MissedSpin = nullptr;
    QLabel* Label6 = nullptr;
    TSpinEdit* GameSpeedSpin = nullptr;
    QLabel* Label4 = nullptr;
    TBitBtn* SetUpDone = nullptr;
    TPanel* RecordPnl = nullptr;
    QLabel* Label8 = nullptr;
    TListBox* ScoreList = nullptr;
    QLabel* Label13 = nullptr;
    TBitBtn* HighScoreDone = nullptr;
    TPanel* AddPnl = nullptr;
    QLineEdit* Edit1 = nullptr;
    TBitBtn* AddHighScore = nullptr;
    QTimer* Timer1 = nullptr;

    std::array<TImage*, DogSlotCount> Dogs() const;
    // The six option fields in option order (ids "1" to "6"); null before the panels exist.
    std::array<TSpinEdit*, GameOptions::OptionCount> OptionSpins() const;
    // The default buttons in window order: Enter in the name field or the list presses the
    // first of them that is shown and enabled. Null before the panels exist.
    std::array<TBitBtn*, 3> DefaultButtons() const;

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

    void BuildComponents();
    void BuildOptionsPanel(const QPixmap& check);
    void BuildScoresPanel(const QPixmap& check);
    void SetStripTabOrder();
    void SetTabOrder();
    void WireEvents();
    void WirePanelEvents();
    void WireCommand(TBitBtn* button);
    // The commands that only act between games: the overlay panels.
    void PanelCommand(QObject* sender);
    void ShowScoreChange(const ScoreListChange& change);
    bool PressDefaultButton();

    // Where the close request stands: not yet asked, a failed save whose box must be closed
    // before the window goes, or saved (or failed and shown) and closing.
    enum class Shutdown { NotAsked, Failed, Closing };

    SteadyClock steadyClock_;
    UniformRandom uniformRandom_;
    Clock& clock_;
    RandomSource& random_;
    std::optional<QtEventPump> qtPump_;
    EventPump& pump_;
    std::optional<PulseAudioOutput> soundServer_;
    SoundCues cues_;
    CursorTable cursors_;
    Game game_;
    QString profilePath_;
    std::optional<IniFile> profile_;
    HighScores scores_;
    QString fontFamily_;
    HandlerGuard* guard_ = nullptr;
    std::optional<CursorModes> cursorModes_;
    bool placed_ = false;
    Shutdown shutdown_ = Shutdown::NotAsked;
};

} // namespace varmintix
