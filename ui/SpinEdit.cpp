#include "SpinEdit.h"

#include "OptionField.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QLocale>
#include <QPalette>
#include <QPointer>
#include <QStyle>
#include <QToolButton>

#include <algorithm>
#include <array>

namespace varmintix {

namespace {

// Editing commands the line edit carries out itself. With some keyboards (and with synthetic
// events) they arrive with a printable text, which must not be mistaken for typing.
constexpr std::array EditingCommands{
    QKeySequence::Undo,
    QKeySequence::Redo,
    QKeySequence::SelectAll,
    QKeySequence::Copy,
    QKeySequence::Paste,
    QKeySequence::Cut,
    QKeySequence::Delete,
    QKeySequence::DeleteEndOfLine,
    QKeySequence::DeleteEndOfWord,
    QKeySequence::DeleteStartOfWord,
    QKeySequence::DeleteCompleteLine,
    QKeySequence::MoveToStartOfLine,
    QKeySequence::MoveToEndOfLine,
    QKeySequence::MoveToStartOfBlock,
    QKeySequence::MoveToEndOfBlock,
    QKeySequence::MoveToNextChar,
    QKeySequence::MoveToPreviousChar,
    QKeySequence::MoveToNextWord,
    QKeySequence::MoveToPreviousWord,
    QKeySequence::SelectNextChar,
    QKeySequence::SelectPreviousChar,
    QKeySequence::SelectNextWord,
    QKeySequence::SelectPreviousWord,
    QKeySequence::SelectStartOfLine,
    QKeySequence::SelectEndOfLine,
    QKeySequence::SelectStartOfBlock,
    QKeySequence::SelectEndOfBlock,
};

bool IsEditingCommand(const QKeyEvent& key) {
    return std::any_of(EditingCommands.begin(), EditingCommands.end(),
                       [&key](QKeySequence::StandardKey command) { return key.matches(command); });
}

constexpr std::array ButtonColourRoles{
    QPalette::Button,     QPalette::ButtonText, QPalette::Window,
    QPalette::WindowText, QPalette::Light,      QPalette::Midlight,
    QPalette::Mid,        QPalette::Dark,       QPalette::Shadow,
};

bool IsEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

QToolButton* MakeArrowButton(Qt::ArrowType arrow, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::ArrowCursor);
    // The panel's red on black is for text; the arrows look like any other button.
    QPalette standard = button->palette();
    for (const QPalette::ColorRole role : ButtonColourRoles)
        standard.setColor(role, QApplication::palette().color(role));
    button->setPalette(standard);
    button->setAutoRepeat(true);
    button->setAutoRepeatDelay(TSpinEdit::RepeatDelayMs);
    button->setAutoRepeatInterval(TSpinEdit::RepeatIntervalMs);
    return button;
}

} // namespace

TSpinEdit::TSpinEdit(OptionField& field, QWidget* parent)
    : QWidget(parent), field_(field), hint_(QString::fromStdString(field.Id())),
      editor_(new QLineEdit(this)), up_(MakeArrowButton(Qt::UpArrow, this)),
      down_(MakeArrowButton(Qt::DownArrow, this)), beep_([] { QApplication::beep(); }) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(editor_);

    QPalette colours = editor_->palette();
    colours.setColor(QPalette::Base, Qt::black);
    colours.setColor(QPalette::Text, Qt::red);
    // The style draws the frame from the window colour: keep it visible on a black panel.
    colours.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
    editor_->setPalette(colours);
    editor_->setCursor(Qt::IBeamCursor);
    // Composed input would slip past the key filter; digits need no input method.
    editor_->setAttribute(Qt::WA_InputMethodEnabled, false);
    // The line edit keeps 2 pixels of its own beside the text; on the right they may lie in
    // the arrows' column, which leaves "100" room in the bevelled frame.
    editor_->setTextMargins(0, 0, ArrowButtonWidth - 2, 0);
    editor_->setText(QString::fromStdString(field_.Text()));
    editor_->installEventFilter(this);

    // Pasted or dropped text is taken as it stands, unfiltered: the value rules read any text,
    // and a text that is no integer simply reads as the minimum.
    connect(editor_, &QLineEdit::textEdited, this,
            [this](const QString& text) { field_.SetText(text.toStdString()); });

    // Stepping on press, and on every repeat the held button makes, but not on release.
    connect(up_, &QToolButton::pressed, this, [this] { StepFromButton(+1); });
    connect(down_, &QToolButton::pressed, this, [this] { StepFromButton(-1); });

    field_.OnTextChanged([self = QPointer<TSpinEdit>(this)] {
        if (self)
            self->ShowFieldText();
    });

    resize(FieldWidth, FieldHeight);
    up_->raise();
    down_->raise();
}

