#include "Icon.h"

#include <array>
#include <cmath>
#include <string_view>

namespace assetgen {
namespace {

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

const std::vector<Rgb> IconPalette = {
    {0, 128, 128},   {0, 0, 0},       {120, 0, 0},     {210, 24, 24},
    {255, 120, 110}, {44, 24, 10},    {124, 70, 30},   {198, 128, 58},
    {242, 208, 150}, {255, 255, 255}, {240, 86, 112},  {120, 36, 30},
    {226, 186, 124}, {176, 130, 74},  {120, 176, 236}, {190, 220, 246},
};

} // namespace

IndexedImage MakeMainIcon() {
    IndexedImage icon(32, 32, IconPalette, Ground);
    constexpr double cx = 16, cy = 16;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double r = std::hypot(px - cx, py - cy);
            uint8_t c = Ground;
            if (r < 13.2)
                c = py < 17.5 + 0.08 * (px - 16) ? (py < 9 ? SkyLight : Sky)
                                                 : (py < 21 ? Sand : SandDark);
            else if (r < 14.2)
                c = (px + py < 30) ? RingLight : Ring;
            else if (r < 15.4)
                c = Ring;
            else if (r < 16.0)
                c = RingDark;
            // The cross lines, from the ring inwards.
            if ((x == 15 || x == 16 || y == 15 || y == 16) && r < 15.4)
                c = Black;
            icon.at(x, y) = c;
        }
    }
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
                c = White;
                break;
            case 'g':
                c = White;
                break;
            case 'k':
                c = Black;
                break;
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
                continue;
            }
            icon.at(7 + int(col), 9 + int(row)) = c;
        }
    }
    return icon;
}

} // namespace assetgen
