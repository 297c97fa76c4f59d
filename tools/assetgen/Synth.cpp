/*
 * Synthesises sounds by adding events into a Track of doubles. Silence fixes the track's length;
 * the tone, voice, noise and ring functions then mix into it at a start time, and whatever runs
 * past the end is cut off. Gate and Glide supply the loudness and pitch curves, read in seconds
 * from the event's own start. AddEcho and Saturate work on the whole mix so far, and Finish
 * belongs last because it sets the final level.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace assetgen {
namespace {

constexpr double Tau = 2 * std::numbers::pi;

size_t SampleAt(double seconds) {
    return size_t(std::lround(seconds * SampleRate));
}

// Smoothstep: the slope is zero at 0 and 1, so a glide has no kink at its points.
double Ease(double t) {
    return t * t * (3 - 2 * t);
}

// Partials fade out towards the band limit instead of dropping out, which would tick as a
// sweeping pitch carries them across it.
double BandWeight(double partial) {
    // Full weight up to 4100 Hz, half at 4550, none from 5000.
    return std::clamp((HighestPartial - partial) / 900.0, 0.0, 1.0);
}

} // namespace

Track Silence(double seconds) {
    return Track(SampleAt(seconds), 0.0);
}

// Xorshift: a nonzero state never becomes zero, which is why the constructor replaces seed 0.
// States 1 to 4294967295 map onto just above -1 up to 1.
double Noise::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return double(state_) / 2147483647.5 - 1.0;
}

// The coefficients are divided by a0 up front. The weight of the previous input is zero in this
// filter, so there is no b1_.
BandPass::BandPass(double centre, double q) {
    const double w = Tau * centre / SampleRate;
    const double alpha = std::sin(w) / (2 * q);
    const double a0 = 1 + alpha;
    b0_ = alpha / a0;
    b2_ = -alpha / a0;
    a1_ = -2 * std::cos(w) / a0;
    a2_ = (1 - alpha) / a0;
}

double BandPass::operator()(double x) {
    const double y = b0_ * x + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

// Attack and release multiply, so they may overlap in a short event. A zero attack or release is
// never divided by, as the early return has already taken the times where it would apply.
double Gate(double t, double length, double attack, double release) {
    if (t <= 0 || t >= length)
        return 0;
    double g = 1;
    if (t < attack)
        g *= 0.5 - 0.5 * std::cos(std::numbers::pi * t / attack);
    if (t > length - release)
        g *= 0.5 - 0.5 * std::cos(std::numbers::pi * (length - t) / release);
    return g;
}

// Needs at least one point, in rising time order. {0, 1050}, {0.12, 1850} gives 1450 at 0.06. Two
// points at the same time make a jump, not a division by zero.
Curve Glide(std::initializer_list<std::pair<double, double>> points) {
    // Copied because the list's storage does not outlive the call, while the returned curve does.
    std::vector<std::pair<double, double>> p(points);
    return [p](double t) {
        if (t <= p.front().first)
            return p.front().second;
        for (size_t i = 1; i < p.size(); ++i) {
            if (t <= p[i].first) {
                const double u = (t - p[i - 1].first) / (p[i].first - p[i - 1].first);
                return p[i - 1].second + (p[i].second - p[i - 1].second) * Ease(u);
            }
        }
        return p.back().second;
    };
}

void AddTone(Track& track, double start, double length, const Curve& frequency,
             const Curve& amplitude, const std::vector<double>& harmonics) {
    const size_t first = SampleAt(start);
    const size_t count = SampleAt(length);
    double phase = 0;
    for (size_t i = 0; i < count && first + i < track.size(); ++i) {
        const double t = double(i) / SampleRate;
        const double f = frequency(t);
        double v = 0;
        for (size_t k = 0; k < harmonics.size(); ++k) {
            const double partial = f * double(k + 1);
            if (partial >= HighestPartial)
                break;
            v += harmonics[k] * BandWeight(partial) * std::sin(phase * double(k + 1));
        }
        track[first + i] += amplitude(t) * v;
        // Phase is summed sample by sample so that a changing pitch stays continuous; computing it
        // from f * t would jump. Wrapping at a full turn is harmless because the harmonics are
        // whole multiples.
        phase = std::fmod(phase + Tau * f / SampleRate, Tau);
    }
}

void AddVoice(Track& track, double start, double length, const Curve& frequency,
              const Curve& amplitude, const std::vector<Formant>& formants, double breath,
              uint32_t seed) {
    const size_t first = SampleAt(start);
    const size_t count = SampleAt(length);
    // One filter per formant, in the same order, each keeping its own memory across samples.
    std::vector<BandPass> filters;
    for (const Formant& f : formants)
        filters.emplace_back(f.centre, f.q);
    Noise noise(seed);
    double phase = 0;
    for (size_t i = 0; i < count && first + i < track.size(); ++i) {
        const double t = double(i) / SampleRate;
        const double f = frequency(t);
        // Harmonics falling off as a vocal pulse does, up to the band limit.
        double source = 0;
        // The frequency curve must stay above zero, or this loop has no end.
        for (int k = 1; f * k < HighestPartial; ++k)
            source += BandWeight(f * k) * std::sin(phase * k) / std::pow(double(k), 0.9);
        source = source * 0.35 + breath * noise.next();
        // A little of the unfiltered source is kept beneath the formants, which run side by side
        // and not in series.
        double v = 0.15 * source;
        for (size_t n = 0; n < filters.size(); ++n)
            v += formants[n].gain * filters[n](source);
        track[first + i] += amplitude(t) * v;
        phase = std::fmod(phase + Tau * f / SampleRate, Tau);
    }
}

void AddNoise(Track& track, double start, double length, const Curve& amplitude, double centre,
              double q, uint32_t seed) {
    const size_t first = SampleAt(start);
    const size_t count = SampleAt(length);
    BandPass filter(centre, q);
    Noise noise(seed);
    for (size_t i = 0; i < count && first + i < track.size(); ++i) {
        const double t = double(i) / SampleRate;
        // The envelope comes after the filter, so the filter's own ringing is shaped and cut by it
        // too.
        track[first + i] += amplitude(t) * filter(noise.next());
    }
}

void AddRing(Track& track, double start, double frequency, double amplitude, double decay) {
    const size_t first = SampleAt(start);
    // After eight decay times the ring is down to e^-8, about 0.0003 of its level, so stopping
    // there is not heard as a step.
    const size_t count = SampleAt(decay * 8);
    for (size_t i = 0; i < count && first + i < track.size(); ++i) {
        const double t = double(i) / SampleRate;
        const double onset = std::min(1.0, t / 0.0008); // no step even in a click
        track[first + i] +=
            amplitude * onset * std::exp(-t / decay) * std::sin(Tau * frequency * t);
    }
}

void AddEcho(Track& track, double delay, double gain) {
    const size_t d = SampleAt(delay);
    // Runs backwards so that track[i - d] is still without this echo; forwards, the echo would
    // repeat itself. Separate calls do compound: 0.075 s at 0.32, then 0.15 s at 0.12, also leaves
    // a copy at 0.225 s at about 0.038.
    for (size_t i = track.size(); i-- > d;)
        track[i] += gain * track[i - d];
}

void Saturate(Track& track, double drive) {
    double loudest = 0;
    for (double v : track)
        loudest = std::max(loudest, std::abs(v));
    if (loudest == 0)
        return;
    // Scaled by the loudest sample, so the result peaks at 1 whatever the input level. With drive
    // 3, a sample at half the peak rises to about 0.91.
    for (double& v : track)
        v = std::tanh(drive * v / loudest) / std::tanh(drive);
}

void Finish(Track& track, double peak) {
    if (track.empty())
        return;
    double mean = 0;
    for (double v : track)
        mean += v;
    mean /= double(track.size());
    // Capping each fade at half the track keeps them from overlapping, and a one-sample track gets
    // none.
    const size_t fadeIn = std::min(track.size() / 2, SampleAt(0.003));
    const size_t fadeOut = std::min(track.size() / 2, SampleAt(0.012));
    for (size_t i = 0; i < track.size(); ++i) {
        double g = 1;
        if (i < fadeIn)
            g = 0.5 - 0.5 * std::cos(std::numbers::pi * double(i) / double(fadeIn));
        const size_t fromEnd = track.size() - 1 - i;
        if (fromEnd < fadeOut)
            g *= 0.5 - 0.5 * std::cos(std::numbers::pi * double(fromEnd) / double(fadeOut));
        // The offset goes before the fade; removed afterwards, it would lift the silent ends off
        // zero. Scaling waits until both are done because they change the loudest sample.
        track[i] = (track[i] - mean) * g;
    }
    double loudest = 0;
    for (double v : track)
        loudest = std::max(loudest, std::abs(v));
    if (loudest > 0)
        for (double& v : track)
            v *= peak / loudest;
}

} // namespace assetgen
