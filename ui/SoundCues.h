#pragma once

#include "CueOutput.h"

#include <cstddef>
#include <string_view>

namespace varmintix {

// Plays embedded sounds by cue name, one at a time.
class SoundCues {
public:
    static constexpr size_t NameBufferSize = 80; // a cue name keeps at most 79 characters

    explicit SoundCues(CueOutput& output) : output_(output) {}

    // Finds the sound (without regard to case) and starts it; throws assets::AssetError for a
    // name that names no sound.
    void PlaySoundCue(std::string_view name);

private:
    CueOutput& output_;
};

} // namespace varmintix
