#pragma once

#include "Assets.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace varmintix {

// A cue as signed 16-bit samples. A sound server may fill the gaps between cues of an 8-bit
// stream with full negative instead of silence, so every cue is played 16-bit.
struct WidenedCue {
    std::vector<int16_t> samples; // interleaved frames
    int rate = 0;
    int channels = 0;
};

// The widened cues, each made on its first play and kept: a few kilobytes a cue.
class WidenedCues {
public:
    // The 16-bit form of 8-bit unsigned or 16-bit signed PCM; nullptr for any other format.
    // Stays valid as long as this object.
    const WidenedCue* Of(const assets::PcmView& pcm);

private:
    // By the embedded samples' address and size: each cue is widened once.
    std::map<std::pair<const char*, qsizetype>, WidenedCue> cues_;
};

} // namespace varmintix
