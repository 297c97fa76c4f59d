#pragma once

// A held arrow button, timed as the clock of a loaded test machine sees it: one step on the
// press, one after the 400 ms delay, then one every 100 ms.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLineEdit>
#include <QObject>
#include <QTest>

#include <functional>
#include <vector>

namespace varmintix::testing {

struct HeldArrow {
    std::vector<qint64> stepsAt; // ms from the moment the press began
    qint64 pressReturnedAt = 0;
};

// Presses, holds until `steps` steps have shown in `editor`, and releases. Every stamp counts
// from before the press, because Qt starts the repeat timer inside the press, before the
// button repaints and steps.
inline HeldArrow HoldArrow(QLineEdit* editor, const std::function<void()>& press,
                           const std::function<void()>& release, size_t steps = 4) {
    HeldArrow held;
    QElapsedTimer clock;
    const QMetaObject::Connection watch = QObject::connect(
        editor, &QLineEdit::textChanged, [&] { held.stepsAt.push_back(clock.elapsed()); });
    clock.start();
    press();
    held.pressReturnedAt = clock.elapsed();
    EXPECT_TRUE(QTest::qWaitFor([&] { return held.stepsAt.size() >= steps; }, 10'000))
        << "the held button stopped repeating";
    release();
    QObject::disconnect(watch);
    return held;
}

// Qt's repeat timers are coarse and may fire up to 5 % early, and each stamp is cut to whole
// milliseconds; under load they fire late and the steps are stamped late. A repeat timer is
// restarted as it fires, before its step, so only these hold everywhere: the press steps, and
// step k comes no sooner after the press than the delay and k - 1 intervals.
inline void ExpectAutoRepeatFromThePress(const HeldArrow& held) {
    ASSERT_GE(held.stepsAt.size(), 4u);
    EXPECT_LE(held.stepsAt[0], held.pressReturnedAt) << "the press did not step";
    constexpr qint64 Delay = 400 * 95 / 100 - 2;
    constexpr qint64 Interval = 100 * 95 / 100 - 2;
    for (size_t k = 1; k < held.stepsAt.size(); ++k) {
        EXPECT_GE(held.stepsAt[k], Delay + qint64(k - 1) * Interval)
            << "step " << k << (k == 1 ? ": repeated before the delay" : ": repeated too soon");
    }
}

} // namespace varmintix::testing
