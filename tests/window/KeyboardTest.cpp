/*
 * Drives the window with synthetic keys and mouse presses and checks where the focus goes, what
 * the option fields accept and which button Enter presses. Keys go to the window's handle and not
 * to a chosen widget, so the focus decides who gets them; tests therefore set or check the focus
 * before they type. Option fields are checked twice, by the text in their editor and by the option
 * bound to it, since the two must agree. The table tests for Enter open a new window for each
 * case, because a case leaves panels open or a game running.
 */
#include "AutoRepeatTiming.h"
#include "WindowFixture.h"

#include "ListBox.h"
#include "SpinEdit.h"

#include <QLineEdit>
#include <QToolButton>

#include <ostream>

namespace varmintix::testing {
namespace {

// A key as the keyboard gives it: a printable character, or a key without text.
struct Stroke {
    // Stays unknown for a printable character; Type looks at this member only when text is 0.
    Qt::Key key = Qt::Key_unknown;
    char text = 0;
};
Stroke Char(char c) {
    return {Qt::Key_unknown, c};
}
// Inside the fixtures the unqualified name Press finds the member of WindowTest, which clicks a
// widget, and hides this function. Tests there write WindowTest::Press to make the click plain,
// while the case tables at namespace scope get this one.
Stroke Press(Qt::Key key) {
    return {key, 0};
}

class Keyboard : public WindowTest {
protected:
    // The base set-up goes first because it provides the window to activate. Without an active
    // window QApplication::focusWidget() gives null and the focus checks fail.
    void SetUp() override {
        WindowTest::SetUp();
        MakeActive();
    }

    // Opens the options panel with its button; its fields, made by the first opening, count
    // their beeps.
    void OpenOptions() {
        WindowTest::Press(window->ShowSetUp);
        // Runs after the press because the fields do not exist before the first opening. All
        // fields share one counter, so a beep from the wrong field is counted too.
        for (TSpinEdit* spin : window->OptionSpins())
            spin->SetBeep([this] { ++beeps; });
    }
    void Type(const std::vector<Stroke>& strokes) {
        for (const Stroke& s : strokes) {
            if (s.text)
                QTest::keyClick(Handle(), s.text);
            else
                Key(s.key);
        }
    }
    void TypeText(const char* text) {
        // An empty string types nothing, which is how EnterField leaves a field empty.
        for (const char* c = text; *c; ++c)
            QTest::keyClick(Handle(), *c);
    }
    // Clicks into the field and replaces its text with keys.
    void EnterField(TSpinEdit* spin, const char* text) {
        WindowTest::Press(spin->Editor());
        // A failed ASSERT leaves only this helper, not the test that called it, and needs a
        // function that returns void.
        ASSERT_EQ(QApplication::focusWidget(), spin->Editor());
        // Select all, then delete: without these two keys the new digits would join the old text
        // instead of replacing it.
        Key(Qt::Key_A, Qt::ControlModifier);
        Key(Qt::Key_Backspace);
        TypeText(text);
    }
    QWidget* Focus() const { return QApplication::focusWidget(); }
    // What takes the keys when `widget` has the focus: a spin field's line edit.
    static QWidget* FocusOf(QWidget* widget) {
        // A widget without a proxy stands for itself, so buttons and the list can share an
        // expected order with the spin fields.
        return widget->focusProxy() ? widget->focusProxy() : widget;
    }

