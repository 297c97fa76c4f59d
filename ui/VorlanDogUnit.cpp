#include "VorlanDogUnit.h"

#include "ApplicationTitle.h"
#include "Assets.h"
#include "BitBtn.h"
#include "HandlerGuard.h"
#include "Image.h"
#include "ListBox.h"
#include "OptionPersistence.h"
#include "Panel.h"
#include "SpinEdit.h"
#include "WindowDescription.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

#include <string>

namespace varmintix {

namespace {

const QColor Silver{0xC0, 0xC0, 0xC0};
const QColor TextRed{0xFF, 0x00, 0x00};

constexpr int TimerIntervalMs = 20;

// The overlay panels' labels and list are set this much narrower than the window's font, so
// that their texts fit the places the panels give them.
constexpr int PanelTextStretch = 87;

QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Names and places one component of the description by the table.
template <class Component> Component* Place(Component* component, std::string_view name) {
    component->setObjectName(ToQString(name));
    const ComponentPlace& place = PlaceOf(name);
    QPoint origin;
    if (const auto* panel = qobject_cast<const TPanel*>(component->parentWidget()))
        origin = panel->ClientOrigin();
    component->setGeometry(origin.x() + place.left, origin.y() + place.top, place.width,
                           place.height);
    return component;
}

template <class Component> Component* Make(std::string_view name, QWidget* parent) {
    return Place(new Component(parent), name);
}

TPanel* MakeOverlayPanel(std::string_view name, QWidget* parent) {
    auto* panel = Make<TPanel>(name, parent);
    panel->SetBevels(TPanel::Bevel::Raised, TPanel::Bevel::Lowered, 2);
    panel->SetSingleBorder(true);
    panel->SetColour(Qt::black);
    panel->SetTextColour(TextRed);
    panel->hide();
    return panel;
}

// Red panel text in the given font; a label the table sizes to its text is sized after it.
QLabel* MakePanelLabel(std::string_view name, const QString& caption, const QFont& font,
                       QWidget* parent) {
    auto* label = Make<QLabel>(name, parent);
    label->setFont(font);
    label->setText(caption);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, TextRed);
    label->setPalette(colours);
    if (PlaceOf(name).width == SizedToText)
        label->adjustSize();
    return label;
}

TPanel* MakeCounterCell(std::string_view name, QWidget* parent) {
    auto* cell = Make<TPanel>(name, parent);
    cell->SetBevels(TPanel::Bevel::Lowered, TPanel::Bevel::Lowered);
    cell->SetColour(Qt::black);
    cell->SetTextColour(TextRed);
    cell->SetCaption(QStringLiteral("0"));
    return cell;
}

QLabel* MakeCaptionLabel(std::string_view name, const QString& caption, QWidget* parent) {
    auto* label = Make<QLabel>(name, parent);
    label->setText(caption);
    label->setAlignment(Qt::AlignCenter);
    label->setFixedSize(label->size());
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, TextRed);
    label->setPalette(colours);
    return label;
}

TBitBtn* MakeButton(std::string_view name, const QString& caption, QWidget* parent) {
    auto* button = Make<TBitBtn>(name, parent);
    button->setText(caption);
    return button;
}

// "OK" and "Add": default buttons with the check mark, greyed when disabled.
TBitBtn* MakeCheckButton(std::string_view name, const QString& caption, const QPixmap& check,
                         QWidget* parent) {
    auto* button = MakeButton(name, caption, parent);
    button->SetGlyph(check, 2);
    button->setDefault(true);
    return button;
}

QFont WindowFont(const QString& family) {
    QFont font(family.isEmpty() ? QStringLiteral("DejaVu Sans") : family);
    font.setBold(true);
    font.setPixelSize(13);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

} // namespace

