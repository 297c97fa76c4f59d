#pragma once

// The gaps between the steps of a held arrow button, as the clock of a loaded test machine
// sees them: after the press, one step after the 400 ms delay, then one every 100 ms.

#include <gtest/gtest.h>

#include <QtGlobal>

#include <vector>

namespace varmintix::testing {

// Qt's repeat timers are coarse and may fire up to 5 % early, and each stamp is cut to whole
// milliseconds; under load they fire late. So only lower bounds hold everywhere.
inline void ExpectAutoRepeatGaps(const std::vector<qint64>& stepsAt) {
    ASSERT_GE(stepsAt.size(), 4u);
    constexpr qint64 Delay = 400 * 95 / 100 - 2;
    constexpr qint64 Interval = 100 * 95 / 100 - 2;
    EXPECT_GE(stepsAt[1] - stepsAt[0], Delay) << "repeated before the delay";
    EXPECT_GE(stepsAt[2] - stepsAt[1], Interval);
    EXPECT_GE(stepsAt[3] - stepsAt[2], Interval);
}

} // namespace varmintix::testing
