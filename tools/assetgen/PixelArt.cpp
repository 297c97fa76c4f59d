/*
 * Draws flat pixel shapes into a Canvas whose untouched pixels stay bound to palette entry 0.
 * FillRect, Stamp and Text all draw through Put, which clips at the edges and frees the pixel from
 * its fixed index, so shapes may hang over a border and later ones cover earlier ones.
 */
#include "PixelArt.h"

#include <array>
#include <stdexcept>

namespace assetgen {

Canvas GroundCanvas(int width, int height, Rgb ground) {
    Canvas canvas(width, height);
    for (size_t i = 0; i < canvas.rgb.size(); ++i) {
        // The colour is stored beside the index so that a later Canvas::blend mixes with the
        // ground and not with black.
        canvas.rgb[i] = Colour::Of(ground);
        canvas.fixedIndex[i] = 0;
    }
    return canvas;
}

void Put(Canvas& canvas, int x, int y, Colour c) {
    if (!canvas.contains(x, y))
        return;
    canvas.at(x, y) = c;
    // -1 hands the pixel to the colour reduction; left at 0 it would keep the ground's entry
    // whatever colour was stored.
    canvas.fixed(x, y) = -1;
}

void FillRect(Canvas& canvas, int x, int y, int w, int h, Colour c) {
    for (int py = y; py < y + h; ++py)
        for (int px = x; px < x + w; ++px)
            Put(canvas, px, py, c);
}

void Stamp(Canvas& canvas, int x, int y, std::initializer_list<std::string_view> rows,
           std::initializer_list<std::pair<char, Colour>> legend) {
    int py = y;
    for (std::string_view row : rows) {
        for (size_t i = 0; i < row.size(); ++i)
            for (const auto& [key, colour] : legend)
                if (row[i] == key)
                    Put(canvas, x + int(i), py, colour);
        ++py;
    }
}

namespace {

struct Glyph {
    char letter;
    std::array<std::string_view, 7> rows;
};

constexpr std::array<Glyph, 6> Glyphs = {{
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
}};

const Glyph& Find(char letter) {
    for (const Glyph& g : Glyphs)
        if (g.letter == letter)
            return g;
    throw std::invalid_argument("no glyph for a letter");
}

} // namespace

void Text(Canvas& canvas, int x, int y, std::string_view text, Colour ink, const Colour* shadow) {
    // A null shadow skips pass 0. The shadow goes first so that ink covers it where they meet; it
    // reaches x + 5 at most, just short of the next letter at x + 6.
    for (int pass = shadow ? 0 : 1; pass < 2; ++pass) {
        const int offset = pass == 0 ? 1 : 0;
        for (size_t n = 0; n < text.size(); ++n) {
            // A space or small letter throws here, with the letters before it already drawn.
            const Glyph& g = Find(text[n]);
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 5; ++col)
                    if (g.rows[size_t(row)][size_t(col)] == '#')
                        Put(canvas, x + int(n) * 6 + col + offset, y + row + offset,
                            pass == 0 ? *shadow : ink);
        }
    }
}

} // namespace assetgen
