#pragma once

#include "HighScores.h"
#include "IniFile.h"
#include "OptionPersistence.h"

namespace varmintix {

// The close handler's save: the options, then the scores, each merged into the profile as it is
// now, in one write under the profile's lock. A write that fails leaves both unsaved (and the
// list as it was), throwing ProfileError "Unable to write to ..."; a kill leaves the old file.
void SaveOptionsAndScores(IniFile& profile, const GameOptions& options, const OptionsAsRead& read,
                          HighScores& scores);

} // namespace varmintix
