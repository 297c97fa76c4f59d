/*
 * Draws the button pictures pixel by pixel on true-colour canvases, then reduces each to an
 * indexed picture. Every maker starts from a canvas filled with its ground colour, paints from
 * back to front, and ends in Reduced with that same ground. Later strokes replace earlier ones, so
 * the order of the drawing calls is part of the picture. The positions are fixed numbers that
 * depend on each other, so moving one shape usually means moving its neighbours.
 */
#include "ButtonPictures.h"

#include "Palette.h"
#include "PixelArt.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace assetgen {
namespace {

constexpr Rgb ButtonGround = {192, 192, 192};
constexpr Rgb Olive = {128, 128, 0};

Colour C(int r, int g, int b) {
    return {float(r), float(g), float(b)};
}

// The ground must be the colour the canvas was made with, because the window finds the transparent
// colour by looking at a ground pixel.
IndexedImage Reduced(const Canvas& canvas, Rgb ground) {
    return Reduce(canvas, {ground}, false, 1);
}

// Nine by nine pixels. The dots have no entry in the colour table, unlike the letters.
void CartoonDog(Canvas& c, int x, int y) {
    Stamp(c, x, y,
          {
              "..ooooo..",
              "oobbbbboo",
              "oewkbwkeo",
              "oebbbbbeo",
              "oeblllbeo",
              "oolngnloo",
              ".oolnloo.",
              "..omtmo..",
              "...oto...",
          },
          {{'o', C(44, 24, 10)},
           {'e', C(124, 70, 30)},
           {'b', C(200, 130, 58)},
           {'l', C(242, 208, 150)},
           {'w', C(255, 255, 255)},
           {'k', C(0, 0, 0)},
           {'n', C(24, 16, 16)},
           {'g', C(255, 255, 255)},
           {'m', C(120, 36, 30)},
           {'t', C(240, 86, 112)}});
}

// Projects the point onto the line through a and b, clamps the position t to the segment, and
// measures to the spot found there. From (3.5, 13.5) to the stroke (3.5, 9.5)-(7.5, 13.5), t is 16
// / 32 = 0.5, the nearest spot is (5.5, 11.5) and the distance about 2.83. The two ends must
// differ, or the division is by zero.
double SegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
    const double vx = bx - ax, vy = by - ay;
    const double t = std::clamp(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy), 0.0, 1.0);
    return std::hypot(px - (ax + t * vx), py - (ay + t * vy));
}

} // namespace

// Lettering in warm colours, yellow at the top to red at the foot, outlined in black.
void Title(Canvas& c, int x, int y, std::string_view text) {
    // The text goes onto a scratch canvas first, which serves only as a stencil: a negative
    // fixed() marks a lettered pixel, zero or more marks ground. The white used there never
    // reaches the picture.
    Canvas letters = GroundCanvas(c.width, c.height, {0, 0, 0});
    Text(letters, x, y, text, C(255, 255, 255), nullptr);
    const Colour ramp[] = {C(255, 232, 80), C(255, 196, 48), C(250, 150, 36), C(238, 100, 28),
                           C(220, 56, 24),  C(196, 28, 20),  C(160, 16, 16)};
    for (int py = 0; py < c.height; ++py) {
        for (int px = 0; px < c.width; ++px) {
            if (letters.fixed(px, py) >= 0)
                continue;
            // The outline covers all eight neighbours, diagonals included, but only where the
            // stencil shows ground, so it cannot eat into an adjoining letter. The contains() test
            // comes first because letters may touch the canvas edge.
            for (int oy = -1; oy <= 1; ++oy)
                for (int ox = -1; ox <= 1; ++ox)
                    if (letters.contains(px + ox, py + oy) && letters.fixed(px + ox, py + oy) >= 0)
                        Put(c, px + ox, py + oy, C(0, 0, 0));
        }
    }
    // The colour depends on the row alone: the row y + 3 gets the fourth entry, (238, 100, 28).
    // The clamp gives rows above y the first colour and rows below y + 6 the last.
    for (int py = 0; py < c.height; ++py)
        for (int px = 0; px < c.width; ++px)
            if (letters.fixed(px, py) < 0)
                Put(c, px, py, ramp[std::clamp(py - y, 0, 6)]);
}

IndexedImage MakeStartPicture() {
    Canvas c = GroundCanvas(57, 31, ButtonGround);
    // A strip of sand with five dogs peeking up, the middle one in the sights.
    for (int x = 1; x < 56; ++x) {
        Put(c, x, 11, C(214, 168, 100));
        Put(c, x, 12, C(176, 128, 70));
    }
    // Nine-pixel dogs every 11 columns leave gaps of two. Starting at row 2 they end at row 10,
    // right on top of the sand at row 11. The middle one starts at column 24, so its centre is
    // (28, 6), the same point the ring and cross lines below use.
    for (int x : {2, 13, 24, 35, 46})
        CartoonDog(c, x, 2);
    const Colour black = C(0, 0, 0);
    // A pixel belongs to the ring when its distance from (28, 6) is within half a pixel of 7: (33,
    // 11) lies at 7.07 and is drawn, (33, 10) at 6.40 and is not. The top of the circle would fall
    // on row -1, so the ring is open there.
    for (int y = 0; y < 16; ++y)
        for (int x = 18; x < 39; ++x)
            if (std::abs(std::hypot(x - 28.0, y - 6.0) - 7.0) < 0.5)
                Put(c, x, y, black);
    // The arms start three pixels out, which keeps the middle of the dog's face clear, and end two
    // pixels beyond the ring. The upper arm reaches row -3, so this relies on Put accepting points
    // off the canvas.
    for (int d = 3; d <= 9; ++d) {
        Put(c, 28 + d, 6, black);
        Put(c, 28 - d, 6, black);
        Put(c, 28, 6 + d, black);
        Put(c, 28, 6 - d, black);
    }
    Title(c, 14, 20, "START");
    return Reduced(c, ButtonGround);
}

