#include "Landscape.h"

#include "Palette.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string_view>
#include <vector>

namespace assetgen {
namespace {

// ---- repeatable noise ------------------------------------------------------------------

uint32_t Hash(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

double Hash01(int x, int y, uint32_t seed) {
    return double(Hash(x, y, seed)) / 4294967295.0;
}

double Smooth(double t) {
    return t * t * (3 - 2 * t);
}

// Value noise in [0, 1] on a lattice of `cell` pixels.
double ValueNoise(double x, double y, double cell, uint32_t seed) {
    const double fx = x / cell, fy = y / cell;
    const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
    const double tx = Smooth(fx - ix), ty = Smooth(fy - iy);
    const double a = Hash01(ix, iy, seed), b = Hash01(ix + 1, iy, seed);
    const double c = Hash01(ix, iy + 1, seed), d = Hash01(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// ---- colours ---------------------------------------------------------------------------

// Colours that must be exact: the burrows and the dog head share them, so a popped-up dog
// fits its burrow pixel for pixel.
enum FixedColour : int {
    MoundBody,
    MoundLight,
    MoundShadow,
    MoundLip,
    HoleEdge,
    HoleDeep,
    DogOutline,
    DogEar,
    DogFur,
    DogLight,
    EyeWhite,
    Pupil,
    Nose,
    Mouth,
    FixedCount
};

const std::vector<Rgb> FixedPalette = {
    {96, 64, 40},    // MoundBody: dark turned earth
    {134, 95, 60},   // MoundLight
    {62, 40, 25},    // MoundShadow
    {150, 112, 74},  // MoundLip
    {44, 28, 18},    // HoleEdge
    {18, 10, 6},     // HoleDeep
    {40, 22, 10},    // DogOutline
    {122, 68, 30},   // DogEar
    {196, 126, 56},  // DogFur
    {240, 204, 148}, // DogLight
    {255, 255, 255}, // EyeWhite
    {0, 0, 0},       // Pupil
    {236, 84, 110},  // Nose
    {120, 36, 30},   // Mouth
};

Colour C(int r, int g, int b) {
    return {float(r), float(g), float(b)};
}

// ---- the burrow and the dog ------------------------------------------------------------

// A mound of dug-out earth with the opening at its foot, relative to the dog's corner.
// The whole dog rectangle lies on the mound's flat body, so the head picture's ground is
// just the mound colour and the opening.
constexpr double MoundCentreX = 5.5;
constexpr double MoundBase = 14.0;
constexpr double MoundHalfWidth = 11.5;
constexpr double MoundHeight = 17.0;

bool InMound(int dx, int dy) {
    const double u = std::abs(dx + 0.5 - MoundCentreX) / MoundHalfWidth;
    const double v = (MoundBase - (dy + 0.5)) / MoundHeight;
    if (v < 0 || v > 1 || u > 1)
        return false;
    return std::pow(u, 2.4) + std::pow(v, 2.4) <= 1.0;
}

double HoleDistance(int dx, int dy) {
    const double u = (dx + 0.5 - MoundCentreX) / 4.6;
    const double v = (dy + 0.5 - 11.0) / 2.1;
    return u * u + v * v;
}

bool InHole(int dx, int dy) {
    return HoleDistance(dx, dy) <= 1.0;
}

bool InDogRect(int dx, int dy) {
    return dx >= 0 && dy >= 0 && dx < DogWidth && dy < DogHeight;
}

std::optional<int> BurrowColour(int dx, int dy) {
    if (!InMound(dx, dy))
        return std::nullopt;
    if (InHole(dx, dy))
        return HoleDistance(dx, dy) > 0.55 ? HoleEdge : HoleDeep;
    if (InHole(dx, dy + 1))
        return MoundLip;
    if (!InMound(dx, dy - 1) || !InMound(dx - 1, dy - 1))
        return MoundLight;
    if (!InMound(dx + 1, dy) || !InMound(dx, dy + 1))
        return MoundShadow;
    if (!InDogRect(dx, dy)) {
        // Roundness on the flanks, away from the dog's rectangle.
        const bool right = dx + 0.5 > MoundCentreX;
        if (right && ((dx + dy) & 1) == 0)
            return MoundShadow;
        if (!right && dy < 6 && ((dx + dy) & 1) == 0)
            return MoundLight;
    }
    return MoundBody;
}

// The head, row by row; '.' leaves the burrow showing.
constexpr std::array<std::string_view, DogHeight> HeadRows = {
    "..ooooooo..", //
    ".obbbbbbbo.", //
    "oeebbbbbeeo", //
    "oeewkbkweeo", //
    "oeewkbkweeo", //
    "oeblllllbeo", //
    ".oblnnnlbo.", //
    "..oblnlbo..", //
    "..obmmmbo..", //
    "...obbbo...", //
    "...obbbo...", //
    "...obbbo...", //
};

std::optional<int> HeadColour(char c) {
    switch (c) {
    case 'o':
        return DogOutline;
    case 'e':
        return DogEar;
    case 'b':
        return DogFur;
    case 'l':
        return DogLight;
    case 'w':
        return EyeWhite;
    case 'k':
        return Pupil;
    case 'n':
        return Nose;
    case 'm':
        return Mouth;
    default:
        return std::nullopt;
    }
}

// ---- the scene -------------------------------------------------------------------------

struct ControlPoint {
    double x, y;
};

// A smooth crest line through control points (Catmull-Rom), with a little noise.
class Crest {
public:
    Crest(std::vector<ControlPoint> points, double wiggle, uint32_t seed)
        : p_(std::move(points)), wiggle_(wiggle), seed_(seed) {}

    double operator()(double x) const {
        size_t i = 0;
        while (i + 2 < p_.size() && x > p_[i + 1].x)
            ++i;
        const ControlPoint& a = p_[i > 0 ? i - 1 : i];
        const ControlPoint& b = p_[i];
        const ControlPoint& c = p_[i + 1];
        const ControlPoint& d = p_[i + 2 < p_.size() ? i + 2 : i + 1];
        const double t = std::clamp((x - b.x) / (c.x - b.x), 0.0, 1.0);
        const double t2 = t * t, t3 = t2 * t;
        const double y =
            0.5 * ((2 * b.y) + (-a.y + c.y) * t + (2 * a.y - 5 * b.y + 4 * c.y - d.y) * t2 +
                   (-a.y + 3 * b.y - 3 * c.y + d.y) * t3);
        return y + wiggle_ * (ValueNoise(x, 0, 9, seed_) - 0.5) +
               0.4 * wiggle_ * (ValueNoise(x, 0, 3.5, seed_ + 1) - 0.5);
    }
    double slope(double x) const { return ((*this)(x + 1) - (*this)(x - 1)) / 2; }

private:
    std::vector<ControlPoint> p_;
    double wiggle_;
    uint32_t seed_;
};

void DrawSky(Canvas& canvas) {
    const Colour top = C(38, 92, 186), middle = C(92, 156, 226), horizon = C(208, 228, 240);
    for (int y = 0; y < canvas.height; ++y) {
        const double t = y / 200.0;
        const Colour base = t < 0.55
                                ? Mix(top, middle, float(t / 0.55))
                                : Mix(middle, horizon, float(std::min(1.0, (t - 0.55) / 0.45)));
        for (int x = 0; x < canvas.width; ++x)
            canvas.at(x, y) = base;
    }
    // A soft sun high on the right, with its glow.
    const double sx = 446, sy = 44;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            const double d = std::hypot(x + 0.5 - sx, y + 0.5 - sy);
            const double glow = std::exp(-d / 38.0) * 0.55;
            canvas.blend(x, y, C(255, 244, 200), float(glow));
            canvas.blend(x, y, C(255, 252, 228), float(std::clamp(11.5 - d, 0.0, 1.0)));
        }
    }
}

struct Cloud {
    double x, y, width;
    uint32_t seed;
};

void DrawClouds(Canvas& canvas) {
    const Cloud clouds[] = {
        {62, 38, 70, 1}, {196, 78, 54, 2}, {318, 30, 84, 3}, {238, 128, 40, 4}, {470, 112, 58, 5}};
    for (const Cloud& cl : clouds) {
        // A cloud is a row of puffs, tallest in the middle, flat-bottomed.
        struct Puff {
            double x, y, r;
        };
        std::vector<Puff> puffs;
        const int count = int(cl.width / 11);
        for (int i = 0; i < count; ++i) {
            const double f = (i + 0.5) / count;
            const double r = (cl.width * 0.16) * (0.6 + 0.7 * std::sin(std::numbers::pi * f)) *
                             (0.85 + 0.3 * Hash01(i, 0, cl.seed));
            puffs.push_back({cl.x - cl.width / 2 + f * cl.width, cl.y - r * 0.45, r});
        }
        const double bottom = cl.y + cl.width * 0.06;
        for (int y = int(cl.y - cl.width * 0.45); y <= int(bottom) + 1; ++y) {
            for (int x = int(cl.x - cl.width * 0.7); x <= int(cl.x + cl.width * 0.7); ++x) {
                double inside = 0, lit = 0;
                for (const Puff& p : puffs) {
                    const double dx = x + 0.5 - p.x, dy = y + 0.5 - p.y;
                    const double d = std::hypot(dx, dy);
                    const double cover = std::clamp(p.r - d + 0.5, 0.0, 1.0);
                    if (cover > inside) {
                        inside = cover;
                        lit = std::clamp(0.5 - (dx * 0.35 + dy * 0.9) / (p.r * 1.6), 0.0, 1.0);
                    }
                }
                inside *= std::clamp(bottom - y, 0.0, 1.0);
                if (inside <= 0)
                    continue;
                const double underside =
                    std::clamp((y - (cl.y - cl.width * 0.1)) / (cl.width * 0.2), 0.0, 1.0);
                Colour c = Mix(C(214, 224, 238), C(255, 255, 255), float(lit));
                c = Mix(c, C(190, 204, 224), float(underside * 0.6));
                canvas.blend(x, y, c, float(inside * 0.96));
            }
        }
    }
}

// Fills everything below a crest with a shaded ground, anti-aliased along the crest.
template <typename Shade> void FillBelow(Canvas& canvas, const Crest& crest, Shade shade) {
    for (int x = 0; x < canvas.width; ++x) {
        const double top = crest(x + 0.5);
        for (int y = std::max(0, int(std::floor(top))); y < canvas.height; ++y) {
            const double cover = std::clamp(y + 1 - top, 0.0, 1.0);
            if (cover > 0)
                canvas.blend(x, y, shade(x, y, y + 0.5 - top), float(cover));
        }
    }
}

void DrawMountains(Canvas& canvas) {
    const Crest ridge({{-20, 150},
                       {40, 138},
                       {110, 152},
                       {170, 132},
                       {250, 150},
                       {330, 128},
                       {400, 146},
                       {460, 136},
                       {540, 150}},
                      5, 101);
    FillBelow(canvas, ridge, [&](int x, int y, double depth) {
        const double light = std::clamp(-ridge.slope(x + 0.5) * 0.6, -0.3, 0.3);
        Colour c =
            Mix(C(128, 148, 196), C(168, 186, 220), float(std::clamp(depth / 30.0, 0.0, 1.0)));
        c = c * float(1 + light * 0.5);
        c = c * float(0.97 + 0.06 * ValueNoise(x, y, 6, 102));
        return c;
    });
}

struct Tree {
    double x, base, height;
    int kind; // 0 round, 1 pointed
};

void DrawTrees(Canvas& canvas, const Crest& ridge) {
    // The far ridge the trees stand on.
    FillBelow(canvas, ridge, [&](int x, int y, double depth) {
        Colour c = Mix(C(112, 150, 78), C(86, 126, 64), float(std::clamp(depth / 16.0, 0.0, 1.0)));
        return c * float(0.94 + 0.12 * ValueNoise(x, y, 2.5, 111));
    });
    std::vector<Tree> trees;
    double x = 4;
    uint32_t i = 0;
    while (x < canvas.width + 6) {
        const double h = 9 + 7 * Hash01(int(i), 1, 112);
        trees.push_back({x, ridge(x) + 2, h, Hash01(int(i), 2, 112) < 0.3 ? 1 : 0});
        x += 10 + 9 * Hash01(int(i), 3, 112);
        ++i;
    }
    for (const Tree& t : trees) {
        const double trunkTop = t.base - t.height * 0.45;
        for (int y = int(trunkTop); y <= int(t.base); ++y)
            for (int dx = 0; dx < 2; ++dx)
                canvas.blend(int(t.x) + dx, y, dx == 0 ? C(104, 70, 40) : C(74, 48, 28), 1);
        const double cx = t.x + 1, cy = t.base - t.height * 0.62;
        const double r = t.height * 0.42;
        for (int y = int(cy - t.height * 0.6); y <= int(cy + r + 1); ++y) {
            for (int px = int(cx - r - 2); px <= int(cx + r + 2); ++px) {
                const double dx = px + 0.5 - cx, dy = y + 0.5 - cy;
                double inside;
                if (t.kind == 1) {
                    // A pointed crown: wide at the bottom, narrowing to the tip.
                    const double tip = cy - t.height * 0.55;
                    const double halfWidth =
                        r * std::clamp((y + 0.5 - tip) / (cy + r - tip), 0.0, 1.0);
                    inside = std::clamp(halfWidth - std::abs(dx) + 0.5, 0.0, 1.0) *
                             std::clamp(cy + r - (y + 0.5) + 0.5, 0.0, 1.0);
                } else {
                    const double lumpy = r * (0.92 + 0.16 * ValueNoise(px, y, 2, 113));
                    inside = std::clamp(lumpy - std::hypot(dx, dy * 1.05) + 0.5, 0.0, 1.0);
                }
                if (inside <= 0)
                    continue;
                const double lit = std::clamp(0.5 - (dx * 0.7 + dy * 0.7) / (r * 1.6), 0.0, 1.0);
                Colour c = Mix(C(34, 82, 38), C(118, 170, 72), float(lit));
                c = c * float(0.9 + 0.2 * Hash01(px, y, 114));
                canvas.blend(px, y, c, float(inside));
            }
        }
    }
}

struct Layer {
    Crest crest;
    Colour sand;
};

void DrawHills(Canvas& canvas, const std::vector<Layer>& layers) {
    for (size_t n = 0; n < layers.size(); ++n) {
        const Layer& layer = layers[n];
        const Crest* front = n + 1 < layers.size() ? &layers[n + 1].crest : nullptr;
        FillBelow(canvas, layer.crest, [&](int x, int y, double depth) {
            const double slope = layer.crest.slope(x + 0.5);
            double light = 1.0 - 0.22 * (1 - std::exp(-depth / 22.0)); // darker down the slope
            light += std::clamp(-slope * 0.35, -0.12, 0.12);           // sun from the left
            if (depth < 1.5)
                light += 0.10; // the sunlit rim of the crest
            if (front) {
                const double above = front->operator()(x + 0.5) - (y + 0.5);
                if (above >= 0 && above < 7)
                    light -= 0.10 * (7 - above) / 7; // shade where the nearer dune rises
            }
            const double grain = ValueNoise(x, y, 3, 200 + uint32_t(n)) - 0.5;
            const double ripple =
                std::sin((x * 0.13 + y * 0.9 + 6 * ValueNoise(x, y, 40, 210 + uint32_t(n))) * 1.1);
            light += 0.05 * grain + 0.018 * ripple;
            Colour c = layer.sand * float(light);
            if (Hash01(x, y, 220 + uint32_t(n)) < 0.035)
                c = c * 0.86f; // scattered darker grains
            return c;
        });
    }
}

bool NearAnyBurrow(double x, double y, double margin) {
    for (int n = 0; n < 10; ++n) {
        const Point p = DogCorner(n);
        const double cx = p.x + MoundCentreX, cy = p.y + 7;
        if (std::abs(x - cx) < MoundHalfWidth + margin && std::abs(y - cy) < 10 + margin)
            return true;
    }
    return false;
}

void DrawScrub(Canvas& canvas, const std::vector<Layer>& layers) {
    // Small dry bushes and pebbles on the nearer dunes, clear of the burrows.
    for (uint32_t i = 0; i < 70; ++i) {
        const double x = 6 + Hash01(int(i), 0, 300) * 500;
        const size_t n = 2 + size_t(Hash01(int(i), 1, 300) * double(layers.size() - 2));
        const double top = layers[n].crest(x);
        const double bottom = n + 1 < layers.size() ? layers[n + 1].crest(x) : LandscapeHeight;
        const double y = top + 5 + Hash01(int(i), 2, 300) * std::max(0.0, bottom - top - 8);
        if (y >= LandscapeHeight - 2 || NearAnyBurrow(x, y, 6))
            continue;
        const bool bush = Hash01(int(i), 3, 300) < 0.45;
        const double scale = 0.7 + 0.4 * double(n) / double(layers.size());
        if (bush) {
            const double r = (2.5 + 2 * Hash01(int(i), 4, 300)) * scale * 1.3;
            for (int py = int(y - r * 1.4); py <= int(y + 1); ++py) {
                for (int px = int(x - r - 1); px <= int(x + r + 1); ++px) {
                    const double dx = px + 0.5 - x, dy = (py + 0.5 - y) / 1.3;
                    const double inside = std::clamp(r - std::hypot(dx, dy) + 0.5, 0.0, 1.0) *
                                          std::clamp(y + 1 - py, 0.0, 1.0);
                    if (inside <= 0)
                        continue;
                    const double lit = std::clamp(0.5 - (dx + dy) / (r * 2), 0.0, 1.0);
                    Colour c = Mix(C(74, 92, 40), C(140, 156, 72), float(lit));
                    c = c * float(0.85 + 0.3 * Hash01(px, py, 301));
                    canvas.blend(px, py, c, float(inside));
                }
            }
            for (int px = int(x - r - 1); px <= int(x + r + 2); ++px) // its shadow
                canvas.blend(px + 1, int(y + 1),
                             canvas.at(std::clamp(px + 1, 0, canvas.width - 1), int(y + 1)) * 0.8f,
                             0.8f);
        } else {
            const double r = (1.2 + 1.6 * Hash01(int(i), 4, 300)) * scale;
            for (int py = int(y - r - 1); py <= int(y + r + 1); ++py) {
                for (int px = int(x - r * 1.5 - 1); px <= int(x + r * 1.5 + 1); ++px) {
                    const double dx = (px + 0.5 - x) / 1.5, dy = py + 0.5 - y;
                    const double inside = std::clamp(r - std::hypot(dx, dy) + 0.5, 0.0, 1.0);
                    if (inside <= 0)
                        continue;
                    const double lit = std::clamp(0.5 - (dx + dy) / (r * 2), 0.0, 1.0);
                    canvas.blend(px, py, Mix(C(112, 100, 88), C(196, 186, 170), float(lit)),
                                 float(inside));
                }
            }
        }
    }
}

void DrawBurrows(Canvas& canvas) {
    for (int n = 0; n < 10; ++n) {
        const Point p = DogCorner(n);
        // The shadow the mound throws on the sand, and loose earth at its foot.
        for (int dy = 4; dy <= 18; ++dy) {
            for (int dx = -10; dx <= 22; ++dx) {
                const double sx = (dx + 0.5 - (MoundCentreX + 3.5)) / 12.5;
                const double sy = (dy + 0.5 - 14.5) / 3.2;
                const double s = 1 - (sx * sx + sy * sy);
                if (s > 0)
                    canvas.blend(p.x + dx, p.y + dy,
                                 canvas.at(std::clamp(p.x + dx, 0, canvas.width - 1),
                                           std::clamp(p.y + dy, 0, canvas.height - 1)) *
                                     0.72f,
                                 float(std::min(1.0, s * 2.5)));
                const double ex = (dx + 0.5 - MoundCentreX) / 14.0, ey = (dy + 0.5 - 14.0) / 2.6;
                const double e = 1 - (ex * ex + ey * ey);
                if (e > 0 && Hash01(p.x + dx, p.y + dy, 400) < e * 0.9)
                    canvas.blend(p.x + dx, p.y + dy,
                                 Colour::Of(FixedPalette[MoundBody]) *
                                     float(1.1 + 0.25 * Hash01(dx, dy, 401)),
                                 0.75f);
            }
        }
        for (int dy = -4; dy <= 16; ++dy) {
            for (int dx = -13; dx <= 24; ++dx) {
                if (!canvas.contains(p.x + dx, p.y + dy))
                    continue;
                if (const auto index = BurrowColour(dx, dy)) {
                    canvas.fixed(p.x + dx, p.y + dy) = *index;
                    canvas.at(p.x + dx, p.y + dy) = Colour::Of(FixedPalette[size_t(*index)]);
                }
            }
        }
    }
}

std::vector<Layer> Dunes() {
    // Back to front. Each dog's mound sits just below the crest of its own dune and above
    // the crest of the next, so the dunes overlap the way the burrows need.
    return {
        {Crest({{-20, 190},
                {60, 186},
                {150, 194},
                {260, 188},
                {330, 192},
                {390, 193},
                {450, 186},
                {540, 190}},
               3, 501),
         C(230, 204, 158)},
        {Crest({{-20, 214},
                {40, 222},
                {119, 209},
                {180, 216},
                {226, 214},
                {262, 203},
                {289, 219},
                {340, 214},
                {372, 224},
                {392, 232},
                {412, 224},
                {440, 217},
                {540, 222}},
               2.5, 502),
         C(234, 194, 130)},
        {Crest({{-20, 246},
                {24, 246},
                {70, 252},
                {119, 250},
                {180, 256},
                {226, 258},
                {289, 262},
                {350, 256},
                {400, 250},
                {437, 246},
                {480, 248},
                {540, 244}},
               3, 503),
         C(220, 174, 108)},
        {Crest({{-20, 288},
                {30, 284},
                {85, 270},
                {160, 278},
                {250, 286},
                {330, 282},
                {437, 282},
                {540, 288}},
               3, 504),
         C(228, 180, 112)},
        {Crest({{-20, 314}, {85, 308}, {200, 318}, {300, 306}, {389, 296}, {470, 306}, {540, 310}},
               3, 505),
         C(210, 154, 90)},
        {Crest({{-20, 352}, {120, 340}, {260, 352}, {389, 338}, {540, 346}}, 3, 506),
         C(218, 162, 94)},
    };
}

} // namespace

LandscapePictures MakeLandscape() {
    Canvas canvas(LandscapeWidth, LandscapeHeight);
    DrawSky(canvas);
    DrawClouds(canvas);
    DrawMountains(canvas);
    const Crest treeRidge(
        {{-20, 178}, {80, 172}, {170, 180}, {260, 170}, {360, 178}, {440, 171}, {540, 176}}, 3,
        110);
    DrawTrees(canvas, treeRidge);
    const std::vector<Layer> dunes = Dunes();
    DrawHills(canvas, dunes);
    DrawScrub(canvas, dunes);
    DrawBurrows(canvas);

    LandscapePictures result;
    result.landscape = Reduce(canvas, FixedPalette, true);

    result.dogHead = IndexedImage(DogWidth, DogHeight, result.landscape.palette);
    for (int y = 0; y < DogHeight; ++y) {
        for (int x = 0; x < DogWidth; ++x) {
            const auto head = HeadColour(HeadRows[size_t(y)][size_t(x)]);
            result.dogHead.at(x, y) = uint8_t(head ? *head : *BurrowColour(x, y));
        }
    }
    return result;
}

} // namespace assetgen
