#pragma once

// Colour reduction of a shaded canvas to a 256-colour picture.

#include "Raster.h"

#include <vector>

namespace assetgen {

inline constexpr int PaletteSize = 256;

// Reduces the canvas to an indexed picture. The palette starts with `fixedColours` (the
// indices that fixed canvas pixels refer to), then the colours a median cut finds for the
// free pixels, padded with black to 256 entries. Free pixels are ordered-dithered when
// `dither` is set, so gradients show no bands. The first `reserved` fixed colours are kept
// for fixed pixels only, so a transparent ground never turns up inside the artwork.
IndexedImage Reduce(const Canvas& canvas, const std::vector<Rgb>& fixedColours, bool dither,
                    int reserved = 0);

// The palette entry nearest to a colour, from entry `first` on.
int Nearest(const std::vector<Rgb>& palette, Colour c, int first = 0);

} // namespace assetgen
