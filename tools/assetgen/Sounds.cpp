#include "Sounds.h"

#include <cmath>
#include <numbers>

namespace assetgen {
namespace {

constexpr double Tau = 2 * std::numbers::pi;
constexpr double Peak = 0.86; // leaves head room: no sample reaches 0 or 255
// Pure high tones sound louder than a bark at the same peak; these bring them level.
constexpr double WhistlePeak = 0.7;
constexpr double ChirpPeak = 0.66;

// A whistle calling the dog out: a quick rising "fwee", then a longer "fweeet" that
// settles into a warble.
Track HereDog() {
    Track t = Silence(0.61);
    const std::vector<double> whistle = {1.0, 0.10, 0.03};
    AddTone(
        t, 0.015, 0.21, Glide({{0, 1050}, {0.12, 1850}, {0.21, 1780}}),
        [](double s) { return 0.8 * Gate(s, 0.21, 0.025, 0.05); }, whistle);
    AddTone(
        t, 0.27, 0.33,
        [](double s) {
            const double rise = Glide({{0, 1150}, {0.11, 2250}, {0.33, 2080}})(s);
            const double warble = s > 0.1 ? 28 * std::sin(Tau * 7 * (s - 0.1)) : 0;
            return rise + warble;
        },
        [](double s) { return Gate(s, 0.33, 0.02, 0.08); }, whistle);
    // The breath in the whistle.
    AddNoise(
        t, 0.015, 0.21, [](double s) { return 0.35 * Gate(s, 0.21, 0.02, 0.05); }, 1700, 3, 11);
    AddNoise(
        t, 0.27, 0.33, [](double s) { return 0.35 * Gate(s, 0.33, 0.02, 0.08); }, 2100, 3, 12);
    Finish(t, WhistlePeak);
    return t;
}

const std::vector<Formant> YelpVowel = {{850, 4, 1.0}, {1650, 6, 0.7}, {2750, 8, 0.35}};

// A hit dog's yelp, "kai!", then two fading whimpers.
Track DeadDog() {
    Track t = Silence(0.79);
    AddVoice(
        t, 0.005, 0.30, Glide({{0, 640}, {0.04, 1060}, {0.30, 470}}),
        [](double s) { return Gate(s, 0.30, 0.008, 0.12); }, YelpVowel, 0.04, 21);
    AddVoice(
        t, 0.36, 0.19, Glide({{0, 760}, {0.03, 900}, {0.19, 590}}),
        [](double s) { return 0.55 * Gate(s, 0.19, 0.012, 0.09); }, YelpVowel, 0.05, 22);
    AddVoice(
        t, 0.59, 0.19, Glide({{0, 700}, {0.03, 800}, {0.19, 440}}),
        [](double s) {
            return 0.33 * Gate(s, 0.19, 0.015, 0.1) * (0.8 + 0.2 * std::sin(Tau * 18 * s));
        },
        YelpVowel, 0.06, 23);
    Saturate(t, 1.6);
    Finish(t, Peak);
    return t;
}

// A short brass fanfare rising to a held chord: "ta-ta-ta-taaa".
Track Win() {
    Track t = Silence(0.47);
    const std::vector<double> brass = {1.0, 0.72, 0.52, 0.36, 0.25, 0.17, 0.11, 0.07};
    const double notes[] = {523.25, 659.25, 783.99};
    for (int i = 0; i < 3; ++i) {
        const double f = notes[i];
        AddTone(
            t, 0.005 + 0.078 * i, 0.075, Glide({{0, f * 0.97}, {0.012, f}}),
            [](double s) { return 0.8 * Gate(s, 0.075, 0.006, 0.02); }, brass);
    }
    const double chord[][2] = {{1046.5, 1.0}, {783.99, 0.5}, {659.25, 0.35}};
    for (const auto& [f, level] : chord) {
        AddTone(
            t, 0.24, 0.225,
            [f](double s) {
                return f * (1 + (s > 0.06 ? 0.006 * std::sin(Tau * 6 * (s - 0.06)) : 0));
            },
            [level](double s) { return level * 0.8 * Gate(s, 0.225, 0.008, 0.1); }, brass);
    }
    Finish(t, Peak);
    return t;
}

const std::vector<Formant> BarkVowel = {{520, 3, 1.0}, {1100, 4, 0.8}, {2500, 5, 0.35}};

// One short bark: the burst of its "r", then a voiced "uff" that jumps up and drops away.
void AddBark(Track& t, double start, double length, double pitch, double growl, double level,
             uint32_t seed) {
    AddNoise(
        t, start, 0.03, [level](double s) { return level * 0.45 * Gate(s, 0.03, 0.003, 0.022); },
        1300, 0.9, seed);
    AddVoice(
        t, start + 0.004, length,
        Glide({{0, pitch}, {0.025, pitch * 1.45}, {length, pitch * 0.72}}),
        [length, growl, level](double s) {
            const double body =
                Gate(s, length, 0.005, length * 0.8) * std::exp(-s / (length * 0.6));
            return level * body * (1 - growl + growl * (0.5 + 0.5 * std::sin(Tau * 41 * s)));
        },
        BarkVowel, 0.3, seed + 1);
}

// A single sharp bark, ringing back off the hills.
Track Dog1() {
    Track t = Silence(0.36);
    AddBark(t, 0.008, 0.17, 430, 0.2, 1.0, 31);
    AddEcho(t, 0.075, 0.32);
    AddEcho(t, 0.15, 0.12);
    Saturate(t, 3.0);
    Finish(t, Peak);
    return t;
}

// Three cheeky chirps, the last one stretched into a trill.
Track Dog2() {
    Track t = Silence(0.65);
    const std::vector<double> chirp = {1.0, 0.28, 0.08};
    for (int i = 0; i < 2; ++i) {
        AddTone(
            t, 0.015 + 0.15 * i, 0.10, Glide({{0, 1450}, {0.07, 2550}, {0.10, 2300}}),
            [](double s) { return 0.85 * Gate(s, 0.10, 0.006, 0.03); }, chirp);
    }
    AddTone(
        t, 0.32, 0.31,
        [](double s) {
            const double sweep = Glide({{0, 1400}, {0.08, 2700}, {0.31, 1900}})(s);
            return sweep + (s > 0.07 ? 130 * std::sin(Tau * 17 * (s - 0.07)) : 0);
        },
        [](double s) { return Gate(s, 0.31, 0.008, 0.09); }, chirp);
    Finish(t, ChirpPeak);
    return t;
}

// A rough "ruff-ruff", lower than the single bark.
Track Dog3() {
    Track t = Silence(0.58);
    AddBark(t, 0.008, 0.18, 330, 0.5, 1.0, 41);
    AddBark(t, 0.26, 0.2, 310, 0.55, 0.9, 43);
    AddEcho(t, 0.07, 0.25);
    Saturate(t, 3.0);
    Finish(t, Peak);
    return t;
}

// A fast scolding chatter that falls in pitch, topped with a last high yip.
Track Dog4() {
    Track t = Silence(0.62);
    const std::vector<double> chatter = {1.0, 0.4, 0.15};
    for (int i = 0; i < 8; ++i) {
        const double f = 2350 - 95.0 * i;
        AddTone(
            t, 0.01 + 0.058 * i, 0.04, Glide({{0, f * 0.85}, {0.015, f}, {0.04, f * 0.9}}),
            [](double s) { return 0.75 * Gate(s, 0.04, 0.004, 0.02); }, chatter);
        AddNoise(
            t, 0.01 + 0.058 * i, 0.02, [](double s) { return 0.25 * Gate(s, 0.02, 0.003, 0.01); },
            3000, 2, uint32_t(51 + i));
    }
    AddTone(
        t, 0.485, 0.12, Glide({{0, 1700}, {0.06, 2600}, {0.12, 2450}}),
        [](double s) { return Gate(s, 0.12, 0.006, 0.05); }, chatter);
    Finish(t, ChirpPeak);
    return t;
}

// The hammer falling on an empty chamber: a small catch, then the dry snap with a short
// metallic ring.
Track Empty() {
    Track t = Silence(0.16);
    AddNoise(
        t, 0.004, 0.004, [](double s) { return 0.5 * Gate(s, 0.004, 0.0008, 0.003); }, 3800, 1.5,
        61);
    AddRing(t, 0.004, 3100, 0.12, 0.004);
    AddNoise(
        t, 0.045, 0.006, [](double s) { return 1.2 * Gate(s, 0.006, 0.0008, 0.005); }, 2600, 0.8,
        62);
    AddRing(t, 0.045, 1900, 0.35, 0.012);
    AddRing(t, 0.045, 3400, 0.25, 0.008);
    AddRing(t, 0.045, 4700, 0.15, 0.005);
    AddRing(t, 0.045, 230, 0.3, 0.016);
    Finish(t, Peak);
    return t;
}

} // namespace

std::vector<SoundCue> MakeSounds() {
    return {
        {"HEREDOG", HereDog()}, {"DEADDOG", DeadDog()}, {"WIN", Win()},   {"DOG1", Dog1()},
        {"DOG2", Dog2()},       {"DOG3", Dog3()},       {"DOG4", Dog4()}, {"EMPTY", Empty()},
    };
}

} // namespace assetgen
