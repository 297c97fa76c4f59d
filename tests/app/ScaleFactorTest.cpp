/*
 * Checks two text functions against fixed inputs: the rounding of scale factor settings to whole
 * numbers, and the message about a display that cannot be opened.
 */
#include "GameApplication.h"

#include <gtest/gtest.h>

namespace varmintix {
namespace {

TEST(WholeScaleFactors, RoundEveryFactorHalvesUpAndKeepTheRest) {
    struct Case {
        const char* setting;
        const char* whole;
    };
    // 2.5 must give 3, which rounding to even would not; 0.2 must give 1, not 0. Lists keep their
    // separators and screen names, and text that is no number comes back unchanged.
    for (const Case& c : {
             Case{"1", "1"},
             Case{"1.5", "2"},
             Case{"1.25", "1"},
             Case{"1.75", "2"},
             Case{"2", "2"},
             Case{" 2.5 ", "3"},
             Case{"0.5", "1"},
             Case{"0.2", "1"},
             Case{"1.5;1;2.25", "2;1;2"},
             Case{"eDP-1=1.5;HDMI-2=1.25", "eDP-1=2;HDMI-2=1"},
             Case{"DP-1=3", "DP-1=3"},
             Case{"", ""},
             Case{"big", "big"},
             Case{"eDP-1=;x=nan", "eDP-1=;x=nan"},
         }) {
        EXPECT_EQ(WholeScaleFactors(c.setting), QByteArray(c.whole)) << c.setting;
    }
}

TEST(NoDisplayLine, NamesTheProgramAndBothDisplaySettings) {
    // An empty value is reported as unset.
    EXPECT_EQ(NoDisplayLine(":7", ""),
              "varmintix: cannot open the display (DISPLAY=:7, WAYLAND_DISPLAY unset)");
    EXPECT_EQ(NoDisplayLine("", "wayland-1"),
              "varmintix: cannot open the display (DISPLAY unset, WAYLAND_DISPLAY=wayland-1)");
}

} // namespace
} // namespace varmintix
