/*
 * Checks the option fields on their own, without a running game: their ranges and defaults, what a
 * typed text reads as, and when a value is forced into its range. A field keeps its text as typed
 * and reads the number from it on demand; setting, stepping and losing focus are the points where
 * clamping happens. The last test covers the lookup from a dog's name to its slot number.
 */
#include "OptionField.h"
#include "GameTypes.h"

#include <gtest/gtest.h>

#include <string>

namespace varmintix {
namespace {

TEST(GameOptions, FieldsHaveTheirIdsRangesAndDefaultsInSaveOrder) {
    const GameOptions options;
    struct Expected {
        const char* id;
        int32_t min, max, def;
    };
    // The position in this table matters as well as the id, because the fields are compared index
    // by index.
    const Expected expected[] = {{"1", 20, 60, 60},  {"2", 10, 100, 10}, {"3", 1, 50, 50},
                                 {"4", 10, 100, 10}, {"5", 10, 100, 10}, {"6", 1, 5, 3}};
    ASSERT_EQ(options.Fields().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const auto& f = options.Fields()[i];
        EXPECT_EQ(f.Id(), expected[i].id);
        EXPECT_EQ(f.Minimum(), expected[i].min);
        EXPECT_EQ(f.Maximum(), expected[i].max);
        EXPECT_EQ(f.Value(), expected[i].def);
        EXPECT_EQ(f.Text(), std::to_string(expected[i].def));
    }
    // The named getters must pick the right field. Three of the defaults are 10, so these lines
    // cannot tell those three apart.
    EXPECT_EQ(options.MaxDogScore(), 60);
    EXPECT_EQ(options.NumDogs(), 10);
    EXPECT_EQ(options.NumShots(), 50);
    EXPECT_EQ(options.EscapePenalty(), 10);
    EXPECT_EQ(options.MissedPenalty(), 10);
    EXPECT_EQ(options.GameSpeed(), 3);
}

struct TypedCase {
    std::string typed;
    // May lie outside the range, since reading does not clamp a typed integer.
    int32_t read;          // value read while the field has focus
    std::string afterBlur; // text once focus has left
};

class OptionFieldTyping : public ::testing::TestWithParam<TypedCase> {};

// The speed field, range 1..5.
TEST_P(OptionFieldTyping, ReadsAsTypedAndClampsOnlyWhenFocusLeaves) {
    OptionField field("6", 1, 5, 3);
    field.SetText(GetParam().typed);
    EXPECT_EQ(field.Value(), GetParam().read);
    field.FocusLost();
    EXPECT_EQ(field.Text(), GetParam().afterBlur);
}

// Text that is no integer reads as the minimum, 1, and stays untouched on blur. An integer within
// the range also keeps its typed form, as "$4" does, while one outside is replaced by the nearest
// limit in decimal: "0x1F" reads as 31 and turns into "5".
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionFieldTyping,
    ::testing::Values(TypedCase{"4", 4, "4"}, TypedCase{"", 1, ""}, TypedCase{"-", 1, "-"},
                      TypedCase{"1-2", 1, "1-2"}, TypedCase{"1.5", 1, "1.5"},
                      TypedCase{"99999999999", 1, "99999999999"}, TypedCase{"$4", 4, "$4"},
                      TypedCase{"0x1F", 31, "5"}, TypedCase{"9", 9, "5"}, TypedCase{"0", 0, "1"},
                      TypedCase{"-2147483648", -2147483647 - 1, "1"}, TypedCase{" 2", 2, " 2"}));

TEST(OptionField, SettingClampsAndShowsDecimal) {
    OptionField field("1", 20, 60, 60);
    field.SetValue(5);
    EXPECT_EQ(field.Text(), "20");
    field.SetValue(61);
    EXPECT_EQ(field.Text(), "60");
    field.SetValue(33);
    EXPECT_EQ(field.Text(), "33");
}

TEST(OptionField, StepStartsFromTheValueRead) {
    OptionField field("3", 1, 50, 50);
    // Empty text reads as 1, so one step up gives 2. The first step down gives 1 and the second is
    // held there.
    field.SetText("");
    field.Step(+1);
    EXPECT_EQ(field.Text(), "2") << "an empty field reads as its minimum";
    field.Step(-1);
    field.Step(-1);
    EXPECT_EQ(field.Text(), "1") << "a step never leaves the range";
    field.SetText("2147483647");
    field.Step(+1);
    EXPECT_EQ(field.Text(), "50") << "stepping past the 32-bit range clamps, it does not wrap";
}

// The count follows the text, not the calls: "3" to "4" is one change, the repeated "4" none, 9
// clamped to "5" the second, and the step down to "4" the third.
TEST(OptionField, ListenerHearsEveryChangeOfTheTextOnce) {
    OptionField field("6", 1, 5, 3);
    int changes = 0;
    field.OnTextChanged([&] { ++changes; });
    field.SetText("4");
    field.SetText("4");
    field.SetValue(9);
    field.FocusLost(); // already in range: no change
    field.Step(-1);
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(field.Text(), "4");
}

// The number must be 1 to 10 without a leading zero, so "DOG01" names no slot. "D0G1" has a zero
// in place of the letter O.
TEST(DogSlotByName, NamesDogOneToTenInAnyCaseAndNothingElse) {
    struct Case {
        const char* name;
        std::optional<int> slot;
    };
    for (const Case c :
         {Case{"DOG1", 1}, Case{"dog10", 10}, Case{"DoG7", 7}, Case{"Dog9", 9}, Case{"DOG0", {}},
          Case{"DOG11", {}}, Case{"DOG01", {}}, Case{"DOG", {}}, Case{"DOG-1", {}},
          Case{"DOG100", {}}, Case{"CAT1", {}}, Case{"D0G1", {}}, Case{"", {}}})
        EXPECT_EQ(DogSlotByName(c.name), c.slot) << c.name;
}

} // namespace
} // namespace varmintix