TSpinEdit::~TSpinEdit() {
    // The field may already be gone (a window's members die before its child widgets), so
    // nothing that happens to the line edit from here on may reach it.
    editor_->removeEventFilter(this);
    disconnect(editor_, nullptr, this, nullptr);
    disconnect(up_, nullptr, this, nullptr);
    disconnect(down_, nullptr, this, nullptr);
}

void TSpinEdit::SetBeep(std::function<void()> beep) {
    beep_ = std::move(beep);
}

QSize TSpinEdit::sizeHint() const {
    return {FieldWidth, FieldHeight};
}

QSize TSpinEdit::minimumSizeHint() const {
    return sizeHint();
}

bool TSpinEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched != editor_)
        return QWidget::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // The field keeps Enter and the arrow keys even where the window binds them.
        auto* key = static_cast<QKeyEvent*>(event);
        if (IsEnter(key->key()) || key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)
            key->accept();
        break;
    }
    case QEvent::KeyPress:
        return HandleEditorKey(static_cast<QKeyEvent*>(event));
    case QEvent::FocusOut: {
        // Losing the whole window (another program, a message box, a popup menu) is no
        // leaving of the field: the focus comes back to it, typing goes on.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // That is also how a shown window hands its focus away while it is destroyed, after
        // the members holding the options may be gone.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            field_.FocusLost();
        break;
    }
    default:
        break;
    }
    return false;
}

bool TSpinEdit::HandleEditorKey(QKeyEvent* key) {
    if (IsEnter(key->key())) {
        Refuse();
        key->accept(); // kept here: no default button hears it
        return true;
    }
    if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
        field_.Step(key->key() == Qt::Key_Up ? +1 : -1);
        key->accept();
        return true;
    }
    // What the line edit would insert is a printable text; everything else is a control key.
    const QString text = key->text();
    const bool typesText = !text.isEmpty() && text.front().isPrint();
    if (!typesText || IsEditingCommand(*key) || IsAcceptedCharacter(text))
        return false;
    Refuse();
    key->accept();
    return true;
}

bool TSpinEdit::IsAcceptedCharacter(QStringView text) const {
    const QString decimalPoint = QLocale().decimalPoint();
    return std::all_of(text.begin(), text.end(), [&decimalPoint](QChar c) {
        return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || decimalPoint.contains(c);
    });
}

void TSpinEdit::StepFromButton(int delta) {
    editor_->setFocus(Qt::MouseFocusReason);
    field_.Step(delta);
}

void TSpinEdit::ShowFieldText() {
    const QString text = QString::fromStdString(field_.Text());
    const QString shown = editor_->text();
    if (shown == text)
        return; // the field only took what was typed here
    const bool allSelected = !shown.isEmpty() && editor_->selectedText() == shown;
    // Digits to the right of the cursor keep their count, so the cursor stays at the same
    // place value: "99|" becomes "100|", "1|5" becomes "1|4".
    const qsizetype fromEnd = shown.size() - editor_->cursorPosition();
    const qsizetype cursor = std::clamp<qsizetype>(text.size() - fromEnd, 0, text.size());
    editor_->setText(text);
    if (allSelected)
        editor_->selectAll();
    else
        editor_->setCursorPosition(static_cast<int>(cursor));
}

void TSpinEdit::Refuse() {
    if (beep_)
        beep_();
}

void TSpinEdit::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceButtons();
}

void TSpinEdit::PlaceButtons() {
    editor_->setGeometry(rect());
    // The arrows sit inside the line edit's frame, the text stops short of them.
    const int frame = editor_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, editor_);
    const int inner = height() - 2 * frame;
    const int x = width() - frame - ArrowButtonWidth;
    const int upHeight = (inner + 1) / 2;
    up_->setGeometry(x, frame, ArrowButtonWidth, upHeight);
    down_->setGeometry(x, frame + upHeight, ArrowButtonWidth, inner - upHeight);
}

} // namespace varmintix
