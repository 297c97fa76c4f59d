/*
 * Paints the playfield landscape in full colour, cuts it down to a palette image, and builds the
 * dog head in that same palette. One Canvas is covered back to front, from sky, clouds and
 * mountains through trees and dunes to scrub and burrows, so the order of the calls decides what
 * hides what. Crest curves outline the mountains, the tree ridge and the dunes, and FillBelow
 * shades the ground under them. Burrow pixels carry fixed palette indices, and the head is laid
 * over the same burrow function, which makes the two pictures match. Variation comes from hashes
 * of positions and constant seeds, so a rerun draws the same scene.
 */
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
    // Unsigned arithmetic wraps, so negative coordinates are fine here and the same three inputs
    // give the same bits every time. Changing a constant would redraw the random detail of the
    // whole picture.
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

double Hash01(int x, int y, uint32_t seed) {
    // The divisor is the largest 32-bit value, so the result runs from 0 to 1 with both ends
    // included.
    return double(Hash(x, y, seed)) / 4294967295.0;
}

double Smooth(double t) {
    // Eases t in [0, 1] so that it starts and ends with zero slope, which hides the lattice lines
    // in the noise. For example 0.25 becomes 0.0625 * 2.5 = 0.156, while 0, 0.5 and 1 stay put.
    return t * t * (3 - 2 * t);
}

