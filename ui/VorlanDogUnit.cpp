#include "VorlanDogUnit.h"

#include "ApplicationTitle.h"
#include "Assets.h"
#include "BitBtn.h"
#include "HandlerGuard.h"
#include "Image.h"
#include "ListBox.h"
#include "OptionPersistence.h"
#include "Panel.h"
#include "ShutdownSave.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QWindow>

#include <string>

namespace varmintix {

namespace {

QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

TVorlanDogWindow::TVorlanDogWindow(WindowPorts ports, WindowSetup setup, QWidget* parent)
    : TVorlanDogForm(setup.fontFamily, parent), clock_(ports.clock), random_(ports.random),
      cues_(ports.sound), game_(ports.clock, ports.random, ports.pump, *this),
      profile_(std::move(setup.profile)) {
    guard_ = new HandlerGuard(this, ApplicationTitle(QCoreApplication::applicationFilePath()));
    const auto dogPictures = Dogs();
    cursorModes_.emplace(cursors_, *BackGround,
                         std::vector<QWidget*>(dogPictures.begin(), dogPictures.end()),
                         [this] { PlaySoundCue(cue::Empty); });
    WireEvents();
    scores_.OnChanged([this](const ScoreListChange& change) { ShowScoreChange(change); });
    guard_->Run([this] { FormCreate(); });
    Timer1->start();
}

TVorlanDogWindow::~TVorlanDogWindow() {
    Timer1->stop();
    // The children outlive this part of the window; no key may reach it from them.
    if (Edit1)
        Edit1->removeEventFilter(this);
    if (ScoreList)
        ScoreList->removeEventFilter(this);
}

void TVorlanDogWindow::BuildOverlayPanels() {
    if (!MakeOverlayPanels(game_.Options()))
        return;
    ScoreList->ReplaceLines(scores_.Lines());
    WirePanelEvents();
}

void TVorlanDogWindow::WireEvents() {
    connect(Timer1, &QTimer::timeout, this, [this] { guard_->Run([this] { Timer1Timer(); }); });
    for (TImage* dog : Dogs())
        connect(dog, &TImage::Click, this,
                [this, dog] { guard_->Run([this, dog] { Dog1Click(dog); }); });
    connect(BackGround, &TImage::Click, this,
            [this] { guard_->Run([this] { BackGroundClick(BackGround); }); });
    for (TBitBtn* button : {Scores, EndGameBtn, ShowSetUp, StartGame, Reload})
        WireCommand(button);
    connect(guard_, &HandlerGuard::BoxesClosed, this, [this] {
        if (shutdown_ != Shutdown::Failed)
            return;
        shutdown_ = Shutdown::Closing;
        // The window itself, or the frame it was put in.
        window()->close();
    });
}

void TVorlanDogWindow::WirePanelEvents() {
    for (TBitBtn* button : {SetUpDone, HighScoreDone, AddHighScore})
        WireCommand(button);
    Edit1->installEventFilter(this);
    ScoreList->installEventFilter(this);
}

void TVorlanDogWindow::WireCommand(TBitBtn* button) {
    connect(button, &TBitBtn::clicked, this,
            [this, button] { guard_->Run([this, button] { ButtonsClick(button); }); });
}

void TVorlanDogWindow::FormCreate() {
    if (profile_) {
        const IniDocument stored = profile_->Read();
        scores_.LoadScores(stored);
        optionsRead_ = LoadOptions(game_.Options(), stored);
    }
    for (std::string_view miss : cue::Misses)
        game_.AddMissSound(std::string(miss));
    for (int n = 1; n <= DogSlotCount; ++n) {
        // Each slot gets its own copy of the picture.
        const std::string name = "DOG" + std::to_string(n);
        if (auto* dog = qobject_cast<TImage*>(FindComponent(ToQString(name))))
            dog->SetPicture(assets::DogHead());
    }
    // Drawn for the screen the window opens on.
    DrawCursors(CursorScale(devicePixelRatioF()));
    game_.Reset();
    random_.Seed(clock_.TickCount());
}

void TVorlanDogWindow::FormClose() {
    if (!profile_)
        return;
    // A failed write throws, and neither the options nor the scores are written.
    SaveOptionsAndScores(*profile_, game_.Options(), optionsRead_, scores_);
}

void TVorlanDogWindow::Timer1Timer() {
    game_.Tick();
}

void TVorlanDogWindow::Dog1Click(QObject* sender) {
    if (!sender)
        return;
    if (const auto slot = DogSlotByName(sender->objectName().toStdString()))
        game_.HitDog(*slot);
}

void TVorlanDogWindow::BackGroundClick(QObject*) {
    game_.MissShot();
}

void TVorlanDogWindow::ButtonsClick(QObject* sender) {
    if (sender == EndGameBtn)
        game_.EndGame();
    else if (sender == Reload)
        game_.ReloadGun();
    else if (sender == StartGame)
        game_.BeginGame();
    // End falls through to here and matches nothing; Start never does, a game now runs.
    if (!game_.State().Running)
        PanelCommand(sender);
}

void TVorlanDogWindow::PanelCommand(QObject* sender) {
    // The panel buttons do not exist before the panels, so only these two can come first.
    if (sender == ShowSetUp || sender == Scores)
        BuildOverlayPanels();
    if (!SetUpPnl)
        return;
    if (sender == ShowSetUp) {
        MainPnl->setEnabled(false);
        SetUpPnl->show();
    } else if (sender == SetUpDone) {
        MainPnl->setEnabled(true);
        SetUpPnl->hide();
    } else if (sender == AddHighScore) {
        scores_.AddEntry(Edit1->text());
        AddPnl->hide();
    } else if (sender == HighScoreDone) {
        MainPnl->setEnabled(true);
        AddPnl->hide();
        RecordPnl->hide();
    } else if (sender == Scores) {
        MainPnl->setEnabled(false);
        RecordPnl->show();
    }
}

void TVorlanDogWindow::ShowScoreChange(const ScoreListChange& change) {
    // A list not yet made is filled whole when it is.
    if (!ScoreList)
        return;
    switch (change.kind) {
    case ScoreListChange::Kind::Inserted:
        ScoreList->InsertLines(change.first, scores_.Lines().mid(change.first, change.count));
        break;
    case ScoreListChange::Kind::Removed:
        ScoreList->DeleteLines(change.first, change.count);
        break;
    case ScoreListChange::Kind::Reset:
        ScoreList->ReplaceLines(scores_.Lines());
        break;
    }
}

bool TVorlanDogWindow::PressDefaultButton() {
    for (TBitBtn* button : DefaultButtons()) {
        if (button && button->isVisibleTo(this) && button->isEnabled()) {
            button->click();
            return true;
        }
    }
    return false;
}

bool TVorlanDogWindow::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == Edit1 || watched == ScoreList) && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // A held Enter presses once, as on a focused button.
            if (key->isAutoRepeat() || PressDefaultButton())
                return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TVorlanDogWindow::SetCursorMode(std::string_view mode) {
    cursorModes_->SetCursorMode(mode);
}

void TVorlanDogWindow::ShowCounters(const Counters& counters) {
    AlivePnl->SetCaption(QString::number(counters.Alive));
    DeadPnl->SetCaption(QString::number(counters.Dead));
    ScorePnl->SetCaption(QString::number(counters.Score));
    TimePnl->SetCaption(QString::number(counters.Time));
    ShotsPnl->SetCaption(QString::number(counters.Shots));
    EscapePnl->SetCaption(QString::number(counters.Escape));
    MissPnl->SetCaption(QString::number(counters.Miss));
}

void TVorlanDogWindow::SetStatusText(std::string_view text) {
    SleepPnl->SetCaption(ToQString(text));
}

void TVorlanDogWindow::SetDogShown(int slot, bool shown) {
    if (slot < 1 || slot > DogSlotCount)
        return;
    // The idle tick hides all ten every 20 ms; hiding a hidden widget still costs Qt work.
    TImage* dog = Dogs()[static_cast<size_t>(slot - 1)];
    if (dog->isHidden() == shown)
        dog->setVisible(shown);
}

void TVorlanDogWindow::SetCursorMode(CursorMode mode) {
    SetCursorMode(CursorModeName(mode));
}

void TVorlanDogWindow::PlaySoundCue(std::string_view name) {
    cues_.PlaySoundCue(name);
}

void TVorlanDogWindow::GameEnded() {
    emit GameOver();
    // The high-score test; a score field that is no integer throws, and the handler that
    // ended the game stops here.
    if (scores_.Qualifies(game_.GetCounters().Score)) {
        BuildOverlayPanels();
        MainPnl->setEnabled(false);
        RecordPnl->show();
        AddPnl->show();
    }
}

void TVorlanDogWindow::closeEvent(QCloseEvent* event) {
    switch (shutdown_) {
    case Shutdown::NotAsked:
        if (!guard_->Run([this] { FormClose(); })) {
            // The box shows the failure from the event loop; the window goes once it has been
            // closed, without a second attempt: the player can always quit, and the profile
            // on disk is still the whole previous one.
            shutdown_ = Shutdown::Failed;
            event->ignore();
            return;
        }
        break;
    case Shutdown::Failed:
        event->ignore();
        return;
    case Shutdown::Closing:
        break;
    }
    shutdown_ = Shutdown::Closing;
    // A game still running is abandoned here: no later tick may end it.
    Timer1->stop();
    event->accept();
}

void TVorlanDogWindow::DrawCursors(int scale) {
    cursorScale_ = scale;
    cursors_.Register(ReloadCursorEntry, GameCursor(assets::ReloadCursorName, scale));
    cursors_.Register(SightCursorEntry, GameCursor(assets::SightCursorName, scale));
}

void TVorlanDogWindow::RescaleCursors() {
    const int scale = CursorScale(devicePixelRatioF());
    if (scale == cursorScale_)
        return;
    DrawCursors(scale);
    cursorModes_->Refresh();
}

void TVorlanDogWindow::showEvent(QShowEvent* event) {
    if (!placed_ && !event->spontaneous()) {
        placed_ = true;
        // A screen of another density needs the cursors drawn at its scale.
        if (QWindow* shown = window()->windowHandle())
            connect(shown, &QWindow::screenChanged, this,
                    [this] { guard_->Run([this] { RescaleCursors(); }); });
        // Inside a frame of the game's own, the frame is the window that is placed.
        if (const QScreen* where = screen(); where && isWindow()) {
            QRect frame = frameGeometry();
            frame.moveCenter(where->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    QWidget::showEvent(event);
}

} // namespace varmintix
