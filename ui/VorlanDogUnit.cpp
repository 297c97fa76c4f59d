#include "VorlanDogUnit.h"

#include "ApplicationTitle.h"
#include "Assets.h"
#include "BitBtn.h"
#include "HandlerGuard.h"
#include "Image.h"
#include "Panel.h"
#include "WindowDescription.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFont>
#include <QLabel>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

#include <string>

namespace varmintix {

namespace {

const QColor Silver{0xC0, 0xC0, 0xC0};
const QColor TextRed{0xFF, 0x00, 0x00};

constexpr int TimerIntervalMs = 20;

QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Creates one component of the description: named, parented and placed by the table.
template <class Component> Component* Make(std::string_view name, QWidget* parent) {
    auto* component = new Component(parent);
    component->setObjectName(ToQString(name));
    const ComponentPlace& place = PlaceOf(name);
    QPoint origin;
    if (const auto* panel = qobject_cast<const TPanel*>(parent))
        origin = panel->ClientOrigin();
    component->setGeometry(origin.x() + place.left, origin.y() + place.top, place.width,
                           place.height);
    return component;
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
      cues_(setup.ports.sound ? *setup.ports.sound
                              : *(soundCard_ = std::make_unique<AudioSinkOutput>())),
      game_(clock_, random_, pump_, *this), profilePath_(std::move(setup.profilePath)),
      fontFamily_(std::move(setup.fontFamily)) {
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
    guard_->Run([this] { FormCreate(); });
    Timer1->start();
}

TVorlanDogWindow::~TVorlanDogWindow() {
    Timer1->stop();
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

    for (TPanel* panel : {Panel1, SleepPnl, StatsPnl})
        panel->setFocusPolicy(Qt::NoFocus);
    QWidget::setTabOrder(Scores, EndGameBtn);
    QWidget::setTabOrder(EndGameBtn, ShowSetUp);
    QWidget::setTabOrder(ShowSetUp, StartGame);
    QWidget::setTabOrder(StartGame, Reload);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setTimerType(Qt::PreciseTimer);
    Timer1->setInterval(TimerIntervalMs);

    const auto dogPictures = Dogs();
    cursorModes_.emplace(cursors_, *BackGround,
                         std::vector<QWidget*>(dogPictures.begin(), dogPictures.end()),
                         [this] { PlaySoundCue(cue::Empty); });
}

void TVorlanDogWindow::WireEvents() {
    connect(Timer1, &QTimer::timeout, this, [this] { guard_->Run([this] { Timer1Timer(); }); });
    for (TImage* dog : Dogs())
        connect(dog, &TImage::Click, this,
                [this, dog] { guard_->Run([this, dog] { Dog1Click(dog); }); });
    connect(BackGround, &TImage::Click, this,
            [this] { guard_->Run([this] { BackGroundClick(BackGround); }); });
    for (TBitBtn* button : {Scores, EndGameBtn, ShowSetUp, StartGame, Reload})
        connect(button, &TBitBtn::clicked, this,
                [this, button] { guard_->Run([this, button] { ButtonsClick(button); }); });
}

std::array<TImage*, DogSlotCount> TVorlanDogWindow::Dogs() const {
    return {Dog1, Dog2, Dog3, Dog4, Dog5, Dog6, Dog7, Dog8, Dog9, Dog10};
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
    // The shutdown saves land here.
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

void TVorlanDogWindow::PanelCommand(QObject*) {
    // The options and scores panels hook their commands in here.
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
    // The high-score test runs here.
    emit GameOver();
}

void TVorlanDogWindow::closeEvent(QCloseEvent* event) {
    // A failed shutdown keeps the window open, so nothing of the run is lost unseen.
    if (guard_->Run([this] { FormClose(); }))
        event->accept();
    else
        event->ignore();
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
