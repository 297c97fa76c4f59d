/*
 * Drives the arrow buttons with the mouse and checks the text and value of the field, where the
 * focus ends up, and the beep count. A parameterised suite sends two clicks per case from a chosen
 * starting text, and plain fixture tests cover focus policy and auto-repeat. The held button is
 * timed by the shared helpers, which count a step each time the editor's text changes.
 */
#include "AutoRepeatTiming.h"
#include "SpinEditFixture.h"

#include <ostream>

namespace varmintix::testing {
namespace {

enum class Arrow { Up, Down };

struct ArrowCase {
    const char* name;
    Arrow arrow;
    const char* start;
    const char* afterOneClick;
    const char* afterTwoClicks;
};

void PrintTo(const ArrowCase& c, std::ostream* out) {
    *out << c.name;
}

class ArrowButtonTest : public SpinEditTest, public ::testing::WithParamInterface<ArrowCase> {
protected:
    QToolButton* Button() const {
        return GetParam().arrow == Arrow::Up ? spin_->UpButton() : spin_->DownButton();
    }
};

TEST_P(ArrowButtonTest, ClickStepsOnceAndTakesTheFocusIntoTheField) {
    const ArrowCase& c = GetParam();
    other_->setFocus();
    // Without the focus elsewhere first, the later focus checks would pass even if the click moved
    // nothing.
    ASSERT_EQ(QApplication::focusWidget(), other_);
    field_.SetText(c.start);

    ClickThroughWindow(Button());
    EXPECT_EQ(Shown(), c.afterOneClick);
    EXPECT_EQ(field_.Text(), c.afterOneClick);
    EXPECT_EQ(QApplication::focusWidget(), Editor());

    ClickThroughWindow(Button());
    EXPECT_EQ(Shown(), c.afterTwoClicks);
    EXPECT_EQ(QApplication::focusWidget(), Editor());
    // Holds also where the second click is already at a limit and changes nothing, as with 100
    // staying 100.
    EXPECT_EQ(beeps_, 0);
}

// The cases pin a range of 10 to 100. Empty text steps as if from the minimum, 10 + 1 = 11, and a
// typed 500 steps down to 499, which is cut to 100 before the next click gives 99.
INSTANTIATE_TEST_SUITE_P(
    Buttons, ArrowButtonTest,
    ::testing::Values(ArrowCase{"UpInRange", Arrow::Up, "50", "51", "52"},
                      ArrowCase{"DownInRange", Arrow::Down, "50", "49", "48"},
                      ArrowCase{"UpFromEmpty", Arrow::Up, "", "11", "12"},
                      ArrowCase{"UpToMaximum", Arrow::Up, "99", "100", "100"},
                      ArrowCase{"DownToMinimum", Arrow::Down, "11", "10", "10"},
                      ArrowCase{"DownFromTypedAboveRange", Arrow::Down, "500", "100", "99"}),
    [](const ::testing::TestParamInfo<ArrowCase>& info) { return std::string(info.param.name); });

TEST_F(SpinEditTest, ArrowButtonsNeverTakeTheFocus) {
    for (QToolButton* button : {spin_->UpButton(), spin_->DownButton()}) {
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
        ClickThroughWindow(button);
        EXPECT_FALSE(button->hasFocus());
        EXPECT_EQ(QApplication::focusWidget(), Editor());
    }
}

TEST_F(SpinEditTest, HeldArrowButtonRepeatsAfterTheDelayThenAtTheInterval) {
    QToolButton* up = spin_->UpButton();
    EXPECT_TRUE(up->autoRepeat());
    EXPECT_EQ(up->autoRepeatDelay(), 400);
    EXPECT_EQ(up->autoRepeatInterval(), 100);
    EXPECT_TRUE(spin_->DownButton()->autoRepeat());
    EXPECT_EQ(spin_->DownButton()->autoRepeatDelay(), 400);
    EXPECT_EQ(spin_->DownButton()->autoRepeatInterval(), 100);

    field_.SetText("20");
    const HeldArrow held = HoldArrow(
        Editor(), [&] { QTest::mousePress(up, Qt::LeftButton, {}, up->rect().center()); },
        [&] { QTest::mouseRelease(up, Qt::LeftButton, {}, up->rect().center()); });
    ExpectAutoRepeatFromThePress(held);

    // At least four, but a loaded machine may fit in more before the release, so the expected
    // value is built from the real count.
    const int steps = static_cast<int>(held.stepsAt.size());
    // Longer than two 100 ms intervals, so a repeat left running would show up as extra steps.
    QTest::qWait(250);
    EXPECT_EQ(field_.Value(), 20 + steps)
        << "the release neither steps nor leaves a repeat running";
    EXPECT_EQ(QApplication::focusWidget(), Editor());
}

} // namespace
} // namespace varmintix::testing
