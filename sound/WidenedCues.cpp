/*
 * Converts a cue on first request and hands out a pointer into the cache after that; unsupported
 * formats are refused without being stored.
 */
#include "WidenedCues.h"

#include <cstring>

namespace varmintix {

const WidenedCue* WidenedCues::Of(const assets::PcmView& pcm) {
    const std::pair key{pcm.samples.data(), pcm.samples.size()};
    if (const auto found = cues_.find(key); found != cues_.end())
        return &found->second;
    if (pcm.sampleRate <= 0 || pcm.channels <= 0)
        return nullptr;

    WidenedCue cue{{}, pcm.sampleRate, pcm.channels};
    const auto* bytes = reinterpret_cast<const unsigned char*>(pcm.samples.data());
    const size_t size = size_t(pcm.samples.size());
    switch (pcm.bitsPerSample) {
    case 8: // unsigned, 128 is silence
        cue.samples.resize(size);
        // 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
        for (size_t i = 0; i < size; ++i)
            cue.samples[i] = int16_t((int(bytes[i]) - 128) * 256);
        break;
    case 16: // little-endian already; copied, for the bytes may lie at an odd address
        cue.samples.resize(size / 2);
        std::memcpy(cue.samples.data(), bytes, cue.samples.size() * 2);
        break;
    default:
        return nullptr;
    }
    // Drops an unfinished last frame: 7 stereo samples become 6.
    cue.samples.resize(cue.samples.size() - cue.samples.size() % size_t(pcm.channels));
    // Map entries do not move when others are added, so pointers given out earlier hold.
    return &cues_.emplace(key, std::move(cue)).first->second;
}

} // namespace varmintix
