#pragma once

// The six options in the profile's section "DogOptions": one entry per option, keyed by the
// field's id ("1" to "6"), valued in decimal, visited in field order both ways.

#include "IniDocument.h"
#include "IniFile.h"
#include "OptionField.h"

#include <QLatin1String>

namespace varmintix {

inline constexpr QLatin1String OptionsSection{"DogOptions"};

// Start-up: each field is set to its stored value, or keeps the value it has when the entry is
// missing or no integer. Setting clamps, so 6=9 loads as 5. Never fails.
void LoadOptions(GameOptions& options, const IniFile& profile);
void LoadOptions(GameOptions& options, const IniDocument& profile);

// Shutdown: each field's value as read from its text, so a field holding no integer saves as
// its minimum and a number typed out of range saves as typed. The six entries reach the file
// in one write; throws ProfileError "Unable to write to ..." and then writes none of them.
void SaveOptions(const GameOptions& options, IniFile& profile);
void SaveOptions(const GameOptions& options, IniDocument& profile);

} // namespace varmintix
