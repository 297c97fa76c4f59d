/*
 * Pins down how text becomes a 32-bit integer and how an integer becomes text. A table of inputs
 * runs through ParseIntegerText, separate tests cover FormatIntegerText, and the last test joins
 * the two by parsing what was formatted.
 */
#include "IntegerText.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

namespace varmintix {
namespace {

struct ParseCase {
    std::string text;
    // Holds no value when the text must be rejected, which keeps a rejection apart from a parsed
    // 0.
    std::optional<int32_t> expected;
};

class IntegerTextParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(IntegerTextParse, ReadsTextByTheOneRule) {
    EXPECT_EQ(ParseIntegerText(GetParam().text), GetParam().expected)
        << '"' << GetParam().text << '"';
}

// Hexadecimal text is limited by its bits, not its digits: "$000000001" has nine digits and reads
// as 1, while "$100000000" needs 33 bits and is rejected. Blanks count only in front and only as
// spaces, so "12 " and "\t5" both fail.
INSTANTIATE_TEST_SUITE_P(
    Cases, IntegerTextParse,
    ::testing::Values(
        // decimal, with sign and leading blanks
        ParseCase{"0", 0}, ParseCase{"42", 42}, ParseCase{"+7", 7}, ParseCase{"-7", -7},
        ParseCase{"   12", 12}, ParseCase{"007", 7}, ParseCase{"2147483647", 2147483647},
        ParseCase{"-2147483648", std::numeric_limits<int32_t>::min()},
        // hexadecimal forms make a 32-bit pattern
        ParseCase{"0x1F", 31}, ParseCase{"0X1f", 31}, ParseCase{"$1F", 31}, ParseCase{"x1F", 31},
        ParseCase{"X1f", 31}, ParseCase{"$FFFFFFFF", -1},
        ParseCase{"$80000000", std::numeric_limits<int32_t>::min()}, ParseCase{"$000000001", 1},
        ParseCase{"  $a", 10},
        // no integer
        ParseCase{"", std::nullopt}, ParseCase{"   ", std::nullopt}, ParseCase{"-", std::nullopt},
        ParseCase{"+", std::nullopt}, ParseCase{"1-2", std::nullopt},
        ParseCase{"1.5", std::nullopt}, ParseCase{"12abc", std::nullopt},
        ParseCase{"12 ", std::nullopt}, ParseCase{"2147483648", std::nullopt},
        ParseCase{"-2147483649", std::nullopt}, ParseCase{"99999999999999999999", std::nullopt},
        ParseCase{"$", std::nullopt}, ParseCase{"0x", std::nullopt},
        ParseCase{"$100000000", std::nullopt}, ParseCase{"-$1", std::nullopt},
        ParseCase{"$1G", std::nullopt}, ParseCase{"\t5", std::nullopt},
        ParseCase{"+-1", std::nullopt}));

TEST(IntegerTextFormat, WritesPlainDecimalWithMinusWhenNegative) {
    EXPECT_EQ(FormatIntegerText(0), "0");
    EXPECT_EQ(FormatIntegerText(60), "60");
    EXPECT_EQ(FormatIntegerText(-15), "-15");
    // The smallest value has no positive counterpart in 32 bits, so negating it before printing
    // the digits would overflow.
    EXPECT_EQ(FormatIntegerText(std::numeric_limits<int32_t>::min()), "-2147483648");
}

TEST(IntegerTextFormat, ReadsBackWhatItWrites) {
    // Takes in both ends of the 32-bit range, where a sign or range slip would show first.
    for (int64_t v :
         {int64_t{0}, int64_t{1}, int64_t{-1}, int64_t{2147483647}, int64_t{-2147483648}})
        EXPECT_EQ(ParseIntegerText(FormatIntegerText(v)), v);
}

} // namespace
} // namespace varmintix
