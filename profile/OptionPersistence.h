#pragma once

// The six options in the profile's section "DogOptions": one entry per option, keyed by the
// field's id ("1" to "6"), valued in decimal, visited in field order both ways.

#include "IniDocument.h"
#include "IniFile.h"
#include "OptionField.h"

#include <QByteArray>
#include <QLatin1String>

#include <array>
#include <optional>

namespace varmintix {

inline constexpr QLatin1String OptionsSection{"DogOptions"};

// Each option as a copy of the game found it at start-up: the entry's value as the file held
// it (none when missing) and the field's text once loaded (clamped, or the default).
struct OptionAsRead {
    std::optional<QByteArray> stored;
    QByteArray loaded;
};
using OptionsAsRead = std::array<OptionAsRead, GameOptions::OptionCount>;

// Start-up: each field is set to its stored value, or keeps the value it has when the entry is
// missing or no integer. Setting clamps, so 6=9 loads as 5. Never fails. Returns what it read.
OptionsAsRead LoadOptions(GameOptions& options, const IniFile& profile);
OptionsAsRead LoadOptions(GameOptions& options, const IniDocument& profile);

// Shutdown: each field's value as read from its text, so a field holding no integer saves as
// its minimum and a number typed out of range saves as typed. Another copy of the game may have
// saved since this one read the file (`read`), so an option is written only when this copy
// changed it, or when the file still holds what this copy read: a value clamped or defaulted
// at load is then written as a single copy writes it, and with nothing read all six are. What
// another copy saved of an option this one left alone stays. The entries reach the file in one
// write; throws ProfileError "Unable to write to ..." and then writes none of them.
void SaveOptions(const GameOptions& options, IniFile& profile, const OptionsAsRead& read = {});
void SaveOptions(const GameOptions& options, IniDocument& profile, const OptionsAsRead& read = {});

} // namespace varmintix
