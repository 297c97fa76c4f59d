/*
 * Cuts a cue name to at most 79 characters and plays its sound.
 */
#include "SoundCues.h"

namespace varmintix {

void SoundCues::PlaySoundCue(std::string_view name) {
    const std::string_view kept = name.substr(0, NameBufferSize - 1);
    output_.Play(assets::WavePcm(assets::Sound(kept)));
}

} // namespace varmintix
