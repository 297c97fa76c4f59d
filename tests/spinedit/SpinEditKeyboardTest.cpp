/*
 * Sends single keys to the spin field's editor and checks three results together: the text shown,
 * the option behind it and the number of beeps. A refused character or an Enter costs one beep,
 * while editing keys, clipboard keys and steps cost none. Most tests use SpinEditTest, whose
 * counter starts at zero because GoogleTest builds a new fixture for each test. The Enter test
 * builds a dialog of its own, since it needs a default button that could react to the key.
 */
#include "SpinEditFixture.h"

#include <ostream>

#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QLocale>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>

#include <utility>
#include <vector>

namespace varmintix::testing {
namespace {

// ---- typed characters ----------------------------------------------------------------------

struct TypedCase {
    const char* name;
    Qt::Key key;
    // The character the event carries, given apart from the key so that one without a key code of
    // its own can be sent too.
    QString text;
    Qt::KeyboardModifiers modifiers;
    bool accepted;
};

void PrintTo(const TypedCase& c, std::ostream* out) {
    *out << c.name;
}

class TypedCharacterTest : public SpinEditTest, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(TypedCharacterTest, OnlyDigitsSignsAndSeparatorAreTyped) {
    const TypedCase& c = GetParam();
    // Starting from empty text, an accepted character is the whole text afterwards and a refused
    // one leaves nothing.
    field_.SetText("");
    QTest::sendKeyEvent(QTest::Click, Editor(), c.key, c.text, c.modifiers);
    if (c.accepted) {
        EXPECT_EQ(Editor()->text(), c.text);
        EXPECT_EQ(field_.Text(), c.text.toStdString());
        EXPECT_EQ(beeps_, 0);
    } else {
        EXPECT_EQ(Shown(), "");
        EXPECT_EQ(field_.Text(), "");
        // One beep exactly: a refused key must be reported, and reported once.
        EXPECT_EQ(beeps_, 1);
    }
}

// The Arabic-Indic three counts as a digit in Unicode, so its refusal shows that only 0 to 9 pass.
// Ctrl+Q is refused with a beep although Control is held.
INSTANTIATE_TEST_SUITE_P(
    Characters, TypedCharacterTest,
    ::testing::Values(TypedCase{"Zero", Qt::Key_0, "0", {}, true},
                      TypedCase{"Seven", Qt::Key_7, "7", {}, true},
                      TypedCase{"Nine", Qt::Key_9, "9", {}, true},
                      TypedCase{"KeypadFive", Qt::Key_5, "5", Qt::KeypadModifier, true},
                      TypedCase{"Plus", Qt::Key_Plus, "+", {}, true},
                      TypedCase{"Minus", Qt::Key_Minus, "-", {}, true},
                      TypedCase{"LetterA", Qt::Key_A, "a", {}, false},
                      TypedCase{"CapitalZ", Qt::Key_Z, "Z", Qt::ShiftModifier, false},
                      TypedCase{"Space", Qt::Key_Space, " ", {}, false},
                      // The value rules read hex, but it cannot be typed.
                      TypedCase{"HexPrefixX", Qt::Key_X, "x", {}, false},
                      TypedCase{"HexPrefixDollar", Qt::Key_Dollar, "$", Qt::ShiftModifier, false},
                      TypedCase{"Exponent", Qt::Key_E, "e", {}, false},
                      TypedCase{"Slash", Qt::Key_Slash, "/", {}, false},
                      TypedCase{
                          "ArabicIndicThree", Qt::Key_unknown, QString(QChar(0x0663)), {}, false},
                      TypedCase{"ControlWithLetter", Qt::Key_Q, "q", Qt::ControlModifier, false}),
    [](const ::testing::TestParamInfo<TypedCase>& info) { return std::string(info.param.name); });

// Restores the process's default locale when a test has changed it.
class DefaultLocaleGuard {
public:
    DefaultLocaleGuard() = default;
    // Restoring in the destructor also covers a failed ASSERT, which returns from the test early.
    ~DefaultLocaleGuard() { QLocale::setDefault(saved_); }
    DefaultLocaleGuard(const DefaultLocaleGuard&) = delete;
    DefaultLocaleGuard& operator=(const DefaultLocaleGuard&) = delete;

private:
    // A default-constructed QLocale is the default of that moment, so the guard must be created
    // before the first setDefault call.
    QLocale saved_;
};

TEST_F(SpinEditTest, DecimalSeparatorFollowsTheLocale) {
    const DefaultLocaleGuard guard;
    // Each locale is paired with the key of the separator it does not use: a comma for C, a period
    // for German.
    const std::vector<std::pair<QLocale, Qt::Key>> locales{
        {QLocale::c(), Qt::Key_Comma},
        {QLocale(QLocale::German, QLocale::Germany), Qt::Key_Period},
    };
    for (const auto& [locale, otherKey] : locales) {
        SCOPED_TRACE(locale.name().toStdString());
        // The fixture built the widget before this call, so a separator remembered from
        // construction would fail in one of the two passes.
        QLocale::setDefault(locale);
        const QString separator = QLocale().decimalPoint();
        const QString other = otherKey == Qt::Key_Comma ? QStringLiteral(",") : QStringLiteral(".");
        // Checks the test data: if both were the same character, the refusal below would prove
        // nothing.
        ASSERT_NE(separator, other);
        field_.SetText("1");
        Editor()->end(false);
        // Both passes share one fixture, and the first leaves a beep behind.
        beeps_ = 0;

        QTest::sendKeyEvent(QTest::Click, Editor(), otherKey, other, {});
        EXPECT_EQ(Shown(), "1");
        EXPECT_EQ(beeps_, 1);

        // With an unknown key code, only the text can tell the field that this is the separator.
        QTest::sendKeyEvent(QTest::Click, Editor(), Qt::Key_unknown, separator, {});
        EXPECT_EQ(Editor()->text(), "1" + separator);
        EXPECT_EQ(beeps_, 1);
        // "1.5" is no integer: it reads as the minimum.
        QTest::keyClick(Editor(), Qt::Key_5);
        EXPECT_EQ(field_.Value(), field_.Minimum());
    }
}

// ---- control keys ----------------------------------------------------------------------------

struct KeyStroke {
    Qt::Key key;
    // The default lets a plain key be written as {Qt::Key_Home} in the tables.
    Qt::KeyboardModifiers modifiers = {};
};

struct ControlCase {
    const char* name;
    const char* start; // the cursor starts at the end
    std::vector<KeyStroke> keys;
    const char* expected;
};

void PrintTo(const ControlCase& c, std::ostream* out) {
    *out << c.name;
}

class ControlKeyTest : public SpinEditTest, public ::testing::WithParamInterface<ControlCase> {};

TEST_P(ControlKeyTest, EditsWithoutBeepAndReachesTheOption) {
    const ControlCase& c = GetParam();
    field_.SetText(c.start);
    // Left, Backspace and typed digits act at the cursor, so its place is fixed before the first
    // key.
    Editor()->end(false);
    for (const KeyStroke& stroke : c.keys)
        QTest::keyClick(Editor(), stroke.key, stroke.modifiers);
    EXPECT_EQ(Shown(), c.expected);
    EXPECT_EQ(field_.Text(), c.expected);
    EXPECT_EQ(beeps_, 0);
}

// In the undo case 4 turns "12" into "124" and Ctrl+Z takes only that digit back. In the last case
// the minus replaces the selected "12"; a lone "-" is no number yet but stays as typed.
INSTANTIATE_TEST_SUITE_P(
    Keys, ControlKeyTest,
    ::testing::Values(
        ControlCase{"Backspace", "123", {{Qt::Key_Backspace}}, "12"},
        ControlCase{"HomeThenDelete", "123", {{Qt::Key_Home}, {Qt::Key_Delete}}, "23"},
        ControlCase{"LeftThenBackspace", "123", {{Qt::Key_Left}, {Qt::Key_Backspace}}, "13"},
        ControlCase{"HomeEndThenType", "23", {{Qt::Key_Home}, {Qt::Key_End}, {Qt::Key_4}}, "234"},
        ControlCase{
            "SelectAllThenType", "123", {{Qt::Key_A, Qt::ControlModifier}, {Qt::Key_9}}, "9"},
        ControlCase{"UndoATypedDigit", "12", {{Qt::Key_4}, {Qt::Key_Z, Qt::ControlModifier}}, "12"},
        ControlCase{"ShiftHomeSelectsThenMinus",
                    "12",
                    {{Qt::Key_Home, Qt::ShiftModifier}, {Qt::Key_Minus}},
                    "-"}),
    [](const ::testing::TestParamInfo<ControlCase>& info) { return std::string(info.param.name); });

TEST_F(SpinEditTest, ClipboardWorksAndPastedTextIsTakenAsItStands) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Typing an x is refused, so this text can get into the field only because pasting skips the
    // check on typed characters.
    clipboard->setText(QStringLiteral("x1F"));

