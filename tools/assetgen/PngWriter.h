#pragma once

// PNG files for the desktop, where bitmaps are not understood: indexed colour, the pixel data
// stored uncompressed so the bytes never depend on a compressor's version.

#include "Raster.h"

#include <cstdint>
#include <vector>

namespace assetgen {

// The whole .png file of an indexed picture; pixels of the colour of the bottom-left pixel
// become fully transparent.
std::vector<uint8_t> EncodePngWithTransparentGround(const IndexedImage& image);

} // namespace assetgen
