#pragma once

// Windows device-independent bitmaps, written byte for byte the same on every run.

#include "Raster.h"

#include <cstdint>
#include <vector>

namespace assetgen {

// The whole .bmp file of an indexed picture at 1, 4 or 8 bits per pixel. The colour table
// holds exactly the picture's palette, which must fit the depth.
std::vector<uint8_t> EncodeBmp(const IndexedImage& image, int bitsPerPixel);

} // namespace assetgen
