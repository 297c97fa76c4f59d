/*
 * Builds the program's icons as indexed pictures that share one 16-colour palette. DrawSight
 * paints a round sight over a small landscape, then DrawHead lays a dog's head, spelled out in
 * letters, on top. Only a 32-pixel and a 16-pixel drawing exist; the larger desktop sizes repeat
 * their pixels a whole number of times, so no colours are blended and the palette still holds.
 */
#include "Icon.h"

#include <array>
#include <cmath>
#include <string_view>
#include <utility>

namespace assetgen {
namespace {

// The values are indices into IconPalette, so both lists must keep the same order: Tongue is 10
// and finds (240, 86, 112).
enum : uint8_t {
    Ground,
    Black,
    RingDark,
    Ring,
    RingLight,
    Outline,
    Ear,
    Fur,
    FurLight,
    White,
    Tongue,
    Mouth,
    Sand,
    SandDark,
    Sky,
    SkyLight,
};

// All 16 entries are in use, and the main icon is stored at 4 bits a pixel, so a new colour has to
// replace an old one.
const std::vector<Rgb> IconPalette = {
    {0, 128, 128},   {0, 0, 0},       {120, 0, 0},     {210, 24, 24},
    {255, 120, 110}, {44, 24, 10},    {124, 70, 30},   {198, 128, 58},
    {242, 208, 150}, {255, 255, 255}, {240, 86, 112},  {120, 36, 30},
    {226, 186, 124}, {176, 130, 74},  {120, 176, 236}, {190, 220, 246},
};

// Where the sight's rings and horizon lie in one drawing.
struct SightShape {
    // The radii must rise from inner to outer, because DrawSight tests them in that order and
    // takes the first that fits.
    int size;
    double inner, light, ring, outer;   // radii: sight, light rim, ring, dark edge
    double horizon, skyLight, sandDark; // heights of the horizon and of the colour bands
    int crossFrom;                      // the cross lines are the two rows and columns from here
};

// The sight with its landscape and cross lines, on the transparent ground.
IndexedImage DrawSight(const SightShape& s) {
    IndexedImage icon(s.size, s.size, IconPalette, Ground);
    // With an even size the centre falls on a corner between pixels, which is why distances use
    // pixel centres and the cross lines are two pixels thick: at 32 the centre is 16 and the lines
    // fill rows and columns 15 and 16.
    const double c = s.size / 2.0;
    for (int y = 0; y < s.size; ++y) {
        for (int x = 0; x < s.size; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double r = std::hypot(px - c, py - c);
            uint8_t colour = Ground;
            // The horizon tilts: ten pixels right of the centre it lies 0.8 lower, ten pixels left
            // 0.8 higher. The colour bands within sky and sand stay level.
            if (r < s.inner)
                colour = py < s.horizon + 0.08 * (px - c) ? (py < s.skyLight ? SkyLight : Sky)
                                                          : (py < s.sandDark ? Sand : SandDark);
            else if (r < s.light)
                colour = (px + py < s.size - 2) ? RingLight : Ring;
            else if (r < s.ring)
                colour = Ring;
            else if (r < s.outer)
                colour = RingDark;
            // The cross lines, from the ring inwards.
            const bool cross = x == s.crossFrom || x == s.crossFrom + 1 || y == s.crossFrom ||
                               y == s.crossFrom + 1;
            // Painted last, so the lines cross the landscape and the ring, but stop before the
            // dark outer edge and leave it closed.
            if (cross && r < s.ring)
                colour = Black;
            icon.at(x, y) = colour;
        }
    }
    return icon;
}

// Draws rows of the head's letters at (left, top).
template <size_t N>
void DrawHead(IndexedImage& icon, int left, int top, const std::array<std::string_view, N>& head) {
    // The whole head has to fit in the icon: the main head is 18 x 15 and from (7, 9) covers
    // columns 7 to 24 and rows 9 to 23.
    for (size_t row = 0; row < head.size(); ++row) {
        for (size_t col = 0; col < head[row].size(); ++col) {
            uint8_t c = Ground;
            switch (head[row][col]) {
            case 'o':
                c = Outline;
                break;
            case 'e':
                c = Ear;
                break;
            case 'b':
                c = Fur;
                break;
            case 'l':
                c = FurLight;
                break;
            case 'w':
            case 'g':
                c = White;
                break;
            case 'k':
            case 'n':
                c = Black;
                break;
            case 'm':
                c = Mouth;
                break;
            case 't':
                c = Tongue;
                break;
            default:
                // This continues the column loop, so a dot skips the write below and the sight
                // stays visible around the head.
                continue;
            }
            icon.at(left + int(col), top + int(row)) = c;
        }
    }
}

// Whole-number division repeats each source pixel in a square: at factor 3, columns 0 to 2 all
// read source column 0. Ground pixels keep their index, so they can still be made transparent
// afterwards.
IndexedImage Enlarged(const IndexedImage& image, int factor) {
    IndexedImage big(image.width * factor, image.height * factor, image.palette);
    for (int y = 0; y < big.height; ++y)
        for (int x = 0; x < big.width; ++x)
            big.at(x, y) = image.at(x / factor, y / factor);
    return big;
}

} // namespace

IndexedImage MakeMainIcon() {
    IndexedImage icon = DrawSight({32, 13.2, 14.2, 15.4, 16.0, 17.5, 9, 21, 15});
    // The dog's head over the middle of the sight.
    constexpr std::array<std::string_view, 15> head = {
        "....oooooooooo....", //
        "..oobbbbbbbbbboo..", //
        ".oeeobbbbbbbboeeo.", //
        "oeeeobbbbbbbboeeeo", //
        "oeeeobwwbbwwboeeeo", //
        "oeeeobwkbbwkboeeeo", //
        "oeeeobbbbbbbboeeeo", //
        "oeeeobllllllboeeeo", //
        "oeeeollngnnlloeeeo", //
        "oeeeolllnnllloeeeo", //
        ".oeeollmmmmlloeeo.", //
        "..oooolltlllooo...", //
        "......ooltloo.....", //
        ".......otto.......", //
        "........oo........", //
    };
    DrawHead(icon, 7, 9, head);
    return icon;
}

IndexedImage MakeSmallIcon() {
    IndexedImage icon = DrawSight({16, 6.2, 6.8, 7.4, 7.9, 8.6, 4.5, 11, 7});
    constexpr std::array<std::string_view, 9> head = {
        ".oooooooo.", //
        "oeebbbbeeo", //
        "oewkbbwkeo", //
        "oebbbbbbeo", //
        "oeblnnlbeo", //
        ".oelmmleo.", //
        "..olltlo..", //
        "...otto...", //
        "....oo....", //
    };
    DrawHead(icon, 3, 5, head);
    return icon;
}

std::vector<SizedIcon> MakeDesktopIcons() {
    const IndexedImage small = MakeSmallIcon();
    const IndexedImage large = MakeMainIcon();
    std::vector<SizedIcon> icons;
    // The factors give 16, 32, 48, 64, 128 and 256, the sizes RenderIcon loads. 48 comes from the
    // small drawing because it is not a whole multiple of 32.
    for (const auto& [image, factor] :
         {std::pair{&small, 1}, {&large, 1}, {&small, 3}, {&large, 2}, {&large, 4}, {&large, 8}})
        icons.push_back({image->width * factor, Enlarged(*image, factor)});
    return icons;
}

} // namespace assetgen
