#pragma once

// Small building blocks for the game's sounds: band-limited tones, noise, resonant filters
// and smooth envelopes, all at the game's 11025 samples per second.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

namespace assetgen {

inline constexpr int SampleRate = 11025;
// Harmonics above this are left out, well clear of the 5512 Hz limit of the rate.
inline constexpr double HighestPartial = 5000.0;

using Track = std::vector<double>;
using Curve = std::function<double(double)>; // a value over seconds since the event began

Track Silence(double seconds);

// Repeatable white noise in [-1, 1].
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1u) {}
    double next();

private:
    uint32_t state_;
};

// A two-pole resonator (band pass, unit gain at its centre): enough to give a voice its
// vowel and a click its ring.
class BandPass {
public:
    BandPass(double centre, double q);
    double operator()(double x);

private:
    double b0_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Smooth rise and fall: 0 before `attack` ends ramps to 1, holds, and falls to 0 over the
// last `release` seconds of `length`. Raised-cosine edges, so nothing clicks.
double Gate(double t, double length, double attack, double release);

// A curve through (time, value) points, eased between them; flat outside.
Curve Glide(std::initializer_list<std::pair<double, double>> points);

// Adds a tone that starts at `start` for `length` seconds, its pitch and loudness following
// the curves, its timbre the weights of harmonics 1, 2, 3, ...
void AddTone(Track& track, double start, double length, const Curve& frequency,
             const Curve& amplitude, const std::vector<double>& harmonics);

// Adds a harmonically rich voice (a glottal-like pulse train) shaped by formant resonators
// given as (centre Hz, Q, gain); `breath` mixes in noise.
struct Formant {
    double centre, q, gain;
};
void AddVoice(Track& track, double start, double length, const Curve& frequency,
              const Curve& amplitude, const std::vector<Formant>& formants, double breath,
              uint32_t seed);

// Adds filtered noise shaped by an amplitude curve.
void AddNoise(Track& track, double start, double length, const Curve& amplitude, double centre,
              double q, uint32_t seed);

// Adds a decaying sine ring: the resonance of something struck.
void AddRing(Track& track, double start, double frequency, double amplitude, double decay);

// Adds a single echo of the whole track, `delay` seconds later: the ring of open ground.
void AddEcho(Track& track, double delay, double gain);

// Rounds off the loudest peaks (tanh, `drive` times into the curve), so a short burst does
// not set the level of the whole sound; also roughens a voice a little.
void Saturate(Track& track, double drive);

// Readies a track for 8-bit output: removes any offset, fades the first and last
// milliseconds so the sound starts and ends on silence, and scales the loudest sample to
// `peak` of full scale.
void Finish(Track& track, double peak);

} // namespace assetgen
