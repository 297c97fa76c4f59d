#include "Cursors.h"

#include <cmath>
#include <functional>
#include <numbers>

namespace assetgen {
namespace {

const std::vector<Rgb> MonoPalette = {{255, 255, 255}, {0, 0, 0}};

using Field = std::function<bool(int, int)>;

MonoCursor FromFields(const Field& ink, const Field& opaque) {
    MonoCursor cursor{IndexedImage(CursorSize, CursorSize, MonoPalette),
                      IndexedImage(CursorSize, CursorSize, MonoPalette)};
    for (int y = 0; y < CursorSize; ++y) {
        for (int x = 0; x < CursorSize; ++x) {
            const bool black = ink(x, y);
            cursor.bitmap.at(x, y) = black ? 1 : 0;
            cursor.mask.at(x, y) = (black || opaque(x, y)) ? 1 : 0;
        }
    }
    return cursor;
}

} // namespace

MonoCursor MakeSightCursor() {
    constexpr int c = CursorHotSpot;
    const Field ink = [](int x, int y) {
        const int dx = x - c, dy = y - c;
        if (std::abs(std::hypot(double(dx), double(dy)) - 13.0) < 0.5)
            return true; // the ring, 27 pixels across
        if ((dy == 0 && std::abs(dx) <= 15) || (dx == 0 && std::abs(dy) <= 15))
            return true; // the cross lines, 31 pixels each
        // A tick across each line every third pixel.
        if (std::abs(dy) == 1 && dx != 0 && std::abs(dx) <= 15 && dx % 3 == 0)
            return true;
        if (std::abs(dx) == 1 && dy != 0 && std::abs(dy) <= 15 && dy % 3 == 0)
            return true;
        return false;
    };
    const Field rim = [ink](int x, int y) {
        for (int oy = -1; oy <= 1; ++oy)
            for (int ox = -1; ox <= 1; ++ox)
                if (ink(x + ox, y + oy))
                    return true;
        return false;
    };
    return FromFields(ink, rim);
}

MonoCursor MakeReloadCursor() {
    // Measured along the diagonal from the top left (u) and across it (v).
    const auto frame = [](int x, int y) {
        const double px = x + 0.5 - (CursorHotSpot + 0.5), py = y + 0.5 - (CursorHotSpot + 0.5);
        return std::pair{(px + py) / std::numbers::sqrt2, (px - py) / std::numbers::sqrt2};
    };
    // The outline of a cartridge: rim, case, case mouth, and the bullet's rounded nose.
    const auto halfWidth = [](double u) {
        if (u < -17 || u > 17)
            return -1.0;
        if (u < -15.5)
            return 4.6; // the rim
        if (u < -14.5)
            return 3.6; // the extractor groove
        if (u < 4)
            return 4.2; // the case
        const double t = (u - 4) / 13.0;
        return 3.6 * std::sqrt(std::max(0.0, 1 - t * t)); // the bullet
    };
    const Field inside = [=](int x, int y) {
        const auto [u, v] = frame(x, y);
        return std::abs(v) <= halfWidth(u);
    };
    const Field ink = [=](int x, int y) {
        if (!inside(x, y))
            return false;
        for (int oy = -1; oy <= 1; ++oy)
            for (int ox = -1; ox <= 1; ++ox)
                if ((ox == 0 || oy == 0) && !inside(x + ox, y + oy))
                    return true; // the black outline
        const auto [u, v] = frame(x, y);
        return std::abs(u - 4) < 0.55 || std::abs(u + 14.5) < 0.55; // case mouth, groove
    };
    return FromFields(ink, inside);
}

} // namespace assetgen
