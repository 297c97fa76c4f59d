#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace varmintix {

// The one rule by which the game reads an integer from text: leading blanks, then either
// an optional sign and decimal digits within the 32-bit range, or "$", "x", "X", "0x",
// "0X" and hexadecimal digits forming a 32-bit pattern. Nothing may follow.
std::optional<int32_t> ParseIntegerText(std::string_view text);

// Plain decimal, with a leading "-" when negative.
std::string FormatIntegerText(int64_t value);

} // namespace varmintix
