#pragma once

#include "Assets.h"

namespace varmintix {

// Where the samples of a sound cue go. Play starts them at once and returns without waiting
// for anything; a cue still playing is cut off. The samples are a view that outlives the
// output.
class CueOutput {
public:
    virtual ~CueOutput() = default;
    virtual void Play(const assets::PcmView& pcm) = 0;
};

} // namespace varmintix
