#pragma once

// RIFF WAVE files: 8-bit unsigned PCM, mono, 11025 samples per second.

#include "Synth.h"

#include <cstdint>
#include <vector>

namespace assetgen {

// `track` holds finished samples in [-1, 1]; 0 is stored as the silent midpoint 128.
std::vector<uint8_t> EncodeWav(const Track& track);

} // namespace assetgen
