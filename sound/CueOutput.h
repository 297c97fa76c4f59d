#pragma once

// Where the samples of a sound cue go, and the plugin that makes the sound card's output.

#include "Assets.h"

#include <QtPlugin>

#include <memory>

namespace varmintix {

// Play starts the samples at once and returns; a cue still playing is cut off. The samples are
// a view that outlives the output.
class CueOutput {
public:
    virtual ~CueOutput() = default;
    virtual void Play(const assets::PcmView& pcm) = 0;
};

// What the sound plugin offers. Qt Multimedia and the sound server's libraries live in the
// plugin alone, so a program that has not yet played a cue never loads them.
class CueOutputFactory {
public:
    virtual ~CueOutputFactory() = default;
    virtual std::unique_ptr<CueOutput> CreateOutput() = 0;
};

} // namespace varmintix

#define VarmintixCueOutputFactory_iid "org.varmintix.CueOutputFactory/1"
Q_DECLARE_INTERFACE(varmintix::CueOutputFactory, VarmintixCueOutputFactory_iid)