    QTest::keyClick(Editor(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Editor(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Shown(), "x1F");
    // x1F is 1 * 16 + 15 = 31.
    EXPECT_EQ(field_.Value(), 31); // hexadecimal, as the value rules read it

    QTest::keyClick(Editor(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Editor(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(field_.Value(), field_.Minimum());
    EXPECT_EQ(clipboard->text(), "x1F");

    // Differs from the "x1F" still on the clipboard, so the copy below is visible.
    field_.SetText("42");
    QTest::keyClick(Editor(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Editor(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), "42");
    EXPECT_EQ(beeps_, 0);
}

// ---- Enter -----------------------------------------------------------------------------------

TEST(SpinEditEnterTest, EnterIsRefusedAndNoDefaultButtonHearsIt) {
    OptionField field{"6", 1, 5, 3};
    QDialog dialog;
    auto* spin = new TSpinEdit(field, &dialog);
    auto* name = new QLineEdit(&dialog);
    name->move(0, 40);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->move(0, 80);
    // A QDialog passes an Enter that its focused widget leaves unhandled to the default button,
    // which is what the field has to prevent.
    ok->setDefault(true);
    int beeps = 0;
    spin->SetBeep([&beeps] { ++beeps; });
    QSignalSpy clicks(ok, &QPushButton::clicked);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    spin->Editor()->setFocus();

    QTest::keyClick(spin->Editor(), Qt::Key_Return);
    QTest::keyClick(spin->Editor(), Qt::Key_Enter, Qt::KeypadModifier);
    // One beep for the main Return key and one for Enter on the keypad; Qt gives them different
    // key codes, so both are tried.
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(spin->Editor()->text(), "3");
    EXPECT_FALSE(ok->isDown());
    // A click that arrives with a delay would be missed if the count were read straight away.
    QTest::qWait(200); // a default button's press would have ended by now
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_TRUE(dialog.isVisible());

    // The same key from a field that passes Enter on does press the button.
    name->setFocus();
    // This is the counter-check: without it, zero clicks could just mean that the button never
    // reacts to Enter in this dialog.
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&clicks] { return clicks.count() == 1; }, 1000));
}

TEST_F(SpinEditTest, WindowShortcutsForEnterAndArrowsDoNotFireInTheField) {
    const std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys{
        {Qt::Key_Return, {}},
        {Qt::Key_Enter, Qt::KeypadModifier},
        {Qt::Key_Up, {}},
        {Qt::Key_Down, {}}};
    for (const auto& [key, modifiers] : keys) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        // Lives for one pass only, so no shortcut from an earlier key is still registered in the
        // window.
        QShortcut shortcut(QKeySequence(key), &window_);
        QSignalSpy fired(&shortcut, &QShortcut::activated);

        Editor()->setFocus();
        QTest::keyClick(Editor(), key, modifiers);
        // Qt first offers a key to the focused widget as a ShortcutOverride event, and a widget
        // that accepts it receives the key in place of the shortcut.
        EXPECT_EQ(fired.count(), 0);

        // The plain line edit beside it lets the shortcut have the key.
        other_->setFocus();
        QTest::keyClick(other_, key, modifiers);
        EXPECT_EQ(fired.count(), 1);
    }
    // The total over all four passes: Return and Enter are refused with a beep each, Up and Down
    // step silently.
    EXPECT_EQ(beeps_, 2);
}

// ---- Up and Down -----------------------------------------------------------------------------

struct StepCase {
    const char* name;
    const char* start;
    Qt::Key key;
    const char* expected;
};

void PrintTo(const StepCase& c, std::ostream* out) {
    *out << c.name;
}

class StepKeyTest : public SpinEditTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(StepKeyTest, StepsByOneFromTheValueReadThenClamps) {
    const StepCase& c = GetParam();
    // SetText does not clamp, so the step really starts from text such as "500" or "".
    field_.SetText(c.start);
    QTest::keyClick(Editor(), c.key);
    EXPECT_EQ(Shown(), c.expected);
    EXPECT_EQ(field_.Text(), c.expected);
    EXPECT_EQ(beeps_, 0);
}

// The step comes first and the clamp second: 500 + 1 = 501 becomes 100, and 5 - 1 = 4 becomes 10.
// Text that is no integer reads as the minimum, so Up gives 10 + 1 = 11. "x1F" reads as 31 and its
// successor is written in decimal, "32".
INSTANTIATE_TEST_SUITE_P(
    Steps, StepKeyTest,
    ::testing::Values(StepCase{"UpInRange", "50", Qt::Key_Up, "51"},
                      StepCase{"DownInRange", "50", Qt::Key_Down, "49"},
                      StepCase{"UpFromEmptyGivesMinimumPlusOne", "", Qt::Key_Up, "11"},
                      StepCase{"DownFromEmptyStaysAtMinimum", "", Qt::Key_Down, "10"},
                      StepCase{"UpAtMaximum", "100", Qt::Key_Up, "100"},
                      StepCase{"DownAtMinimum", "10", Qt::Key_Down, "10"},
                      StepCase{"UpFromTypedAboveRange", "500", Qt::Key_Up, "100"},
                      StepCase{"DownFromTypedBelowRange", "5", Qt::Key_Down, "10"},
                      StepCase{"UpFromNoInteger", "1.5", Qt::Key_Up, "11"},
                      StepCase{"UpFromHexText", "x1F", Qt::Key_Up, "32"}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace varmintix::testing