IndexedImage MakeReloadPicture() {
    Canvas c = GroundCanvas(58, 31, ButtonGround);
    const Colour wood = C(150, 90, 42), woodLight = C(196, 130, 70), woodDark = C(100, 58, 26);
    const Colour steel = C(70, 74, 84), steelLight = C(150, 156, 168), steelDark = C(30, 32, 38);

    // The rifle, across the top, pointing right.
    for (int x = 2; x <= 14; ++x) { // the stock, widening to the butt
        // Whole-number division makes the steps: at x = 14 the stock spans rows 5 to 8, at x = 2
        // rows 3 to 11.
        const int top = 5 - (14 - x) / 6;
        const int bottom = 8 + (14 - x) / 4;
        for (int y = top; y <= bottom; ++y)
            Put(c, x, y, y == top ? woodLight : y == bottom ? woodDark : wood);
    }
    // Each metal part is filled whole first, then its top and bottom rows are painted over as
    // light and shadow.
    FillRect(c, 15, 4, 11, 4, steel);
    FillRect(c, 15, 4, 11, 1, steelLight);
    FillRect(c, 15, 7, 11, 1, steelDark);
    FillRect(c, 16, 1, 10, 2, steelDark); // the scope
    Put(c, 16, 1, steelLight);
    Put(c, 25, 1, steelLight);
    Put(c, 18, 3, steelDark);
    Put(c, 23, 3, steelDark);
    FillRect(c, 26, 5, 29, 2, steel); // the barrel
    FillRect(c, 26, 5, 29, 1, steelLight);
    FillRect(c, 26, 7, 14, 2, wood); // the fore-end under it
    FillRect(c, 26, 8, 14, 1, woodDark);
    Stamp(c, 18, 8, {"o..o", ".oo."}, {{'o', steelDark}}); // trigger guard

    // The pistol, bottom left, pointing right.
    FillRect(c, 3, 15, 16, 4, steel);
    FillRect(c, 3, 15, 16, 1, steelLight);
    FillRect(c, 3, 18, 16, 1, steelDark);
    Put(c, 18, 16, steelDark); // the muzzle
    Stamp(c, 3, 19,
          {
              ".ggggg.o..",
              ".gGggg.o..",
              "ggGgggooo.",
              "ggGggg....",
              "gGggg.....",
              "gGggg.....",
              "gGggg.....",
              "gggdd.....",
              "dddd......",
          },
          {{'g', wood}, {'G', woodLight}, {'d', woodDark}, {'o', steelDark}});

    // AMMO between the pistol and the cartridges.
    Title(c, 21, 18, "AMMO");

    // Three cartridges standing on the right.
    const Colour brass = C(212, 170, 60), brassLight = C(250, 226, 130),
                 brassDark = C(150, 110, 30);
    const Colour copper = C(196, 108, 56), copperLight = C(240, 160, 110);
    // Cartridges three wide every four columns leave one column of ground between them. The parts
    // stack without gaps: tip at row 13, bullet 14 to 16, case 17 to 26, rim 27.
    for (int x : {46, 50, 54}) {
        Put(c, x + 1, 13, copperLight);
        FillRect(c, x, 14, 3, 3, copper);
        Put(c, x, 14, copperLight);
        Put(c, x + 1, 14, copperLight);
        FillRect(c, x, 17, 3, 10, brass);
        FillRect(c, x, 17, 1, 10, brassLight);
        FillRect(c, x + 2, 17, 1, 10, brassDark);
        FillRect(c, x, 27, 3, 1, brassDark); // the rim
    }
    return Reduced(c, ButtonGround);
}

IndexedImage MakeCheckMarkPicture() {
    Canvas c = GroundCanvas(36, 18, Olive);
    struct Look {
        Colour outline, fill, light;
    };
    const Look looks[] = {{C(0, 70, 0), C(22, 172, 40), C(130, 236, 120)},
                          {C(92, 92, 92), C(160, 160, 160), C(214, 214, 214)}};
    // Both halves run the same geometry and differ only in colours, so the greyed copy matches the
    // first mark exactly, 18 columns to the right.
    for (int half = 0; half < 2; ++half) {
        const Look& look = looks[half];
        for (int y = 0; y < 18; ++y) {
            for (int x = 0; x < 18; ++x) {
                // Distances are taken from the pixel's centre. The mark is two strokes meeting at
                // (7.5, 13.5), and the smaller distance joins them without a seam.
                const double px = x + 0.5, py = y + 0.5;
                const double d = std::min(SegmentDistance(px, py, 3.5, 9.5, 7.5, 13.5),
                                          SegmentDistance(px, py, 7.5, 13.5, 14.5, 3.5));
                // Up to 1.7 from the stroke is filled and the next pixel's width is outline. The
                // reach of 2.7 keeps the mark inside its 18 x 18 half and leaves the bottom-left
                // pixel as ground.
                if (d > 2.7)
                    continue;
                Colour colour = look.outline;
                if (d <= 1.7) {
                    // Lit from the top left: the upper edge of the stroke is lighter.
                    const double du =
                        std::min(SegmentDistance(px + 0.8, py + 0.8, 3.5, 9.5, 7.5, 13.5),
                                 SegmentDistance(px + 0.8, py + 0.8, 7.5, 13.5, 14.5, 3.5));
                    colour = du > 1.7 ? look.light : look.fill;
                }
                Put(c, x + 18 * half, y, colour);
            }
        }
    }
    return Reduced(c, Olive);
}

} // namespace assetgen
