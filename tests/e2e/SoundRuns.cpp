#include "SoundRuns.h"

#include <cstdlib>

namespace varmintix::e2e {

std::vector<SoundRun> FindRuns(QByteArrayView samples, int sampleRate, int threshold,
                               double mergeGapMs) {
    const auto msAt = [sampleRate](qsizetype i) { return 1000.0 * double(i) / sampleRate; };
    std::vector<SoundRun> runs;
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < samples.size(); ++i) {
        const int level = static_cast<unsigned char>(samples[i]);
        if (std::abs(level - 128) <= threshold)
            continue;
        if (first >= 0 && msAt(i - last) >= mergeGapMs) {
            runs.push_back({msAt(first), msAt(last - first)});
            first = -1;
        }
        if (first < 0)
            first = i;
        last = i;
    }
    if (first >= 0)
        runs.push_back({msAt(first), msAt(last - first)});
    return runs;
}

} // namespace varmintix::e2e