// Value noise in [0, 1] on a lattice of `cell` pixels.
double ValueNoise(double x, double y, double cell, uint32_t seed) {
    const double fx = x / cell, fy = y / cell;
    // The floor matters left of or above zero: x = -1 with cell 9 lies in lattice cell -1 at
    // fraction 0.89. Plain truncation would give cell 0 and a negative fraction.
    const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
    const double tx = Smooth(fx - ix), ty = Smooth(fy - iy);
    const double a = Hash01(ix, iy, seed), b = Hash01(ix + 1, iy, seed);
    const double c = Hash01(ix, iy + 1, seed), d = Hash01(ix + 1, iy + 1, seed);
    // Blends along the top edge, then along the bottom edge, then between the two by ty. A blend
    // of values in [0, 1] stays in that range.
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// ---- colours ---------------------------------------------------------------------------

// Colours that must be exact: the burrows and the dog head share them, so a popped-up dog
// fits its burrow pixel for pixel.
enum FixedColour : int {
    // These values are used directly as palette indices, so their order must match FixedPalette,
    // and FixedPalette must come first in the finished palette.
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
    Tongue,
    Mouth,
    FixedCount
};

// One entry for each FixedColour, in the same order. Adding a colour means changing both lists,
// and it leaves one entry fewer for the rest of the landscape.
const std::vector<Rgb> FixedPalette = {
    {96, 64, 40},    // MoundBody: dark turned earth
    {134, 95, 60},   // MoundLight
    {62, 40, 25},    // MoundShadow
    {150, 112, 74},  // MoundLip
    {44, 28, 18},    // HoleEdge
    {18, 10, 6},     // HoleDeep
    {40, 22, 10},    // DogOutline
    {150, 86, 38},   // DogEar
    {196, 126, 56},  // DogFur
    {240, 204, 148}, // DogLight
    {255, 255, 255}, // EyeWhite
    {0, 0, 0},       // Pupil
    {24, 16, 16},    // Nose
    {240, 86, 112},  // Tongue
    {120, 36, 30},   // Mouth
};

Colour C(int r, int g, int b) {
    return {float(r), float(g), float(b)};
}

// ---- the burrow and the dog ------------------------------------------------------------

// A heap of dug-out earth with the opening at its foot, relative to the dog's corner. The
// dog's whole rectangle lies on the heap's flat body, so the head picture's ground is just
// the heap colour and the opening; shading stays outside the rectangle.
constexpr double MoundCentreX = 5.5;
// Vertical positions count downwards from the dog's top edge, so the heap stands on y = 14 and its
// crown, 16.5 higher, is at about -2.5, just above the rectangle.
constexpr double MoundBase = 14.0;
constexpr double MoundHalfWidth = 13.5;
constexpr double MoundHeight = 16.5;

bool InDogRect(int dx, int dy) {
    return dx >= 0 && dy >= 0 && dx < DogWidth && dy < DogHeight;
}

double HoleDistance(int dx, int dy) {
    // Measures from the pixel's centre to the middle of an ellipse at (5.5, 11), scaled so that 1
    // is its rim. The opening covers rows 9 to 12, and row 12 falls just below the 12-row dog
    // picture.
    const double u = (dx + 0.5 - MoundCentreX) / 4.6;
    const double v = (dy + 0.5 - 11.0) / 2.1;
    return u * u + v * v;
}

bool InHole(int dx, int dy) {
    return HoleDistance(dx, dy) <= 1.0;
}

// Each heap has its own lumpy outline; `seed` picks it.
bool InMound(int dx, int dy, uint32_t seed) {
    // The rectangle counts as heap whatever the lumps do, so no seed can let sand show behind the
    // head.
    if (InDogRect(dx, dy))
        return true;
    const double u = (dx + 0.5 - MoundCentreX) / MoundHalfWidth;
    const double v = (MoundBase - (dy + 0.5)) / MoundHeight;
    // Below the base there is no heap, which gives it a flat foot. It also keeps the angle below
    // between 0 and pi.
    if (v < 0)
        return false;
    const double angle = std::atan2(v, u);
    // The noise is read along the angle, so the outline bulges and dips as it goes round. The
    // radius changes by at most 7 percent either way.
    const double lumps = 0.14 * (ValueNoise(angle * 9, 0, 1, seed) - 0.5);
    return u * u + v * v <= (1 + lumps) * (1 + lumps);
}

// The part every burrow shares: the dog's rectangle and the opening just below it.
std::optional<int> SharedBurrowColour(int dx, int dy) {
    // The opening is tested first, then the lip, then the plain body. In column 5, row 9 has
    // distance 0.51 and is HoleDeep, while row 8 lies just above the opening and becomes MoundLip.
    // Inside the dog's rectangle there is always a result, and MakeLandscape relies on that.
    if (InHole(dx, dy))
        return HoleDistance(dx, dy) > 0.55 ? HoleEdge : HoleDeep;
    if (InHole(dx, dy + 1))
        return MoundLip;
    if (InDogRect(dx, dy))
        return MoundBody;
    return std::nullopt;
}

std::optional<int> BurrowColour(int dx, int dy, uint32_t seed) {
    // An empty result means the pixel is not part of the heap and the sand stays.
    if (!InMound(dx, dy, seed))
        return std::nullopt;
    // The shared part has to win before any shading. It does not depend on the seed, so the head
    // picture's ground fits each of the burrows.
    if (const auto shared = SharedBurrowColour(dx, dy))
        return shared;
    // A heap pixel with a neighbour outside the heap is on the rim. Upper and left rims catch the
    // light and lower and right ones fall in shadow, except that an upper rim pixel far to the
    // right, open on its right side, is also dark.
    const bool outUp = !InMound(dx, dy - 1, seed), outLeft = !InMound(dx - 1, dy, seed);
    const bool outDown = !InMound(dx, dy + 1, seed), outRight = !InMound(dx + 1, dy, seed);
    if (outUp || outLeft)
        return dx + 0.5 > MoundCentreX + 4 && outRight ? MoundShadow : MoundLight;
    if (outDown || outRight)
        return MoundShadow;
    // A second ring, dithered, to round the heap off.
    const bool right = dx + 0.5 > MoundCentreX;
    // Looks two pixels out instead of one, and sideways only towards the nearer flank.
    const bool nearEdge = !InMound(dx, dy - 2, seed) || !InMound(dx + (right ? 2 : -2), dy, seed) ||
                          !InMound(dx, dy + 2, seed);
    // Only pixels with an even dx + dy are changed, a checkerboard that reads as a tone halfway
    // between the body and the rim.
    if (nearEdge && ((dx + dy) & 1) == 0)
        return right || dy > 8 ? MoundShadow : MoundLight;
    return MoundBody;
}

// The head, row by row; '.' leaves the burrow showing.
constexpr std::array<std::string_view, DogHeight> HeadRows = {
    "...ooooo...", //
    ".oobbbbboo.", //
    "oeebbbbbeeo", //
    "oeewkbwkeeo", // a sideways, cheeky look
    "oeebbbbbeeo", //
    "oeeblllbeeo", //
    "oeolngnloeo", // the nose with its shine
    ".oollnllo..", //
    "..olmtmlo..", //
    "...oltlo...", // the tongue out
    "...obbbo...", //
    "...obbbo...", //
};

std::optional<int> HeadColour(char c) {
    // The shine on the nose borrows EyeWhite rather than using up another fixed colour. Characters
    // without a case, '.' among them, give an empty result.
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
    case 'g':
        return EyeWhite;
    case 't':
        return Tongue;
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

// A smooth crest line through control points (Catmull-Rom), with a little noise along
// its edge. Shading follows the smooth line, so the noise does not streak the slopes.
class Crest {
public:
    // Needs at least two points with x strictly increasing, because smooth() reads a pair of
    // points and divides by their distance in x. The lists used here run from -20 to 540, past
    // both sides of the 512-pixel picture.
    Crest(std::vector<ControlPoint> points, double wiggle, uint32_t seed)
        : p_(std::move(points)), wiggle_(wiggle), seed_(seed) {}

    double smooth(double x) const {
        size_t i = 0;
        // Finds the segment that holds x and stops at the last one, so p_[i + 1] exists.
        while (i + 2 < p_.size() && x > p_[i + 1].x)
            ++i;
        // At either end the missing outer neighbour is replaced by the end point itself.
        const ControlPoint& a = p_[i > 0 ? i - 1 : i];
        const ControlPoint& b = p_[i];
        const ControlPoint& c = p_[i + 1];
        const ControlPoint& d = p_[i + 2 < p_.size() ? i + 2 : i + 1];
        // Clamping holds the crest level beyond its first and last points. At t = 0 the formula
        // below gives b.y and at t = 1 it gives c.y, so the line passes through the control
        // points.
        const double t = std::clamp((x - b.x) / (c.x - b.x), 0.0, 1.0);
        const double t2 = t * t, t3 = t2 * t;
        return 0.5 * ((2 * b.y) + (-a.y + c.y) * t + (2 * a.y - 5 * b.y + 4 * c.y - d.y) * t2 +
                      (-a.y + 3 * b.y - 3 * c.y + d.y) * t3);
    }
    double operator()(double x) const {
        // Coarse and fine noise together move the edge by at most 0.7 * wiggle, about 2 pixels for
        // a wiggle of 3.
        return smooth(x) + wiggle_ * (ValueNoise(x, 0, 9, seed_) - 0.5) +
               0.4 * wiggle_ * (ValueNoise(x, 0, 3.5, seed_ + 1) - 0.5);
    }
    // Rise in y over six pixels. Since y grows downwards, a positive slope means the ground drops
    // to the right; callers negate it to brighten the sides that face left.
    double slope(double x) const { return (smooth(x + 3) - smooth(x - 3)) / 6; }

private:
    std::vector<ControlPoint> p_;
    double wiggle_;
    uint32_t seed_;
};

void DrawSky(Canvas& canvas) {
    const Colour top = C(38, 92, 186), middle = C(92, 156, 226), horizon = C(208, 228, 240);
    for (int y = 0; y < canvas.height; ++y) {
        // The sky runs from top to middle over the first 110 rows and reaches the horizon colour
        // at row 200. Lower rows keep that colour until the ground covers them.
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
            // The disc is solid up to 10.5 pixels from its centre and fades out by 11.5, which
            // softens its rim.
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
            // The sine makes the middle puffs largest, and the hash varies each radius by up to 15
            // percent so that the row does not look regular.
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
                    // The puff that covers the pixel most also sets its light, so puffs keep their
                    // own round shading instead of averaging into a flat patch.
                    if (cover > inside) {
                        inside = cover;
                        lit = std::clamp(0.5 - (dx * 0.35 + dy * 0.9) / (p.r * 1.6), 0.0, 1.0);
                    }
                }
                // Cuts the puffs off level and fades the last row. For the first cloud the bottom
                // is 38 + 4.2 = 42.2, so row 41 keeps its full cover, row 42 gets 0.2 of it and
                // row 43 none.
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

// Fills everything below a crest with a shaded ground, anti-aliased along the crest. The
// shade gets the pixel and its depth below the smooth crest line.
template <typename Shade> void FillBelow(Canvas& canvas, const Crest& crest, Shade shade) {
    // Goes column by column from the crest to the bottom of the canvas, so nearer ground has to be
    // filled after farther ground.
    for (int x = 0; x < canvas.width; ++x) {
        const double top = crest(x + 0.5);
        const double smoothTop = crest.smooth(x + 0.5);
        for (int y = std::max(0, int(std::floor(top))); y < canvas.height; ++y) {
            // The share of the pixel that lies below the crest. With the crest at 100.3, row 100
            // is covered 0.7 and row 101 fully.
            const double cover = std::clamp(y + 1 - top, 0.0, 1.0);
            if (cover > 0)
                canvas.blend(x, y, shade(x, y, std::max(0.0, y + 0.5 - smoothTop), y + 0.5 - top),
                             float(cover));
        }
    }
}

// Distant blue mountains, paler where the haze near the horizon thickens.
void DrawMountains(Canvas& canvas) {
    struct Range {
        Crest crest;
        Colour rock;
        uint32_t seed;
    };
    // The farther range comes first, because the nearer one is painted over its lower part.
    const Range ranges[] = {
        {Crest({{-20, 132},
                {30, 118},
                {90, 134},
                {150, 112},
                {215, 130},
                {290, 108},
                {350, 126},
                {420, 114},
                {480, 130},
                {540, 120}},
               4, 101),
         C(160, 174, 214), 102},
        {Crest({{-20, 150},
                {60, 140},
                {130, 154},
                {200, 138},
                {270, 152},
                {340, 136},
                {410, 150},
                {470, 140},
                {540, 150}},
               3, 103),
         C(128, 148, 196), 104},
    };
    for (const Range& r : ranges) {
        FillBelow(canvas, r.crest, [&](int x, int, double depth, double) {
            // Ridges and gullies running down from the peaks, lit from the left.
            const double ridges = ValueNoise(x + depth * 0.8, 0, 7, r.seed) -
                                  ValueNoise(x - depth * 0.8, 0, 7, r.seed + 1);
            double light = 1.0 + 0.16 * ridges * std::exp(-depth / 40.0);
            light += std::clamp(-r.crest.slope(x + 0.5) * 0.3, -0.1, 0.1) * std::exp(-depth / 12.0);
            const Colour c = r.rock * float(light);
            // The haze grows with depth and stops at 0.45, about 31 pixels down, so the rock
            // colour never disappears.
            return Mix(c, C(206, 224, 240), float(std::clamp(depth / 70.0, 0.0, 0.45)));
        });
    }
}

struct Tree {
    double x, base, height;
    bool pointed;
};

void DrawTrees(Canvas& canvas, const Crest& ridge) {
    // The green ridge the trees stand on.
    FillBelow(canvas, ridge, [&](int x, int y, double depth, double) {
        // Lighter green along the crest turns to the darker one over 14 pixels.
        const Colour c =
            Mix(C(118, 160, 80), C(82, 124, 60), float(std::clamp(depth / 14.0, 0.0, 1.0)));
        return c * float(0.94 + 0.12 * ValueNoise(x, y, 2.5, 111));
    });
    std::vector<Tree> trees;
    double x = 4;
    // The third argument of Hash01 keeps trees apart from other noise, while the second makes
    // separate draws for height, shape and spacing. Trees stand 10 to 19 pixels apart and are 9 to
    // 16 high, and about three in ten are pointed.
    for (int i = 0; x < canvas.width + 6; ++i) {
        const double h = 9 + 7 * Hash01(i, 1, 112);
        trees.push_back({x, ridge.smooth(x) + 3, h, Hash01(i, 2, 112) < 0.3});
        x += 10 + 9 * Hash01(i, 3, 112);
    }
    for (const Tree& t : trees) {
        const int tx = int(t.x);
        for (int y = int(t.base - t.height * 0.45); y <= int(t.base); ++y) {
            canvas.blend(tx, y, C(104, 70, 40), 1);
            canvas.blend(tx + 1, y, C(70, 46, 26), 1);
        }
        // Its shadow on the ridge, away from the sun.
        for (int dx = 1; dx <= 5; ++dx)
            canvas.blend(tx + dx, int(t.base),
                         canvas.at(std::min(tx + dx, canvas.width - 1), int(t.base)) * 0.75f, 0.7f);
        // The crown is centred on the two-pixel trunk and drawn after it, hiding the trunk's upper
        // end.
        const double cx = t.x + 1, cy = t.base - t.height * 0.62;
        const double r = t.height * 0.42;
        for (int y = int(cy - t.height * 0.6); y <= int(cy + r + 1); ++y) {
            for (int px = int(cx - r - 2); px <= int(cx + r + 2); ++px) {
                const double dx = px + 0.5 - cx, dy = y + 0.5 - cy;
                double inside;
                if (t.pointed) {
                    const double tip = cy - t.height * 0.55;
                    // A pointed crown widens evenly from nothing at its tip to r at its foot. For
                    // a tree 10 high, halfway down gives a half width of 2.1.
                    const double halfWidth =
                        r * std::clamp((y + 0.5 - tip) / (cy + r - tip), 0.0, 1.0);
                    inside = std::clamp(halfWidth - std::abs(dx) + 0.5, 0.0, 1.0) *
                             std::clamp(cy + r - (y + 0.5) + 0.5, 0.0, 1.0);
                } else {
                    const double lumpy = r * (0.9 + 0.2 * ValueNoise(px, y, 2, 113));
                    inside = std::clamp(lumpy - std::hypot(dx, dy * 1.05) + 0.5, 0.0, 1.0);
                }
                if (inside <= 0)
                    continue;
                const double lit = std::clamp(0.5 - (dx * 0.7 + dy * 0.7) / (r * 1.6), 0.0, 1.0);
                Colour c = Mix(C(30, 78, 36), C(122, 176, 74), float(lit));
                c = c * float(0.9 + 0.2 * Hash01(px, y, 114));
                canvas.blend(px, y, c, float(inside));
            }
        }
    }
}

struct Dune {
    Crest crest;
    Colour sand;
};

void DrawDunes(Canvas& canvas, const std::vector<Dune>& dunes) {
    for (size_t n = 0; n < dunes.size(); ++n) {
        const Dune& dune = dunes[n];
        // The last dune has nothing in front of it, so its pointer is null and the lee shading is
        // skipped.
        const Crest* front = n + 1 < dunes.size() ? &dunes[n + 1].crest : nullptr;
        // Each dune uses seeds from seed to seed + 3, so steps of 10 keep the grain of different
        // dunes unrelated.
        const auto seed = uint32_t(200 + 10 * n);
        FillBelow(canvas, dune.crest, [&](int x, int y, double depth, double edgeDepth) {
            // Lit on the crest, darker down the face, sun from the left.
            double light = 1.04 - 0.26 * (1 - std::exp(-depth / 26.0));
            light +=
                std::clamp(-dune.crest.slope(x + 0.5) * 0.5, -0.12, 0.12) * std::exp(-depth / 14.0);
            if (edgeDepth < 1.2)
                light += 0.09; // the bright rim of the crest
            if (front) {
                // Height of this pixel above the nearer crest. At 2 pixels the light drops by 0.09
                // * 6 / 8 = 0.0675, and from 8 pixels on it is unchanged.
                const double above = front->smooth(x + 0.5) - (y + 0.5);
                if (above >= 0 && above < 8)
                    light -= 0.09 * (8 - above) / 8; // in the lee of the nearer dune
            }
            light += 0.05 * (ValueNoise(x, y, 2.5, seed) - 0.5);
            light += 0.04 * (ValueNoise(x, y * 2.5, 24, seed + 1) - 0.5); // wind ripples
            Colour c = dune.sand * float(light);
            // Broad patches of redder and paler sand.
            const double tint = ValueNoise(x, y, 70, seed + 2) - 0.5;
            // Red and blue move in opposite directions, by at most 5 and 3 levels, so the patches
            // change in warmth more than in brightness.
            c = c + Colour{float(10 * tint), float(2 * tint), float(-6 * tint)};
            if (Hash01(x, y, seed + 3) < 0.03)
                c = c * 0.86f; // scattered darker grains
            return c;
        });
    }
}

bool NearAnyBurrow(double x, double y, double margin) {
    for (int n = 0; n < 10; ++n) {
        const Point p = DogCorner(n);
        // Tests a box round the middle of each heap. With a margin of 6 it reaches 19.5 pixels to
        // either side and 16 up and down.
        const double cx = p.x + MoundCentreX, cy = p.y + 7;
        if (std::abs(x - cx) < MoundHalfWidth + margin && std::abs(y - cy) < 10 + margin)
            return true;
    }
    return false;
}

// Small dry bushes and pebbles on the nearer dunes, clear of the burrows.
void DrawScrub(Canvas& canvas, const std::vector<Dune>& dunes) {
    // These are 80 attempts, and a rejected spot is not tried again. Each draw is keyed by i, so
    // dropping one leaves the others where they were. The two farthest dunes get no scrub.
    for (int i = 0; i < 80; ++i) {
        const double x = 6 + Hash01(i, 0, 300) * 500;
        const size_t n = 2 + size_t(Hash01(i, 1, 300) * double(dunes.size() - 2));
        const double top = dunes[n].crest.smooth(x);
        const double bottom = n + 1 < dunes.size() ? dunes[n + 1].crest.smooth(x) : LandscapeHeight;
        // Keeps the foot between 5 pixels below this crest and 3 above the next. In a strip 30
        // pixels deep that is 5 to 27 pixels down; in a very narrow one the spread is zero.
        const double y = top + 5 + Hash01(i, 2, 300) * std::max(0.0, bottom - top - 8);
        if (y >= LandscapeHeight - 2 || NearAnyBurrow(x, y, 6))
            continue;
        // Nearer dunes have a higher n and so carry larger bushes and pebbles, which gives depth.
        const double scale = 0.7 + 0.5 * double(n) / double(dunes.size());
        if (Hash01(i, 3, 300) < 0.45) {
            const double r = (2.5 + 2 * Hash01(i, 4, 300)) * scale * 1.3;
            for (int px = int(x - r); px <= int(x + r + 3); ++px) // its shadow
                canvas.blend(px, int(y + 1),
                             canvas.at(std::clamp(px, 0, canvas.width - 1), int(y + 1)) * 0.78f,
                             0.8f);
            for (int py = int(y - r * 1.4); py <= int(y + 1); ++py) {
                for (int px = int(x - r - 1); px <= int(x + r + 1); ++px) {
                    const double dx = px + 0.5 - x, dy = (py + 0.5 - y) / 1.3;
                    // The second factor cuts the bush off level at the ground, so it does not end
                    // in a round underside.
                    const double inside = std::clamp(r - std::hypot(dx, dy) + 0.5, 0.0, 1.0) *
                                          std::clamp(y + 1 - py, 0.0, 1.0);
                    if (inside <= 0)
                        continue;
                    const double lit = std::clamp(0.5 - (dx + dy) / (r * 2), 0.0, 1.0);
                    Colour c = Mix(C(70, 90, 38), C(142, 160, 74), float(lit));
                    c = c * float(0.85 + 0.3 * Hash01(px, py, 301));
                    canvas.blend(px, py, c, float(inside));
                }
            }
        } else {
            const double r = (1.2 + 1.6 * Hash01(i, 4, 300)) * scale;
            for (int py = int(y - r - 1); py <= int(y + r + 1); ++py) {
                for (int px = int(x - r * 1.5 - 1); px <= int(x + r * 1.5 + 1); ++px) {
                    // Dividing dx by 1.5 makes the pebble half as wide again as it is high.
                    const double dx = (px + 0.5 - x) / 1.5, dy = py + 0.5 - y;
                    const double inside = std::clamp(r - std::hypot(dx, dy) + 0.5, 0.0, 1.0);
                    if (inside <= 0)
                        continue;
                    const double lit = std::clamp(0.5 - (dx + dy) / (r * 2), 0.0, 1.0);
                    canvas.blend(px, py, Mix(C(112, 100, 88), C(198, 188, 172), float(lit)),
                                 float(inside));
                }
            }
        }
    }
}

uint32_t BurrowSeed(int n) {
    return 400 + uint32_t(n);
}

void DrawBurrows(Canvas& canvas) {
    // Back to front, so a nearer heap's loose earth lies over a farther one.
    std::array<int, 10> order{};
    for (int n = 0; n < 10; ++n)
        order[size_t(n)] = n;
    // A smaller y is farther away. The order changes only the painting; each heap keeps the seed
    // of its own number.
    std::sort(order.begin(), order.end(),
              [](int a, int b) { return DogCorner(a).y < DogCorner(b).y; });
    for (int n : order) {
        const Point p = DogCorner(n);
        const uint32_t seed = BurrowSeed(n);
        // The heap's shadow on the sand, away from the sun, and loose earth round its foot.
        for (int dy = 2; dy <= 19; ++dy) {
            for (int dx = -14; dx <= 26; ++dx) {
                if (!canvas.contains(p.x + dx, p.y + dy))
                    continue;
                // The shadow is an ellipse centred 4 pixels right of the heap's middle, because
                // the light comes from the left in this shading.
                const double sx = (dx + 0.5 - (MoundCentreX + 4)) / 15.0;
                const double sy = (dy + 0.5 - 14.5) / 3.6;
                const double shadow = 1 - (sx * sx + sy * sy);
                Colour& c = canvas.at(p.x + dx, p.y + dy);
                if (shadow > 0)
                    c = Mix(c, c * 0.7f, float(std::min(1.0, shadow * 2.5)));
                const double ex = (dx + 0.5 - MoundCentreX) / 18.5, ey = (dy + 0.5 - 14.0) / 3.4;
                const double earth = 1 - (ex * ex + ey * ey);
                // Loose earth is certain near the middle, where earth passes 0.625, and thins out
                // to nothing at the ellipse's rim.
                if (earth > 0 && Hash01(p.x + dx, p.y + dy, seed) < earth * 1.6)
                    c = Mix(c,
                            Colour::Of(FixedPalette[MoundBody]) *
                                float(1.05 + 0.4 * Hash01(dx, dy, seed + 50)),
                            0.8f);
            }
        }
        for (int dy = -4; dy <= 16; ++dy) {
            for (int dx = -16; dx <= 27; ++dx) {
                if (!canvas.contains(p.x + dx, p.y + dy))
                    continue;
                if (const auto index = BurrowColour(dx, dy, seed)) {
                    // The index makes Reduce copy this entry exactly, without matching or
                    // dithering. The colour is stored as well so that the canvas shows the same
                    // picture.
                    canvas.fixed(p.x + dx, p.y + dy) = *index;
                    canvas.at(p.x + dx, p.y + dy) = Colour::Of(FixedPalette[size_t(*index)]);
                }
            }
        }
    }
}

// Back to front. Each dog's heap sits just below the crest of its own dune and above the
// crest of the next, so the dunes overlap the way the burrows need.
std::vector<Dune> Dunes() {
    // A dune's place in this list also sets its grain seed, its nearer neighbour and whether it
    // gets scrub, so inserting or moving one changes more than its outline.
    return {
        {Crest({{-20, 192},
                {60, 186},
                {150, 196},
                {260, 188},
                {330, 194},
                {390, 194},
                {450, 186},
                {540, 190}},
               3, 501),
         C(232, 206, 160)},
        {Crest({{-20, 214},
                {40, 224},
                {119, 208},
                {180, 218},
                {226, 213},
                {262, 203},
                {289, 218},
                {340, 214},
                {372, 226},
                {392, 234},
                {412, 226},
                {440, 216},
                {540, 224}},
               2.5, 502),
         C(236, 196, 132)},
        {Crest({{-20, 246},
                {24, 245},
                {70, 254},
                {119, 250},
                {180, 258},
                {226, 259},
                {289, 264},
                {350, 256},
                {400, 250},
                {437, 246},
                {480, 250},
                {540, 244}},
               3, 503),
         C(222, 176, 110)},
        {Crest({{-20, 290},
                {30, 284},
                {85, 269},
                {160, 280},
                {250, 288},
                {330, 280},
                {437, 284},
                {540, 290}},
               3, 504),
         C(230, 182, 114)},
        {Crest({{-20, 316}, {85, 308}, {200, 320}, {300, 306}, {389, 296}, {470, 308}, {540, 312}},
               3, 505),
         C(212, 156, 92)},
        {Crest({{-20, 354}, {120, 340}, {260, 354}, {389, 338}, {540, 348}}, 3, 506),
         C(220, 164, 96)},
    };
}

} // namespace

LandscapePictures MakeLandscape() {
    Canvas canvas(LandscapeWidth, LandscapeHeight);
    DrawSky(canvas);
    DrawClouds(canvas);
    DrawMountains(canvas);
    const Crest treeRidge(
        {{-20, 176}, {80, 170}, {170, 178}, {260, 168}, {360, 176}, {440, 169}, {540, 174}}, 3,
        110);
    DrawTrees(canvas, treeRidge);
    const std::vector<Dune> dunes = Dunes();
    DrawDunes(canvas, dunes);
    DrawScrub(canvas, dunes);
    DrawBurrows(canvas);

    LandscapePictures result;
    // FixedPalette goes in as the first entries, so the indices stored by DrawBurrows hold in the
    // reduced image.
    result.landscape = Reduce(canvas, FixedPalette, true);

    // The head over the part of the burrow that every burrow shares.
    result.dogHead = IndexedImage(DogWidth, DogHeight, result.landscape.palette);
    for (int y = 0; y < DogHeight; ++y) {
        for (int x = 0; x < DogWidth; ++x) {
            const auto head = HeadColour(HeadRows[size_t(y)][size_t(x)]);
            // Where the head is transparent the shared burrow colour is used. Reading it without a
            // check is allowed because x and y stay inside the dog's rectangle.
            result.dogHead.at(x, y) = uint8_t(head ? *head : *SharedBurrowColour(x, y));
        }
    }
    return result;
}

} // namespace assetgen
