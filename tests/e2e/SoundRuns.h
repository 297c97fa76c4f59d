#pragma once

// Stretches of sound in 8-bit unsigned mono samples, as a listener would count them.

#include <QByteArrayView>

#include <vector>

namespace varmintix::e2e {

struct SoundRun {
    double startMs;
    double lengthMs; // from the first to the last sample that is not silent
};

// A sample is silent within `threshold` of the mid level 128. Quiet gaps shorter than
// `mergeGapMs` belong to the run around them: the cues have short pauses of their own.
std::vector<SoundRun> FindRuns(QByteArrayView samples, int sampleRate, int threshold = 2,
                               double mergeGapMs = 150);

} // namespace varmintix::e2e
