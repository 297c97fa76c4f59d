/*
 * Converts typed text to a 32-bit integer, or to nothing if any part of it is unusable. Leading
 * spaces are dropped, then a prefix selects hexadecimal and all other text is read as decimal. A
 * sign is accepted only in decimal, and trailing spaces make the text invalid.
 */
#include "IntegerText.h"

namespace varmintix {

namespace {

std::optional<uint32_t> HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return static_cast<uint32_t>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<uint32_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<uint32_t>(c - 'A' + 10);
    return std::nullopt;
}

std::optional<int32_t> ParseHex(std::string_view digits) {
    if (digits.empty())
        return std::nullopt;
    uint32_t value = 0;
    for (char c : digits) {
        const auto d = HexDigit(c);
        // A value above 0x0FFFFFFF already uses its top four bits, which the shift would lose.
        // Eight F digits pass and a ninth fails, while leading zeros cost nothing.
        if (!d || value > 0x0FFFFFFFu)
            return std::nullopt;
        value = (value << 4) | *d;
    }
    return static_cast<int32_t>(value); // a 32-bit pattern: 0xFFFFFFFF is -1
}

std::optional<int32_t> ParseDecimal(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    // The negative side reaches one further, so -2147483648 parses while 2147483648 does not.
    const int64_t limit = negative ? 2147483648LL : 2147483647LL;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        // Testing after each digit also keeps the 64-bit value from overflowing on very long
        // input.
        if (value > limit)
            return std::nullopt;
    }
    return static_cast<int32_t>(negative ? -value : value);
}

} // namespace

std::optional<int32_t> ParseIntegerText(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    if (text.starts_with("0x") || text.starts_with("0X"))
        return ParseHex(text.substr(2));
    if (!text.empty() && (text.front() == '$' || text.front() == 'x' || text.front() == 'X'))
        return ParseHex(text.substr(1));
    return ParseDecimal(text);
}

std::string FormatIntegerText(int64_t value) {
    return std::to_string(value);
}

} // namespace varmintix