    // Not reset within a test, so it also counts beeps from the text EnterField types; googletest
    // makes a new fixture, starting at 0, for each test.
    int beeps = 0;
};

struct FieldCase {
    const char* name;
    GameOptions::Index option;
    // Typed by EnterField before the strokes; "" means they start on an empty field.
    const char* start;
    std::vector<Stroke> strokes;
    const char* shown;
    int beeps;
};

// googletest finds this by argument-dependent lookup and prints the case name on a failure,
// instead of the raw bytes of the struct.
void PrintTo(const FieldCase& c, std::ostream* out) {
    *out << c.name;
}

class OptionFieldKeys : public Keyboard, public ::testing::WithParamInterface<FieldCase> {};

// Keys typed into an option field on the open panel reach the option at once; what the field
// refuses beeps, Enter included, and presses no button.
TEST_P(OptionFieldKeys, FollowTheFieldRules) {
    const FieldCase& c = GetParam();
    OpenOptions();
    // Indexing by option relies on OptionSpins() keeping the order of GameOptions::Index.
    TSpinEdit* spin = window->OptionSpins()[c.option];
    EnterField(spin, c.start);
    Type(c.strokes);

    EXPECT_EQ(spin->Editor()->text(), c.shown);
    EXPECT_EQ(window->Options().Field(c.option).Text(), c.shown) << "not bound live";
    EXPECT_EQ(beeps, c.beeps);
    EXPECT_TRUE(window->SetUpPnl->isVisible()) << "a key pressed the panel's OK";
    EXPECT_EQ(Focus(), spin->Editor());
}

// Two signs at odd places are accepted, since only characters are filtered, not the number. In the
// refusal case x, the blank, Return and Enter beep, which makes 4, while 7 joins 20 to give 207.
// Steps go 20, 21, 22, 21; an empty field reads as the minimum 1 and steps to 2; 500 steps up and
// is clamped to 100. A step stopped at a limit does not beep. The lambda turns the case names into
// test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Panel, OptionFieldKeys,
    ::testing::Values(FieldCase{"DigitsAndSignsAreTyped",
                                GameOptions::MissedOption,
                                "",
                                {Char('+'), Char('2'), Char('5'), Char('-')},
                                "+25-",
                                0},
                      FieldCase{"LettersBlanksAndEnterAreRefused",
                                GameOptions::NumDogsOption,
                                "20",
                                {Char('x'), Char(' '), Char('7'), Press(Qt::Key_Return),
                                 Press(Qt::Key_Enter)},
                                "207",
                                4},
                      FieldCase{"UpAndDownStepFromTheValueRead",
                                GameOptions::NumShotsOption,
                                "20",
                                {Press(Qt::Key_Up), Press(Qt::Key_Up), Press(Qt::Key_Down)},
                                "21",
                                0},
                      FieldCase{"UpOnAnEmptyFieldGivesTheMinimumPlusOne",
                                GameOptions::NumShotsOption,
                                "",
                                {Press(Qt::Key_Up)},
                                "2",
                                0},
                      FieldCase{"DownStopsAtTheMinimum",
                                GameOptions::GameSpeedOption,
                                "2",
                                {Press(Qt::Key_Down), Press(Qt::Key_Down)},
                                "1",
                                0},
                      FieldCase{"UpFromATypedValueAboveTheRangeClamps",
                                GameOptions::EscapeOption,
                                "500",
                                {Press(Qt::Key_Up)},
                                "100",
                                0},
                      FieldCase{"ANumberTypedOutOfRangeStaysAsTyped",
                                GameOptions::MaxDogScoreOption,
                                "",
                                {Char('9'), Char('9')},
                                "99",
                                0}),
    [](const ::testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.name); });

