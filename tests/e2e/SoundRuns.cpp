/*
 * Splits a recording into stretches of sound and finds known cues in it by correlation. Matching
 * and taking away both read the cue through Placed, so they agree on what a start between two
 * samples means. The match ignores volume, while the taking away works out the volume first.
 * Positions outside the recording or the cue count as silence, so a cue may hang over either end.
 */
#include "SoundRuns.h"

#include "Assets.h"
#include "WidenedCues.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace varmintix::e2e {

std::vector<SoundRun> FindRuns(std::span<const int16_t> samples, int rate, double mergeGapMs) {
    // The default 150 ms at a rate of 48000 make 7200 samples.
    const auto mergeGap = qsizetype(mergeGapMs * rate / 1000);
    std::vector<SoundRun> runs;
    for (qsizetype i = 0; i < qsizetype(samples.size()); ++i) {
        if (std::abs(int(samples[size_t(i)])) < Audible)
            continue;
        // Measured from the last audible sample: with a gap of 7200, a distance of 7199 extends
        // the run and 7200 begins a new one.
        if (!runs.empty() && i - runs.back().last < mergeGap)
            runs.back().last = i;
        else
            runs.push_back({i, i});
    }
    return runs;
}

std::vector<int16_t> CueSamples(std::string_view name) {
    // The samples are copied into the result, which therefore outlives this local.
    WidenedCues widened;
    return widened.Of(assets::WavePcm(assets::Sound(name)))->samples;
}

double AudibleMs(std::string_view name, int rate) {
    const std::vector<int16_t> cue = CueSamples(name);
    const std::vector<SoundRun> runs = FindRuns(cue, rate);
    // From the start of the first run to the end of the last, so pauses between runs count as
    // well.
    return runs.empty() ? 0 : 1000.0 * double(runs.back().last - runs.front().first) / rate;
}

namespace {

// The cue's sample i as heard when it starts at `at`: between two of its samples when `at`
// falls between two of the recording's.
class Placed {
public:
    // Rounding down keeps the delay in [0, 1) for negative starts too: -0.25 gives start -1 and
    // delay 0.75.
    Placed(std::span<const int16_t> cue, double at)
        : cue_(cue), start_(qsizetype(std::floor(at))), delay_(at - std::floor(at)) {}
    qsizetype Start() const { return start_; }
    // With a delay of 0.25, three quarters of sample i and one quarter of the one before it.
    double operator[](qsizetype i) const { return (1 - delay_) * At(i) + delay_ * At(i - 1); }

private:
    double At(qsizetype i) const {
        return i >= 0 && i < qsizetype(cue_.size()) ? cue_[size_t(i)] : 0;
    }
    std::span<const int16_t> cue_;
    qsizetype start_;
    double delay_;
};

double SampleAt(std::span<const int16_t> recording, qsizetype i) {
    return i >= 0 && i < qsizetype(recording.size()) ? recording[size_t(i)] : 0;
}

} // namespace

double Correlation(std::span<const int16_t> recording, double at, std::span<const int16_t> cue,
                   qsizetype begin, qsizetype end) {
    const Placed placed(cue, at);
    double both = 0, heard = 0, played = 0;
    for (qsizetype i = begin; i < end; ++i) {
        const double x = SampleAt(recording, placed.Start() + i);
        const double y = placed[i];
        both += x * y;
        heard += x * x;
        played += y * y;
    }
    // Silence on either side gives 0 instead of a division by zero.
    return heard > 0 && played > 0 ? both / std::sqrt(heard * played) : 0;
}

Fit BestFit(std::span<const int16_t> recording, std::span<const int16_t> cue, qsizetype from,
            qsizetype to, qsizetype begin, qsizetype end) {
    Fit best;
    // Quarters are exact in binary, so the steps add up without drift; from 0 to 10 makes 41
    // tries, each over the whole range of cue samples.
    for (double at = double(from); at <= double(to); at += 0.25) {
        const double c = Correlation(recording, at, cue, begin, end);
        // Of equal fits the earliest stays. When nothing correlates above 0 the result is the
        // default Fit, whose position then means nothing.
        if (c > best.correlation)
            best = {at, c};
    }
    return best;
}

std::vector<int16_t> Without(std::span<const int16_t> recording, std::span<const int16_t> cue,
                             double at) {
    const Placed placed(cue, at);
    // One more than the cue has, because a start between two samples spreads the last one into the
    // next place.
    const auto length = qsizetype(cue.size()) + 1;
    double both = 0, played = 0;
    for (qsizetype i = 0; i < length; ++i) {
        both += SampleAt(recording, placed.Start() + i) * placed[i];
        played += placed[i] * placed[i];
    }
    // The least-squares volume: a recording that holds the cue at half strength gives 0.5. A
    // silent cue takes nothing away.
    const double gain = played > 0 ? both / played : 0;
    std::vector<int16_t> remains(recording.begin(), recording.end());
    for (qsizetype i = 0; i < length; ++i) {
        const qsizetype r = placed.Start() + i;
        // The cue's overhang is skipped. The difference can leave the 16-bit range, as 32000 less
        // -2000 does, and is held at 32767 then.
        if (r >= 0 && r < qsizetype(remains.size()))
            remains[size_t(r)] = int16_t(
                std::clamp(std::lround(remains[size_t(r)] - gain * placed[i]), -32768L, 32767L));
    }
    return remains;
}

} // namespace varmintix::e2e
