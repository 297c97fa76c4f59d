#pragma once

// The program icon: a dog's head in a gun sight, in 16 colours. The colour of the bottom-left
// pixel is the transparent ground.

#include "Raster.h"

#include <vector>

namespace assetgen {

// "MAINICON", 32 x 32.
IndexedImage MakeMainIcon();

// The same picture drawn again for 16 x 16, where the large one's lines would blur.
IndexedImage MakeSmallIcon();

struct SizedIcon {
    int size = 0; // width and height in pixels
    IndexedImage image;
};

// The icon for the desktop at 16, 32, 48, 64, 128 and 256 pixels: each size is one of the two
// drawings enlarged by a whole number, every pixel a square block, so none is blurred.
std::vector<SizedIcon> MakeDesktopIcons();

} // namespace assetgen