TEST_F(Keyboard, ATypedNumberCountsAsTypedUntilTheFieldLosesTheFocus) {
    struct Case {
        const char* typed;
        int32_t whileFocused;
        const char* afterOk;
    };
    // The range is 10 to 100: 500 counts as 500 until OK and then becomes 100, and 3 becomes 10.
    const std::array cases{
        Case{"500", 500, "100"},
        Case{"3", 3, "10"},
        Case{"", 10, ""}, // reads as the minimum, which is in range: left as it is
        Case{"55", 55, "55"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        OpenOptions();
        EnterField(window->NumDogsSpin, c.typed);
        // Read before OK is pressed, while the field still has the focus and nothing has been
        // clamped.
        EXPECT_EQ(window->Options().NumDogs(), c.whileFocused);
        WindowTest::Press(window->SetUpDone);
        EXPECT_FALSE(window->SetUpPnl->isVisible());
        EXPECT_EQ(window->NumDogsSpin->Editor()->text(), c.afterOk);
        EXPECT_EQ(window->Options().Field(GameOptions::NumDogsOption).Text(), c.afterOk);
    }
}

TEST_F(Keyboard, AnArrowButtonStepsAndTakesTheFocusIntoItsField) {
    OpenOptions();
    ASSERT_EQ(Focus(), window->ShowSetUp);
    WindowTest::Press(window->EscapeSpin->UpButton());
    // One step up from the starting value of 10.
    EXPECT_EQ(window->Options().EscapePenalty(), 11);
    EXPECT_EQ(Focus(), window->EscapeSpin->Editor());

    // 200 is out of range and stays so until the press on the other field's arrow takes the focus
    // away; that clamps it to 100.
    EnterField(window->EscapeSpin, "200");
    WindowTest::Press(window->MissedSpin->DownButton());
    EXPECT_EQ(Focus(), window->MissedSpin->Editor());
    EXPECT_EQ(window->Options().MissedPenalty(), 10) << "stepped down from the minimum";
    EXPECT_EQ(window->EscapeSpin->Editor()->text(), "100") << "the field left was clamped";
    EXPECT_EQ(beeps, 0);
}

TEST_F(Keyboard, AHeldArrowButtonRepeatsAfterTheDelay) {
    OpenOptions();
    const QPoint up = CentreOf(window->NumDogsSpin->UpButton());
    const HeldArrow held = HoldArrow(
        window->NumDogsSpin->Editor(), [&] { QTest::mousePress(Handle(), Qt::LeftButton, {}, up); },
        [&] { QTest::mouseRelease(Handle(), Qt::LeftButton, {}, up); });
    ExpectAutoRepeatFromThePress(held);
    // Waiting runs the event loop, so a repeat timer still alive after the release would step
    // again. The value must be the starting 10 plus the recorded steps, for example 15 after 5
    // steps.
    QTest::qWait(250);
    EXPECT_EQ(window->Options().NumDogs(), 10 + int32_t(held.stepsAt.size()))
        << "the repeat outlived the release";
}

// A focused command button takes Enter, keypad Enter too.
TEST_F(Keyboard, AFocusedCommandButtonTakesEnter) {
    struct Case {
        const char* name;
        // A pointer to member, because each case opens its own window and the button can only be
        // looked up once that window exists.
        TBitBtn* TVorlanDogWindow::*button;
        Qt::Key key;
        std::function<bool(const TVorlanDogWindow&)> done;
    };
    const std::array cases{
        Case{"Start", &TVorlanDogWindow::StartGame, Qt::Key_Return,
             [](const TVorlanDogWindow& w) { return w.Model().State().Running; }},
        Case{"Options", &TVorlanDogWindow::ShowSetUp, Qt::Key_Enter,
             [](const TVorlanDogWindow& w) { return w.SetUpPnl->isVisible(); }},
        Case{"Scores", &TVorlanDogWindow::Scores, Qt::Key_Return,
             [](const TVorlanDogWindow& w) { return w.RecordPnl->isVisible(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenWindow();
        MakeActive();
        TBitBtn* button = (*window).*c.button;
        // The focus is set directly, as a click would already carry out the command that Enter is
        // meant to trigger.
        button->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(Focus(), button);
        Key(c.key);
        EXPECT_TRUE(c.done(*window));
        EXPECT_EQ(Focus(), button) << "opening a panel moved the focus";
    }
}

TEST_F(Keyboard, EnterOnAFocusedOkClosesItsPanel) {
    OpenOptions();
    window->SetUpDone->setFocus(Qt::TabFocusReason);
    Key(Qt::Key_Return);
    EXPECT_FALSE(window->SetUpPnl->isVisible());
    EXPECT_TRUE(window->MainPnl->isEnabled());
    // Closing the panel hides the button that had the focus, so the focus must pass to a widget
    // that can still be seen.
    EXPECT_TRUE(Focus() && Focus()->isVisible()) << "the focus went nowhere";
}

// From the name field or the list, Enter presses the first default button that is shown, in
// the order options OK, scores OK, Add.
TEST_F(Keyboard, EnterInTheNameFieldOrTheListPressesTheFirstShownDefaultButton) {
    enum class From { NameField, List };
    struct Case {
        const char* name;
        From from;
        bool optionsOpen;
        bool nameBox;
    };
    const std::array cases{
        Case{"name field, scores panel alone: its OK", From::NameField, false, true},
        Case{"name field, options open too: the options OK", From::NameField, true, true},
        Case{"list, scores panel alone: its OK", From::List, false, false},
        Case{"list, options open too: the options OK", From::List, true, false},
        Case{"list with the name box: the scores OK, not Add", From::List, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenWindow();
        MakeActive();
        // Only a qualifying game end opens the scores panel with the name box; the Scores button
        // opens it without.
        if (c.nameBox)
            WinAGame();
        else
            WindowTest::Press(window->Scores);
        if (c.optionsOpen)
            WindowTest::Press(window->ShowSetUp);
        QWidget* from = c.from == From::NameField ? static_cast<QWidget*>(window->Edit1)
                                                  : static_cast<QWidget*>(window->ScoreList);
        WindowTest::Press(from);
        ASSERT_EQ(Focus(), from);
        const QStringList before = window->ScoreTable().Lines();

        Key(Qt::Key_Return);
        // Add would put a new line in the table, so an unchanged table shows that Enter did not
        // reach it.
        EXPECT_EQ(window->ScoreTable().Lines(), before) << "Enter added a line";
        EXPECT_FALSE(window->SetUpPnl->isVisible());
        EXPECT_TRUE(window->MainPnl->isEnabled());
        // The options OK leaves the scores panel as it was; the scores OK closes it.
        EXPECT_EQ(window->RecordPnl->isVisible(), c.optionsOpen);
        // isVisibleTo asks about the box relative to its panel, so the answer does not depend on
        // whether the panel is shown. The scores OK must hide the box itself, while the options OK
        // must leave it open.
        EXPECT_EQ(window->AddPnl->isVisibleTo(window->RecordPnl), c.optionsOpen && c.nameBox);
    }
}

// Tab runs through the strip, then the options panel, then the scores panel and its name box,
// in the tables' orders, and skips what is hidden.
TEST_F(Keyboard, TabFollowsTheOrderOfTheStripAndThePanels) {
    const auto chainFrom = [&](QWidget* first, size_t length) {
        first->setFocus(Qt::TabFocusReason);
        std::vector<QWidget*> seen{Focus()};
        // The first entry is the starting widget, so a chain of this length takes one Tab fewer.
        for (size_t i = 1; i < length; ++i) {
            Key(Qt::Key_Tab);
            seen.push_back(Focus());
        }
        return seen;
    };
    const auto focusOf = [](std::initializer_list<QWidget*> widgets) {
        std::vector<QWidget*> order;
        for (QWidget* w : widgets)
            order.push_back(FocusOf(w));
        return order;
    };
    TVorlanDogWindow& w = *window;
    // Five strip buttons and a sixth stop back at Scores, which proves that the chain closes with
    // no extra stop.
    EXPECT_EQ(chainFrom(w.Scores, 6),
              focusOf({w.Scores, w.EndGameBtn, w.ShowSetUp, w.StartGame, w.Reload, w.Scores}));

    // The won game opens the scores panel with its name box, so every part of both panels is shown
    // once the options are opened too.
    WinAGame();
    WindowTest::Press(w.ShowSetUp);
    // 5 strip buttons, 7 stops on the options panel, 4 on the scores panel and name box, and the
    // return to Scores make 17.
    EXPECT_EQ(chainFrom(w.Scores, 17),
              focusOf({w.Scores, w.EndGameBtn, w.ShowSetUp, w.StartGame, w.Reload,
                       w.MaxDogScoreSpin, w.SetUpDone, w.NumDogsSpin, w.NumShotsSpin, w.EscapeSpin,
                       w.MissedSpin, w.GameSpeedSpin, w.HighScoreDone, w.ScoreList, w.Edit1,
                       w.AddHighScore, w.Scores}));
}

} // namespace
} // namespace varmintix::testing
