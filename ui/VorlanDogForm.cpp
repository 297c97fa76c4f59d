/*
 * Builds the game window's widgets from a layout table and leaves the rules and event wiring to
 * the derived TVorlanDogWindow. The constructor sets font and palette first, then makes the
 * playfield, the control strip and a timer it does not start. The options and scores panels follow
 * when MakeOverlayPanels is first called. The factories all go through Place, which looks a
 * component up by name and offsets it by its parent panel's client origin, so a name is both a
 * table key and what FindComponent searches for. Qt parents own the widgets; the public members
 * only point to them.
 */
#include "VorlanDogForm.h"

#include "Assets.h"
#include "BitBtn.h"
#include "GameStyle.h"
#include "Image.h"
#include "ListBox.h"
#include "Panel.h"
#include "SpinEdit.h"
#include "WindowDescription.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <initializer_list>
#include <string>

namespace varmintix {

namespace {

const QColor TextRed{0xFF, 0x00, 0x00};

// One tick every 20 ms makes 50 a second while Timer1 runs.
constexpr int TimerIntervalMs = 20;

// The overlay panels' labels and list are set this much narrower than the window's font, so
// that their texts fit the places the panels give them.
constexpr int PanelTextStretch = 87;
// And the counters' captions this much: "Escape" would fill its 50 pixels to the edges and run
// into its neighbours.
constexpr int CaptionTextStretch = 94;

// Takes the view by its length, so the text needs no closing null character.
QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Names and places one component of the description by the table.
template <class Component> Component* Place(Component* component, std::string_view name) {
    component->setObjectName(ToQString(name));
    const ComponentPlace& place = PlaceOf(name);
    QPoint origin;
    // The table counts left and top from the panel's client origin, while Qt counts from the
    // parent's corner. With a client origin of (3, 3), a left of 5 becomes x = 8. Directly under
    // the window the cast gives null and the origin stays (0, 0).
    if (const auto* panel = qobject_cast<const TPanel*>(component->parentWidget()))
        origin = panel->ClientOrigin();
    // The origin is used as it is at this moment and nothing here moves the component later, so
    // whatever a panel's origin depends on must be set before its children are made.
    component->setGeometry(origin.x() + place.left, origin.y() + place.top, place.width,
                           place.height);
    return component;
}

// The parent goes in at construction, because Place reads it for the origin and Qt deletes the
// widget along with it.
template <class Component> Component* Make(std::string_view name, QWidget* parent) {
    return Place(new Component(parent), name);
}

TPanel* MakeOverlayPanel(std::string_view name, QWidget* parent) {
    auto* panel = Make<TPanel>(name, parent);
    panel->SetBevels(TPanel::Bevel::Raised, TPanel::Bevel::Lowered, 2);
    panel->SetSingleBorder(true);
    panel->SetColour(Qt::black);
    panel->SetTextColour(TextRed);
    // An explicit hide() keeps the panel out of sight even when its parent window is shown
    // afterwards.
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
    // adjustSize() measures the text, so font and caption must be set by now. The position from
    // Place is kept.
    if (PlaceOf(name).width == SizedToText)
        label->adjustSize();
    return label;
}

TPanel* MakeCounterCell(std::string_view name, QWidget* parent) {
    auto* cell = Make<TPanel>(name, parent);
    cell->SetBevels(TPanel::Bevel::Lowered, TPanel::Bevel::Lowered);
    cell->SetColour(Qt::black);
    cell->SetTextColour(TextRed);
    // Stands until ShowCounters writes the first count.
    cell->SetCaption(QStringLiteral("0"));
    return cell;
}

QLabel* MakeCaptionLabel(std::string_view name, const QString& caption, QWidget* parent) {
    auto* label = Make<QLabel>(name, parent);
    // Starts from the font inherited from the window and changes only the width of the letters.
    QFont text = label->font();
    text.setStretch(CaptionTextStretch);
    label->setFont(text);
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

// Links each widget to the next, from first to last, since setTabOrder() puts its second widget
// right after its first. Five widgets take four calls. The chain must not be empty, because the
// loop ends at its last element.
void ChainTabOrder(std::initializer_list<QWidget*> chain) {
    const QWidget* const* last = chain.end() - 1;
    for (const auto* at = chain.begin(); at != last; ++at)
        QWidget::setTabOrder(*at, *(at + 1));
}

} // namespace

QFont WindowFont(const QString& family) {
    QFont font(family);
    font.setBold(true);
    // Pixels rather than points: a point size would follow the screen's logical DPI, while the
    // table's places would not grow with it.
    font.setPixelSize(13);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// CustomizeWindowHint switches off the default title bar hints, so only the title, system menu and
// close button listed here are asked for, with no minimise or maximise button.
TVorlanDogForm::TVorlanDogForm(const QString& fontFamily, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("VorlanDogWindow"));
    setWindowTitle(QStringLiteral("Varmintix"));
    setFixedSize(ClientWidth, ClientHeight);
    // Set before any child exists, as MakeCaptionLabel copies the font its label has inherited.
    setFont(WindowFont(fontFamily));
    // Every colour set here, so that no theme of the desktop shows through.
    setPalette(GamePalette());
    // A top-level window fills its background anyway; this also covers a window that has been put
    // inside a frame as a child.
    setAutoFillBackground(true);

    // Creation order is stacking order: the dogs lie above the landscape.
    MakePlayfield();
    MakeControlStrip();
    // The overlay panels wait for their first use: a player may never open them, and their
    // widgets and condensed font cost start-up time and memory.
    SetStripTabOrder();

    // Only prepared here. TVorlanDogWindow starts it after FormCreate has run and stops it when
    // the window closes.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setTimerType(Qt::PreciseTimer);
    Timer1->setInterval(TimerIntervalMs);
}

void TVorlanDogForm::MakePlayfield() {
    // Landscape and dogs are children of this panel, so disabling it while an overlay panel is
    // open stops clicks on all of them at once.
    MainPnl = Make<TPanel>("MainPnl", this);
    MainPnl->SetBevels(TPanel::Bevel::Lowered, TPanel::Bevel::Lowered);
    MainPnl->SetColour(Qt::black);

    BackGround = Make<TImage>("BackGround", MainPnl);
    BackGround->SetPicture(assets::Landscape());

    const std::array<TImage**, DogSlotCount> dogs{&Dog1, &Dog2, &Dog3, &Dog4, &Dog5,
                                                  &Dog6, &Dog7, &Dog8, &Dog9, &Dog10};
    for (int n = 1; n <= DogSlotCount; ++n) {
        // The name carries the slot number: Dog1Click reads the slot back from it. For n = 10 the
        // widget is "Dog10" and lands in dogs[9], which is the member Dog10.
        TImage* dog = Make<TImage>("Dog" + std::to_string(n), MainPnl);
        // There is no picture yet; FormCreate gives each dog its own.
        dog->SetAutoSize(true);
        // Without this the dogs would all appear with the window's first show(). SetDogShown
        // brings them out during play.
        dog->hide();
        *dogs[static_cast<size_t>(n - 1)] = dog;
    }
}

void TVorlanDogForm::MakeControlStrip() {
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
    // The first status text, until SetStatusText replaces it.
    SleepPnl->SetCaption(ToQString(StatusSleeping));

    StatsPnl = Make<TPanel>("StatsPnl", Panel1);
    StatsPnl->SetBevels(TPanel::Bevel::Raised, TPanel::Bevel::Lowered, 2);
    StatsPnl->SetSingleBorder(true);
    StatsPnl->SetColour(Qt::black);
    StatsPnl->SetTextColour(TextRed);

    // The seven columns, left to right: a caption over its counter cell.
    struct Column {
        // Pointers to members let one loop fill all fourteen members. The two names are keys of
        // the layout table, so renaming one means renaming it there too.
        QLabel* TVorlanDogForm::*label;
        std::string_view labelName;
        const char* caption;
        TPanel* TVorlanDogForm::*cell;
        std::string_view cellName;
    };
    const Column columns[] = {
        {&TVorlanDogForm::AliveLbl, "AliveLbl", "Alive", &TVorlanDogForm::AlivePnl, "AlivePnl"},
        {&TVorlanDogForm::DeadLbl, "DeadLbl", "Dead", &TVorlanDogForm::DeadPnl, "DeadPnl"},
        {&TVorlanDogForm::Label7, "Label7", "Escape", &TVorlanDogForm::EscapePnl, "EscapePnl"},
        {&TVorlanDogForm::MissLbl, "MissLbl", "Miss", &TVorlanDogForm::MissPnl, "MissPnl"},
        {&TVorlanDogForm::ShotsLbl, "ShotsLbl", "Shots", &TVorlanDogForm::ShotsPnl, "ShotsPnl"},
        {&TVorlanDogForm::TimeLbl, "TimeLbl", "Time", &TVorlanDogForm::TimePnl, "TimePnl"},
        {&TVorlanDogForm::ScoreLbl, "ScoreLbl", "Score", &TVorlanDogForm::ScorePnl, "ScorePnl"},
    };
    for (const Column& column : columns) {
        this->*column.label =
            MakeCaptionLabel(column.labelName, QString::fromLatin1(column.caption), StatsPnl);
        this->*column.cell = MakeCounterCell(column.cellName, StatsPnl);
    }
}

// SetUpPnl doubles as the mark that the panels exist, since MakeOptionsPanel sets it first. The
// result matters to BuildOverlayPanels: on false it neither refills the list nor connects the
// buttons a second time, which would run each click's command twice.
bool TVorlanDogForm::MakeOverlayPanels(GameOptions& options) {
    if (SetUpPnl)
        return false;
    // The one part that can fail, read before any widget exists, so a failure leaves no panel
    // half made.
    const QPixmap check = assets::CheckMarkPicture();
    // Made after the playfield and the strip, so they lie over both; the scores panel over the
    // options panel.
    MakeOptionsPanel(options, check);
    MakeScoresPanel(check);
    // Comes last, because the chain runs through widgets of both panels.
    SetTabOrder();
    return true;
}

void TVorlanDogForm::MakeOptionsPanel(GameOptions& options, const QPixmap& check) {
    SetUpPnl = MakeOverlayPanel("SetUpPnl", this);
    // A condensed copy for the labels; the fields and the button keep the font they have.
    QFont text = font();
    text.setStretch(PanelTextStretch);

    // Each field, in option order, with the label beside it.
    struct Row {
        TSpinEdit* TVorlanDogForm::*field;
        std::string_view fieldName;
        // Picks the option the field is bound to. The binding is a reference, so the options must
        // outlive the panel's use.
        GameOptions::Index option;
        QLabel* TVorlanDogForm::*label;
        std::string_view labelName;
        const char* caption;
    };
    // The label numbers do not follow the rows (3, 1, 2, 5, 6, 4), so go by the caption when
    // pairing a label with its field.
    const Row rows[] = {
        {&TVorlanDogForm::MaxDogScoreSpin, "MaxDogScoreSpin", GameOptions::MaxDogScoreOption,
         &TVorlanDogForm::Label3, "Label3", "Maximum Possible Score Per Dog"},
        {&TVorlanDogForm::NumDogsSpin, "NumDogsSpin", GameOptions::NumDogsOption,
         &TVorlanDogForm::Label1, "Label1", "Number of Dogs in Colony"},
        {&TVorlanDogForm::NumShotsSpin, "NumShotsSpin", GameOptions::NumShotsOption,
         &TVorlanDogForm::Label2, "Label2", "Number of Shots in Gun"},
        {&TVorlanDogForm::EscapeSpin, "EscapeSpin", GameOptions::EscapeOption,
         &TVorlanDogForm::Label5, "Label5", "Escaped Dog Penalty"},
        {&TVorlanDogForm::MissedSpin, "MissedSpin", GameOptions::MissedOption,
         &TVorlanDogForm::Label6, "Label6", "Missed Shot Penalty"},
        {&TVorlanDogForm::GameSpeedSpin, "GameSpeedSpin", GameOptions::GameSpeedOption,
         &TVorlanDogForm::Label4, "Label4", "Game Speed"},
    };
    for (const Row& row : rows) {
        // TSpinEdit needs its option field at construction, which Make cannot pass on, so only
        // Place is used. The field's current text shows at once, so options loaded earlier are
        // already visible.
        this->*row.field = Place(new TSpinEdit(options.Field(row.option), SetUpPnl), row.fieldName);
        this->*row.label =
            MakePanelLabel(row.labelName, QString::fromLatin1(row.caption), text, SetUpPnl);
    }
    SetUpDone = MakeCheckButton("SetUpDone", QStringLiteral("OK"), check, SetUpPnl);
}

void TVorlanDogForm::MakeScoresPanel(const QPixmap& check) {
    RecordPnl = MakeOverlayPanel("RecordPnl", this);
    QFont text = font();
    text.setStretch(PanelTextStretch);

    Label8 = MakePanelLabel("Label8", QStringLiteral("All Time High Scores"), text, RecordPnl);
    // Left empty here. BuildOverlayPanels fills it, and from then on ShowScoreChange passes on
    // each change.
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
    // Holds the label at its present size, whatever the wrapped text would ask for.
    Label13->setFixedSize(Label13->size());
    // A plain QLabel lets its parent show through. The black Window colour takes effect only
    // together with the automatic fill below.
    QPalette background = Label13->palette();
    background.setColor(QPalette::Window, Qt::black);
    Label13->setPalette(background);
    Label13->setAutoFillBackground(true);

    HighScoreDone = MakeCheckButton("HighScoreDone", QStringLiteral("OK"), check, RecordPnl);

    // A child of RecordPnl, so it is seen only while that panel is, and made after the list and
    // labels, so it lies over them.
    AddPnl = Make<TPanel>("AddPnl", RecordPnl);
    AddPnl->SetBevels(TPanel::Bevel::Raised, TPanel::Bevel::None);
    AddPnl->SetColour(Silver);
    // Hidden separately, so the Scores button opens the panel without it; GameEnded shows it for a
    // score that qualifies.
    AddPnl->hide();
    Edit1 = Make<QLineEdit>("Edit1", AddPnl);
    // The name that is entered if the player presses Add without typing another.
    Edit1->setText(QStringLiteral("Quib"));
    AddHighScore = MakeCheckButton("AddHighScore", QStringLiteral("Add"), check, AddPnl);
}

// Serves until the overlay panels exist; SetTabOrder then lays the full chain over this one.
void TVorlanDogForm::SetStripTabOrder() {
    for (QWidget* passive : std::initializer_list<QWidget*>{Panel1, SleepPnl, StatsPnl})
        passive->setFocusPolicy(Qt::NoFocus);
    ChainTabOrder({Scores, EndGameBtn, ShowSetUp, StartGame, Reload});
}

void TVorlanDogForm::SetTabOrder() {
    // The list mixes TPanel and QLabel pointers, so its element type has to be written out.
    for (QWidget* passive :
         std::initializer_list<QWidget*>{SetUpPnl, RecordPnl, AddPnl, Label8, Label13})
        passive->setFocusPolicy(Qt::NoFocus);
    // The strip, then the options panel, then the scores panel with its name box.
    ChainTabOrder({Scores, EndGameBtn, ShowSetUp, StartGame, Reload, MaxDogScoreSpin, SetUpDone,
                   NumDogsSpin, NumShotsSpin, EscapeSpin, MissedSpin, GameSpeedSpin, HighScoreDone,
                   ScoreList, Edit1, AddHighScore});
}

// The index is the slot less one: slot 1 is at 0 and slot 10 at 9, as SetDogShown expects.
std::array<TImage*, DogSlotCount> TVorlanDogForm::Dogs() const {
    return {Dog1, Dog2, Dog3, Dog4, Dog5, Dog6, Dog7, Dog8, Dog9, Dog10};
}

// Must keep the order of the rows in MakeOptionsPanel.
std::array<TSpinEdit*, GameOptions::OptionCount> TVorlanDogForm::OptionSpins() const {
    return {MaxDogScoreSpin, NumDogsSpin, NumShotsSpin, EscapeSpin, MissedSpin, GameSpeedSpin};
}

// The order decides which button Enter presses: PressDefaultButton goes through it, passes over
// null, hidden and disabled ones, and clicks the first that is left.
std::array<TBitBtn*, 3> TVorlanDogForm::DefaultButtons() const {
    return {SetUpDone, HighScoreDone, AddHighScore};
}

// Searches the children at every depth, so a dog inside MainPnl is found from the window. The
// components of the overlay panels are found only once those panels are made.
QObject* TVorlanDogForm::FindComponent(QStringView name) const {
    const auto children = findChildren<QObject*>();
    for (QObject* child : children) {
        // FormCreate depends on the loose comparison: it asks for "DOG3" and gets Dog3.
        if (child->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return child;
    }
    return nullptr;
}

} // namespace varmintix