TVorlanDogWindow::TVorlanDogWindow(WindowSetup setup, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      clock_(setup.ports.clock ? *setup.ports.clock : steadyClock_),
      random_(setup.ports.random ? *setup.ports.random : uniformRandom_),
      pump_(setup.ports.pump ? *setup.ports.pump : qtPump_.emplace(clock_)),
      cues_(setup.ports.sound ? *setup.ports.sound : soundServer_.emplace()),
      game_(clock_, random_, pump_, *this), profilePath_(std::move(setup.profilePath)),
      fontFamily_(std::move(setup.fontFamily)) {
    if (!profilePath_.isEmpty())
        profile_.emplace([path = profilePath_] { return path; });
    setObjectName(QStringLiteral("VorlanDogWindow"));
    setWindowTitle(QStringLiteral("Varmintix"));
    setFixedSize(ClientWidth, ClientHeight);
    setFont(WindowFont(fontFamily_));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Silver);
    setPalette(colours);
    setAutoFillBackground(true);

    guard_ = new HandlerGuard(this, ApplicationTitle(QCoreApplication::applicationFilePath()));
    BuildComponents();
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

void TVorlanDogWindow::BuildComponents() {
    // Creation order is stacking order: the dogs lie above the landscape.
    MainPnl = Make<TPanel>("MainPnl", this);
    MainPnl->SetBevels(TPanel::Bevel::Lowered, TPanel::Bevel::Lowered);
    MainPnl->SetColour(Qt::black);

    BackGround = Make<TImage>("BackGround", MainPnl);
    BackGround->SetPicture(assets::Landscape());

    const std::array<TImage**, DogSlotCount> dogs{&Dog1, &Dog2, &Dog3, &Dog4, &Dog5,
                                                  &Dog6, &Dog7, &Dog8, &Dog9, &Dog10};
    for (int n = 1; n <= DogSlotCount; ++n) {
        TImage* dog = Make<TImage>("Dog" + std::to_string(n), MainPnl);
        dog->SetAutoSize(true);
        dog->hide();
        *dogs[static_cast<size_t>(n - 1)] = dog;
    }

    Panel1 = Make<TPanel>("Panel1", this);
    Panel1->SetBevels(TPanel::Bevel::Raised, TPanel::Bevel::None);
    Panel1->SetColour(Qt::black);
    Panel1->SetTextColour(TextRed);
    Panel1->SetCaption(QStringLiteral(" "));

    Scores = MakeButton("Scores", QStringLiteral("Scores"), Panel1);
    EndGameBtn = MakeButton("EndGameBtn", QStringLiteral("End"), Panel1);
    ShowSetUp = MakeButton("ShowSetUp", QStringLiteral("Options"), Panel1);
    StartGame = MakeButton("StartGame", QString(), Panel1);
    StartGame->SetGlyph(assets::StartPicture());
    Reload = MakeButton("Reload", QString(), Panel1);
    Reload->SetGlyph(assets::ReloadPicture());

    SleepPnl = Make<TPanel>("SleepPnl", Panel1);
    SleepPnl->SetBevels(TPanel::Bevel::Lowered, TPanel::Bevel::Lowered);
    SleepPnl->SetSingleBorder(true);
    SleepPnl->SetColour(Qt::black);
    SleepPnl->SetTextColour(TextRed);
    SleepPnl->SetCaption(ToQString(StatusSleeping));

    StatsPnl = Make<TPanel>("StatsPnl", Panel1);
    StatsPnl->SetBevels(TPanel::Bevel::Raised, TPanel::Bevel::Lowered, 2);
    StatsPnl->SetSingleBorder(true);
    StatsPnl->SetColour(Qt::black);
    StatsPnl->SetTextColour(TextRed);

    AliveLbl = MakeCaptionLabel("AliveLbl", QStringLiteral("Alive"), StatsPnl);
    AlivePnl = MakeCounterCell("AlivePnl", StatsPnl);
    DeadLbl = MakeCaptionLabel("DeadLbl", QStringLiteral("Dead"), StatsPnl);
    DeadPnl = MakeCounterCell("DeadPnl", StatsPnl);
    Label7 = MakeCaptionLabel("Label7", QStringLiteral("Escape"), StatsPnl);
    EscapePnl = MakeCounterCell("EscapePnl", StatsPnl);
    MissLbl = MakeCaptionLabel("MissLbl", QStringLiteral("Miss"), StatsPnl);
    MissPnl = MakeCounterCell("MissPnl", StatsPnl);
    ShotsLbl = MakeCaptionLabel("ShotsLbl", QStringLiteral("Shots"), StatsPnl);
    ShotsPnl = MakeCounterCell("ShotsPnl", StatsPnl);
    TimeLbl = MakeCaptionLabel("TimeLbl", QStringLiteral("Time"), StatsPnl);
    TimePnl = MakeCounterCell("TimePnl", StatsPnl);
    ScoreLbl = MakeCaptionLabel("ScoreLbl", QStringLiteral("Score"), StatsPnl);
    ScorePnl = MakeCounterCell("ScorePnl", StatsPnl);

    // The overlay panels wait for their first use: a player may never open them, and their
    // widgets and condensed font cost start-up time and memory.
    SetStripTabOrder();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setTimerType(Qt::PreciseTimer);
    Timer1->setInterval(TimerIntervalMs);

    const auto dogPictures = Dogs();
    cursorModes_.emplace(cursors_, *BackGround,
                         std::vector<QWidget*>(dogPictures.begin(), dogPictures.end()),
                         [this] { PlaySoundCue(cue::Empty); });
}

void TVorlanDogWindow::BuildOverlayPanels() {
    if (SetUpPnl)
        return;
    // The one part that can fail, read before any widget exists, so a failure leaves no panel
    // half made.
    const QPixmap check = assets::CheckMarkPicture();
    // Made after the playfield and the strip, so they lie over both; the scores panel over the
    // options panel.
    BuildOptionsPanel(check);
    BuildScoresPanel(check);
    ScoreList->ReplaceLines(scores_.Lines());
    SetTabOrder();
    WirePanelEvents();
}

void TVorlanDogWindow::BuildOptionsPanel(const QPixmap& check) {
    SetUpPnl = MakeOverlayPanel("SetUpPnl", this);
    QFont text = font();
    text.setStretch(PanelTextStretch);

    GameOptions& options = game_.Options();
    const auto makeSpin = [&](std::string_view name, GameOptions::Index option) {
        return Place(new TSpinEdit(options.Field(option), SetUpPnl), name);
    };
    MaxDogScoreSpin = makeSpin("MaxDogScoreSpin", GameOptions::MaxDogScoreOption);
    Label3 =
        MakePanelLabel("Label3", QStringLiteral("Maximum Possible Score Per Dog"), text, SetUpPnl);
    NumDogsSpin = makeSpin("NumDogsSpin", GameOptions::NumDogsOption);
    Label1 = MakePanelLabel("Label1", QStringLiteral("Number of Dogs in Colony"), text, SetUpPnl);
    NumShotsSpin = makeSpin("NumShotsSpin", GameOptions::NumShotsOption);
    Label2 = MakePanelLabel("Label2", QStringLiteral("Number of Shots in Gun"), text, SetUpPnl);
    EscapeSpin = makeSpin("EscapeSpin", GameOptions::EscapeOption);
    Label5 = MakePanelLabel("Label5", QStringLiteral("Escaped Dog Penalty"), text, SetUpPnl);
    MissedSpin = makeSpin("MissedSpin", GameOptions::MissedOption);
    Label6 = MakePanelLabel("Label6", QStringLiteral("Missed Shot Penalty"), text, SetUpPnl);
    GameSpeedSpin = makeSpin("GameSpeedSpin", GameOptions::GameSpeedOption);
    Label4 = MakePanelLabel("Label4", QStringLiteral("Game Speed"), text, SetUpPnl);
    SetUpDone = MakeCheckButton("SetUpDone", QStringLiteral("OK"), check, SetUpPnl);
}

void TVorlanDogWindow::BuildScoresPanel(const QPixmap& check) {
    RecordPnl = MakeOverlayPanel("RecordPnl", this);
    QFont text = font();
    text.setStretch(PanelTextStretch);

    Label8 = MakePanelLabel("Label8", QStringLiteral("All Time High Scores"), text, RecordPnl);
    ScoreList = Make<TListBox>("ScoreList", RecordPnl);
    ScoreList->setFont(text);
    QPalette listColours = ScoreList->palette();
    listColours.setColor(QPalette::Base, Qt::black);
    listColours.setColor(QPalette::Text, TextRed);
    ScoreList->setPalette(listColours);

    Label13 = MakePanelLabel(
        "Label13",
        QStringLiteral("Your Score For Each Dog is Based on How Long the Dog was Visible When "
                       "You Shot Him."),
        text, RecordPnl);
    Label13->setAlignment(Qt::AlignCenter);
    Label13->setWordWrap(true);
    Label13->setFixedSize(Label13->size());
    QPalette background = Label13->palette();
    background.setColor(QPalette::Window, Qt::black);
    Label13->setPalette(background);
    Label13->setAutoFillBackground(true);

    HighScoreDone = MakeCheckButton("HighScoreDone", QStringLiteral("OK"), check, RecordPnl);

    AddPnl = Make<TPanel>("AddPnl", RecordPnl);
    AddPnl->SetBevels(TPanel::Bevel::Raised, TPanel::Bevel::None);
    AddPnl->SetColour(Silver);
    AddPnl->hide();
    Edit1 = Make<QLineEdit>("Edit1", AddPnl);
    Edit1->setText(QStringLiteral("Quib"));
    AddHighScore = MakeCheckButton("AddHighScore", QStringLiteral("Add"), check, AddPnl);
}

void TVorlanDogWindow::SetStripTabOrder() {
    for (QWidget* passive : std::initializer_list<QWidget*>{Panel1, SleepPnl, StatsPnl})
        passive->setFocusPolicy(Qt::NoFocus);
    const std::array<QWidget*, 5> chain{Scores, EndGameBtn, ShowSetUp, StartGame, Reload};
    for (size_t i = 0; i + 1 < chain.size(); ++i)
        QWidget::setTabOrder(chain[i], chain[i + 1]);
}

void TVorlanDogWindow::SetTabOrder() {
    for (QWidget* passive :
         std::initializer_list<QWidget*>{SetUpPnl, RecordPnl, AddPnl, Label8, Label13})
        passive->setFocusPolicy(Qt::NoFocus);
    // The strip, then the options panel, then the scores panel with its name box.
    const std::array<QWidget*, 16> chain{Scores,        EndGameBtn,      ShowSetUp,  StartGame,
                                         Reload,        MaxDogScoreSpin, SetUpDone,  NumDogsSpin,
                                         NumShotsSpin,  EscapeSpin,      MissedSpin, GameSpeedSpin,
                                         HighScoreDone, ScoreList,       Edit1,      AddHighScore};
    for (size_t i = 0; i + 1 < chain.size(); ++i)
        QWidget::setTabOrder(chain[i], chain[i + 1]);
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
        close();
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

std::array<TImage*, DogSlotCount> TVorlanDogWindow::Dogs() const {
    return {Dog1, Dog2, Dog3, Dog4, Dog5, Dog6, Dog7, Dog8, Dog9, Dog10};
}

std::array<TSpinEdit*, GameOptions::OptionCount> TVorlanDogWindow::OptionSpins() const {
    return {MaxDogScoreSpin, NumDogsSpin, NumShotsSpin, EscapeSpin, MissedSpin, GameSpeedSpin};
}

std::array<TBitBtn*, 3> TVorlanDogWindow::DefaultButtons() const {
    return {SetUpDone, HighScoreDone, AddHighScore};
}

QObject* TVorlanDogWindow::FindComponent(QStringView name) const {
    const auto children = findChildren<QObject*>();
    for (QObject* child : children) {
        if (child->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return child;
    }
    return nullptr;
}

void TVorlanDogWindow::FormCreate() {
    if (profile_) {
        scores_.LoadScores(*profile_);
        LoadOptions(game_.Options(), *profile_);
    }
    for (int n = 1; n <= DogSlotCount; ++n) {
        const std::string number = std::to_string(n);
        if (n < 5)
            game_.AddMissSound("DOG" + number);
        // Each slot gets its own copy of the picture.
        if (auto* dog = qobject_cast<TImage*>(FindComponent(ToQString("DOG" + number))))
            dog->SetPicture(assets::DogHead());
    }
    cursors_.Register(ReloadCursorEntry, assets::Cursor("RELOAD"));
    cursors_.Register(SightCursorEntry, assets::Cursor("SIGHT"));
    game_.Reset();
    random_.Seed(clock_.TickCount());
}

void TVorlanDogWindow::FormClose() {
    if (!profile_)
        return;
    // A failed write throws: the scores are then not written either.
    SaveOptions(game_.Options(), *profile_);
    scores_.SaveScores(*profile_);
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

void TVorlanDogWindow::showEvent(QShowEvent* event) {
    if (!placed_ && !event->spontaneous()) {
        placed_ = true;
        if (const QScreen* where = screen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(where->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    QWidget::showEvent(event);
}

} // namespace varmintix
