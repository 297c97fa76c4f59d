/*
 * Checks both directions of the link between an OptionField and the TSpinEdit showing it: keys
 * typed in the editor change the option at once, and changes made to the option appear in the
 * editor without counting as edits. SpinEditTest supplies the shown window, an option from 10 to
 * 100 and a second line edit to take the focus. Text outside the range is kept until the field is
 * left, which is when it is clamped. The lifetime tests build their own windows, because they must
 * choose the order in which option and widget are destroyed.
 */
#include "SpinEditFixture.h"

#include <ostream>

#include <QPointer>
#include <QSignalSpy>

#include <functional>
#include <memory>

namespace varmintix::testing {
namespace {

TEST_F(SpinEditTest, TypingChangesTheOptionAtOnce) {
    TypeOver("");
    EXPECT_EQ(field_.Text(), "");
    // Empty text has no number in it and reads as the minimum, here 10.
    EXPECT_EQ(field_.Value(), field_.Minimum());
    QTest::keyClick(Editor(), Qt::Key_7);
    EXPECT_EQ(field_.Value(), 7); // read as typed, below the range, while the field has focus
    QTest::keyClick(Editor(), Qt::Key_5);
    EXPECT_EQ(field_.Value(), 75);
    QTest::keyClick(Editor(), Qt::Key_0);
    // 750 is far above the maximum of 100 and is still reported, since typing does not clamp.
    EXPECT_EQ(field_.Value(), 750);
    QTest::keyClick(Editor(), Qt::Key_Backspace);
    EXPECT_EQ(field_.Value(), 75);
}

// ---- leaving the field -----------------------------------------------------------------------

struct LeaveCase {
    const char* typed;
    const char* afterLeaving;
};

// GoogleTest finds PrintTo through the argument's namespace, so it has to stay beside the type it
// prints.
void PrintTo(const LeaveCase& c, std::ostream* out) {
    *out << '"' << c.typed << "\" -> \"" << c.afterLeaving << '"';
}

class LeaveTest : public SpinEditTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveTest, LeavingTheFieldClampsAValueOutsideTheRange) {
    const LeaveCase& c = GetParam();
    TypeOver(c.typed);
    EXPECT_EQ(field_.Text(), c.typed); // kept as typed while the field has focus
    QTest::keyClick(Editor(), Qt::Key_Tab);
    // Without this stop, a Tab that moved the focus nowhere would show up only as a puzzling text
    // mismatch below.
    ASSERT_EQ(QApplication::focusWidget(), other_);
    // A value in range leaves the text exactly as typed: "+20" reads as 20 and keeps its plus,
    // while "+7" reads as 7 and is replaced by "10".
    EXPECT_EQ(Shown(), c.afterLeaving);
    EXPECT_EQ(field_.Text(), c.afterLeaving);
}

INSTANTIATE_TEST_SUITE_P(Values, LeaveTest,
                         ::testing::Values(LeaveCase{"500", "100"}, LeaveCase{"101", "100"},
                                           LeaveCase{"9", "10"}, LeaveCase{"-3", "10"},
                                           LeaveCase{"+7", "10"}, LeaveCase{"55", "55"},
                                           LeaveCase{"100", "100"}, LeaveCase{"+20", "+20"},
                                           // No integer reads as the minimum, which is in range.
                                           LeaveCase{"", ""}, LeaveCase{"1-2", "1-2"}));

// A new way needs a case in Leave and in WayOutName and an entry in the instantiation below;
// without the last it is never run.
enum class WayOut { Tab, Backtab, ClickElsewhere, FocusMovedByProgram, FieldHidden, FieldDisabled };

class WayOutTest : public SpinEditTest, public ::testing::WithParamInterface<WayOut> {
protected:
    void Leave(WayOut way) {
        switch (way) {
        case WayOut::Tab:
            QTest::keyClick(Editor(), Qt::Key_Tab);
            break;
        case WayOut::Backtab:
            QTest::keyClick(Editor(), Qt::Key_Backtab, Qt::ShiftModifier);
            break;
        case WayOut::ClickElsewhere:
            // The click enters at the window and Qt finds the widget under it, so the focus moves
            // by the mouse route and not by a direct call.
            ClickThroughWindow(other_);
            break;
        case WayOut::FocusMovedByProgram:
            other_->setFocus();
            break;
        case WayOut::FieldHidden:
            // Qt takes the focus from a widget that is hidden or disabled, so these two ways
            // involve no key, click or setFocus call.
            spin_->hide();
            break;
        case WayOut::FieldDisabled:
            spin_->setEnabled(false);
            break;
        }
    }
};

TEST_P(WayOutTest, EveryWayOfLeavingTheFieldClamps) {
    TypeOver("500");
    Leave(GetParam());
    // Only the loss of focus is checked, because the ways do not all hand it to the same widget.
    EXPECT_NE(QApplication::focusWidget(), Editor());
    EXPECT_EQ(Shown(), "100");
    EXPECT_EQ(field_.Text(), "100");
}

// GoogleTest builds the test names from these strings, so they must be unique and hold only
// letters, digits or underscores.
std::string WayOutName(const ::testing::TestParamInfo<WayOut>& info) {
    switch (info.param) {
    case WayOut::Tab:
        return "Tab";
    case WayOut::Backtab:
        return "Backtab";
    case WayOut::ClickElsewhere:
        return "ClickElsewhere";
    case WayOut::FocusMovedByProgram:
        return "FocusMovedByProgram";
    case WayOut::FieldHidden:
        return "FieldHidden";
    case WayOut::FieldDisabled:
        return "FieldDisabled";
    }
    return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(Ways, WayOutTest,
                         ::testing::Values(WayOut::Tab, WayOut::Backtab, WayOut::ClickElsewhere,
                                           WayOut::FocusMovedByProgram, WayOut::FieldHidden,
                                           WayOut::FieldDisabled),
                         WayOutName);

TEST_F(SpinEditTest, AnotherWindowTakingTheFocusIsNoLeavingOfTheField) {
    TypeOver("500");
    QWidget elsewhere;
    elsewhere.setGeometry(300, 300, 100, 50);
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    // 500 lies above the maximum, so a clamp on deactivation would show here as "100".
    EXPECT_EQ(field_.Text(), "500");

    window_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
    EXPECT_EQ(QApplication::focusWidget(), Editor()); // back where the player left it
    EXPECT_EQ(field_.Text(), "500");

    // After the round trip between windows, a real leaving must still clamp.
    QTest::keyClick(Editor(), Qt::Key_Tab);
    EXPECT_EQ(field_.Text(), "100");
}

// ---- the option changing the field -----------------------------------------------------------

struct ModelCase {
    const char* name;
    // The change gets only the option, never the widget, so whatever the editor shows afterwards
    // came through the binding.
    std::function<void(OptionField&)> change;
    const char* shown;
};

void PrintTo(const ModelCase& c, std::ostream* out) {
    *out << c.name;
}

class ModelChangeTest : public SpinEditTest, public ::testing::WithParamInterface<ModelCase> {};

TEST_P(ModelChangeTest, ShowsInTheFieldWithoutComingBackAsAnEdit) {
    // QLineEdit emits textEdited for the user's edits but not for setText, so a count of zero
    // shows that the new text was set by program.
    QSignalSpy edits(Editor(), &QLineEdit::textEdited);
    GetParam().change(field_);
    EXPECT_EQ(Shown(), GetParam().shown);
    EXPECT_EQ(field_.Text(), GetParam().shown);
    EXPECT_EQ(edits.count(), 0);
}

// The option starts at its default of 10, hence 11 after one step. SetValue clamps, 1000 to 100
// and -5 to 10, while SetText stores "$ff" unchanged.
INSTANTIATE_TEST_SUITE_P(
    Changes, ModelChangeTest,
    ::testing::Values(
        ModelCase{"LoadedValue", [](OptionField& f) { f.SetValue(42); }, "42"},
        ModelCase{"LoadedValueAboveRange", [](OptionField& f) { f.SetValue(1000); }, "100"},
        ModelCase{"LoadedValueBelowRange", [](OptionField& f) { f.SetValue(-5); }, "10"},
        ModelCase{"Step", [](OptionField& f) { f.Step(+1); }, "11"},
        ModelCase{"FocusLostClamps",
                  [](OptionField& f) {
                      // The editor keeps the real focus throughout; FocusLost is called directly,
                      // so the clamped text has to travel from the option to the editor.
                      f.SetText("500");
                      f.FocusLost();
                  },
                  "100"},
        ModelCase{"TextAsItStands", [](OptionField& f) { f.SetText("$ff"); }, "$ff"}),
    [](const ::testing::TestParamInfo<ModelCase>& info) { return std::string(info.param.name); });

TEST(SpinEditBindingTest, FieldShowsTheOptionsTextFromTheStart) {
    OptionField speed{"6", 1, 5, 3};
    // Set before the widget exists and clamped from 9 to 5, so the constructor has to fetch the
    // current text and cannot wait for a change.
    speed.SetValue(9);
    TSpinEdit spin(speed);
    EXPECT_EQ(spin.Editor()->text(), "5");
    EXPECT_EQ(spin.Hint(), "6");
}

struct CursorCase {
    const char* name;
    const char* start;
    int cursor; // -1: the whole text selected
    Qt::Key key;
    const char* expected;
    int expectedCursor; // -1: the whole text selected
};

void PrintTo(const CursorCase& c, std::ostream* out) {
    *out << c.name;
}

class StepCursorTest : public SpinEditTest, public ::testing::WithParamInterface<CursorCase> {};

// What is kept is the distance from the end of the text. In "99" with the cursor at 2 that
// distance is 0, so in "100" the cursor goes to 3; in "15" at 1 it is one digit, so in "14" it
// stays at 1.
TEST_P(StepCursorTest, StepKeepsTheCursorAtTheSamePlaceValue) {
    const CursorCase& c = GetParam();
    field_.SetText(c.start);
    if (c.cursor < 0)
        Editor()->selectAll();
    else
        Editor()->setCursorPosition(c.cursor);
    QTest::keyClick(Editor(), c.key);
    // A cursor index means something only in the expected text, so a wrong text ends the test
    // here.
    ASSERT_EQ(Shown(), c.expected);
    if (c.expectedCursor < 0) {
        EXPECT_EQ(Editor()->selectedText(), Editor()->text());
    } else {
        EXPECT_FALSE(Editor()->hasSelectedText());
        EXPECT_EQ(Editor()->cursorPosition(), c.expectedCursor);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cursor, StepCursorTest,
    ::testing::Values(CursorCase{"AtEndStaysAtEnd", "12", 2, Qt::Key_Up, "13", 2},
                      CursorCase{"AtEndWhenTheValueGrowsADigit", "99", 2, Qt::Key_Up, "100", 3},
                      CursorCase{"AtEndWhenTheValueLosesADigit", "100", 3, Qt::Key_Down, "99", 2},
                      CursorCase{"InsideKeepsTheDigitsToItsRight", "15", 1, Qt::Key_Down, "14", 1},
                      CursorCase{"AtStartOfSameLength", "15", 0, Qt::Key_Up, "16", 0},
                      CursorCase{"WholeTextSelectedStaysSelected", "40", -1, Qt::Key_Up, "41", -1},
                      CursorCase{"ClampedTypedValue", "5000", 4, Qt::Key_Up, "100", 3}),
    [](const ::testing::TestParamInfo<CursorCase>& info) { return std::string(info.param.name); });

// ---- lifetime --------------------------------------------------------------------------------

TEST(SpinEditLifetimeTest, FieldOutlivingItsWidgetKeepsItsTextAndStillChanges) {
    OptionField field{"4", 10, 100, 10};
    auto window = std::make_unique<QWidget>();
    // The window owns the widget as its Qt parent, so resetting the window deletes it.
    auto* spin = new TSpinEdit(field, window.get());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    spin->Editor()->setFocus();
    // Out of range on purpose: if destruction counted as leaving the field, the text would become
    // "100".
    field.SetText("500");
    // QPointer turns null when its object is destroyed, which lets the test prove that the editor
    // is gone.
    QPointer<QLineEdit> editor = spin->Editor();

    window.reset(); // destroying the field's widget is no leaving of the field
    ASSERT_TRUE(editor.isNull());
    EXPECT_EQ(field.Text(), "500");
    field.SetValue(30); // its listener outlives the widget and now does nothing
    EXPECT_EQ(field.Text(), "30");
}

// A window holding its options as a member: the member dies before the window's child widgets,
// and the window, still shown, hands the focus away while it goes. The sanitizer build is the
// judge that the field is not touched after its end.
class OptionsWindow : public QWidget {
public:
    OptionsWindow() : spin(new TSpinEdit(field, this)) {}
    // Must stay declared above spin: members are initialised in declaration order, and the
    // constructor hands this field to the new TSpinEdit.
    OptionField field{"5", 10, 100, 10};
    TSpinEdit* spin;
};

TEST(SpinEditLifetimeTest, WindowHoldingTheOptionIsDestroyedWhileTheFieldHasFocus) {
    auto window = std::make_unique<OptionsWindow>();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->spin->Editor()->setFocus();
    window->field.SetText("500");
    // The case depends on the editor holding the focus when the window dies; otherwise no focus
    // would be handed away during destruction.
    ASSERT_EQ(QApplication::focusWidget(), window->spin->Editor());
    QPointer<QLineEdit> editor = window->spin->Editor();

    window.reset();
    EXPECT_TRUE(editor.isNull());
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
}

} // namespace
} // namespace varmintix::testing
