#pragma once

#include "GameTypes.h"
#include "OptionField.h"

#include <QFont>
#include <QString>
#include <QStringView>
#include <QTimer>
#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QPixmap;

namespace varmintix {

class TBitBtn;
class TImage;
class TListBox;
class TPanel;
class TSpinEdit;

// The font every text of the window is drawn in: the embedded family, bold, 13 px high, with
// one hinting whatever the machine's configuration says.
QFont WindowFont(const QString& family);

// The window's description made into widgets: every component named, placed, coloured and
// captioned as the layout table and the look of the game say, in creation order, and the tab
// order. It knows no rules: the window built on it wires the events and fills in what they
// show. The two overlay panels are made by MakeOverlayPanels; until then their members are null.
class TVorlanDogForm : public QWidget {
    Q_OBJECT

public:
    explicit TVorlanDogForm(const QString& fontFamily, QWidget* parent = nullptr);

    // A component by name, without regard to case; nullptr when none has that name.
    QObject* FindComponent(QStringView name) const;

    std::array<TImage*, DogSlotCount> Dogs() const;
    // The six option fields in option order (ids "1" to "6"); null before the panels exist.
    std::array<TSpinEdit*, GameOptions::OptionCount> OptionSpins() const;
    // The default buttons in window order: Enter in the name field or the list presses the
    // first of them that is shown and enabled. Null before the panels exist.
    std::array<TBitBtn*, 3> DefaultButtons() const;

    // The components, named as in the window's description. Those of the two overlay panels
    // (SetUpPnl to AddHighScore) stay null until the panels have been made.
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

protected:
    // Makes the options panel, its fields bound to `options`, and the scores panel, hidden,
    // over the playfield. False when they were already made.
    bool MakeOverlayPanels(GameOptions& options);

private:
    void MakePlayfield();
    void MakeControlStrip();
    void MakeOptionsPanel(GameOptions& options, const QPixmap& check);
    void MakeScoresPanel(const QPixmap& check);
    void SetStripTabOrder();
    void SetTabOrder();
};

} // namespace varmintix
