#include "Icon.h"

#include <cmath>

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
    Nose,
    Mouth,
    Sand,
    SandDark,
    Sky,
    SkyLight,
};

const std::vector<Rgb> IconPalette = {
    {0, 128, 128},   {0, 0, 0},       {120, 0, 0},     {210, 24, 24},
    {255, 120, 110}, {44, 24, 10},    {124, 70, 30},   {198, 128, 58},
    {242, 208, 150}, {255, 255, 255}, {236, 84, 110},  {120, 36, 30},
    {226, 186, 124}, {176, 130, 74},  {120, 176, 236}, {190, 220, 246},
};

bool InEllipse(double x, double y, double cx, double cy, double rx, double ry) {
    const double u = (x - cx) / rx, v = (y - cy) / ry;
    return u * u + v * v <= 1;
}

} // namespace

IndexedImage MakeMainIcon() {
    IndexedImage icon(32, 32, IconPalette, Ground);
    constexpr double cx = 16, cy = 16;
    const auto head = [](double x, double y) { return InEllipse(x, y, 16, 17.5, 6.6, 6.2); };
    const auto ears = [](double x, double y) {
        return InEllipse(x, y, 9.2, 16, 2.6, 5.6) || InEllipse(x, y, 22.8, 16, 2.6, 5.6);
    };
    const auto dog = [&](double x, double y) { return head(x, y) || ears(x, y); };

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
            // The cross lines, stopping short of the middle so the face stays clear.
            const bool onLine = (x == 15 || x == 16)   ? (r < 15.4 && r > 9.5)
                                : (y == 15 || y == 16) ? (r < 15.4 && r > 9.5)
                                                       : false;
            if (onLine)
                c = Black;
            if (dog(px, py)) {
                bool edge = false;
                for (const auto& [ox, oy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                    if (!dog(px + ox, py + oy))
                        edge = true;
                if (edge)
                    c = Outline;
                else if (ears(px, py) && !head(px, py))
                    c = Ear;
                else if (InEllipse(px, py, 16, 21.2, 3.8, 2.7))
                    c = FurLight;
                else
                    c = Fur;
            }
            icon.at(x, y) = c;
        }
    }
    // Eyes, nose and mouth.
    // Pupils looking inwards, towards the middle of the sight.
    icon.at(12, 15) = White;
    icon.at(13, 15) = White;
    icon.at(12, 16) = White;
    icon.at(13, 16) = Black;
    icon.at(18, 15) = White;
    icon.at(19, 15) = White;
    icon.at(18, 16) = Black;
    icon.at(19, 16) = White;
    for (int x = 15; x <= 16; ++x) {
        icon.at(x, 19) = Nose;
        icon.at(x, 20) = Nose;
    }
    icon.at(14, 19) = Nose;
    icon.at(17, 19) = Nose;
    icon.at(15, 22) = Mouth;
    icon.at(16, 22) = Mouth;
    icon.at(14, 21) = Mouth;
    icon.at(17, 21) = Mouth;
    return icon;
}

} // namespace assetgen
