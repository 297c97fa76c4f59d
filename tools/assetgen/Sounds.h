#pragma once

// The game's eight sound cues, synthesised.

#include "Synth.h"

#include <string>
#include <vector>

namespace assetgen {

struct SoundCue {
    std::string name; // the cue name, also the file name
    Track samples;    // finished, in [-1, 1]
};

std::vector<SoundCue> MakeSounds();

} // namespace assetgen
