#pragma once

// Drawing helpers for small pixel-art pictures on a canvas whose untouched pixels keep a
// fixed ground colour.

#include "Raster.h"

#include <initializer_list>
#include <string_view>
#include <utility>

namespace assetgen {

// A canvas whose every pixel is palette entry 0 (the ground) until drawn on.
Canvas GroundCanvas(int width, int height, Rgb ground);

void Put(Canvas& canvas, int x, int y, Colour c);
void FillRect(Canvas& canvas, int x, int y, int w, int h, Colour c);

// Draws rows of characters at (x, y); each character is looked up in the legend, and
// characters not in it (such as '.') leave the canvas as it is.
void Stamp(Canvas& canvas, int x, int y, std::initializer_list<std::string_view> rows,
           std::initializer_list<std::pair<char, Colour>> legend);

// Capital letters in a 5 x 7 face; each letter advances six pixels. Draws a one-pixel
// shadow down and to the right when `shadow` is given.
void Text(Canvas& canvas, int x, int y, std::string_view text, Colour ink, const Colour* shadow);

} // namespace assetgen
