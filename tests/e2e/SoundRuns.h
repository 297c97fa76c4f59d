#pragma once

// Stretches of sound in a recording of signed 16-bit mono samples, as a listener would count
// them, and where a known cue lies in one.

#include <QtGlobal>

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace varmintix::e2e {

// Two steps of an 8-bit cue: quieter than any cue's sound, louder than the rounding of a sound
// server's resampler.
constexpr int Audible = 512;

struct SoundRun {
    qsizetype first; // the first and last sample that are not silent
    qsizetype last;
    double StartMs(int rate) const { return 1000.0 * double(first) / rate; }
    double LengthMs(int rate) const { return 1000.0 * double(last - first) / rate; }
};

// A sample is silent below `Audible`. Quiet gaps shorter than `mergeGapMs` belong to the run
// around them: the cues have short pauses of their own.
std::vector<SoundRun> FindRuns(std::span<const int16_t> samples, int rate, double mergeGapMs = 150);

// The embedded cue as the game hands it to the sound server, and how long it sounds.
std::vector<int16_t> CueSamples(std::string_view name);
double AudibleMs(std::string_view name, int rate);

// Where a cue lies in a recording: the sample at which it starts, to a quarter of a sample (a
// server's resampler may delay it by a fraction), and how well it fits there: the normalised
// correlation (1: the same sound, at any volume).
struct Fit {
    double at = 0;
    double correlation = 0;
};

// The normalised correlation of the recording from `at` on with cue samples [begin, end).
double Correlation(std::span<const int16_t> recording, double at, std::span<const int16_t> cue,
                   qsizetype begin, qsizetype end);

// The best fit of cue samples [begin, end) starting anywhere in [from, to].
Fit BestFit(std::span<const int16_t> recording, std::span<const int16_t> cue, qsizetype from,
            qsizetype to, qsizetype begin, qsizetype end);
inline Fit BestFit(std::span<const int16_t> recording, std::span<const int16_t> cue, qsizetype from,
                   qsizetype to) {
    return BestFit(recording, cue, from, to, 0, qsizetype(cue.size()));
}

// The recording with the cue at `at` taken away, at the volume it was heard with.
std::vector<int16_t> Without(std::span<const int16_t> recording, std::span<const int16_t> cue,
                             double at);

} // namespace varmintix::e2e
