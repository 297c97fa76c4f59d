/*
 * Holds each option as text and converts it on demand: Value parses, SetValue clamps and formats,
 * and Step and FocusLost combine the two.
 */
#include "OptionField.h"

#include "IntegerText.h"

#include <algorithm>

namespace varmintix {

OptionField::OptionField(std::string id, int32_t minimum, int32_t maximum, int32_t defaultValue)
    : id_(std::move(id)), minimum_(minimum), maximum_(maximum), default_(defaultValue),
      text_(FormatIntegerText(defaultValue)) {}

void OptionField::SetText(std::string text) {
    // Identical text ends here, so the listener does not run again for no change.
    if (text == text_)
        return;
    text_ = std::move(text);
    if (listener_)
        listener_();
}

int32_t OptionField::Value() const {
    return ParseIntegerText(text_).value_or(minimum_);
}

void OptionField::SetValue(int64_t value) {
    SetText(FormatIntegerText(std::clamp<int64_t>(value, minimum_, maximum_)));
}

void OptionField::Step(int32_t delta) {
    // Widened to 64 bits before adding, so a typed 2147483647 plus 1 clamps to the maximum instead
    // of overflowing.
    SetValue(int64_t{Value()} + delta);
}

void OptionField::FocusLost() {
    const int32_t value = Value();
    if (value < minimum_ || value > maximum_)
        SetValue(value);
}

GameOptions::GameOptions()
    : fields_{OptionField{"1", 20, 60, 60},  OptionField{"2", 10, 100, 10},
              OptionField{"3", 1, 50, 50},   OptionField{"4", 10, 100, 10},
              OptionField{"5", 10, 100, 10}, OptionField{"6", 1, 5, 3}} {}

} // namespace varmintix
