#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace varmintix {

// One option as its numeric spin field holds it: the text the player typed, a range, a
// default and the id that keys it in the profile. The value is read from the text at every
// use, so a number typed out of range counts as typed until the field loses focus.
class OptionField {
public:
    OptionField(std::string id, int32_t minimum, int32_t maximum, int32_t defaultValue);

    const std::string& Id() const { return id_; }
    int32_t Minimum() const { return minimum_; }
    int32_t Maximum() const { return maximum_; }
    int32_t Default() const { return default_; }

    const std::string& Text() const { return text_; }
    void SetText(std::string text); // what the player typed, kept as it stands

    int32_t Value() const;        // the text by the integer-text rule; no integer reads as Minimum
    void SetValue(int64_t value); // clamps into [Minimum, Maximum] and shows it as decimal
    void Step(int32_t delta);     // an arrow button or Up/Down: from the value read, then clamped
    void FocusLost();             // a value outside the range is set again, that is, clamped

    // Called after every change of the text, whoever made it, so a widget can follow.
    void OnTextChanged(std::function<void()> listener) { listener_ = std::move(listener); }

private:
    std::string id_;
    int32_t minimum_;
    int32_t maximum_;
    int32_t default_;
    std::string text_;
    std::function<void()> listener_;
};

// The six options, in the order their fields exist; that order is also the save order.
class GameOptions {
public:
    enum Index {
        MaxDogScoreOption,
        NumDogsOption,
        NumShotsOption,
        EscapeOption,
        MissedOption,
        GameSpeedOption,
        OptionCount
    };

    GameOptions();

    int32_t MaxDogScore() const { return fields_[MaxDogScoreOption].Value(); }
    int32_t NumDogs() const { return fields_[NumDogsOption].Value(); }
    int32_t NumShots() const { return fields_[NumShotsOption].Value(); }
    int32_t EscapePenalty() const { return fields_[EscapeOption].Value(); }
    int32_t MissedPenalty() const { return fields_[MissedOption].Value(); }
    int32_t GameSpeed() const { return fields_[GameSpeedOption].Value(); }

    OptionField& Field(Index i) { return fields_[i]; }
    const OptionField& Field(Index i) const { return fields_[i]; }
    std::array<OptionField, OptionCount>& Fields() { return fields_; }
    const std::array<OptionField, OptionCount>& Fields() const { return fields_; }

private:
    std::array<OptionField, OptionCount> fields_;
};

} // namespace varmintix
