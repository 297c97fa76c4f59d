#pragma once

// The pictures on the Start, Reload and OK/Add buttons. In each, the colour of the bottom-left
// pixel is the ground that the window makes transparent.

#include "Raster.h"

namespace assetgen {

IndexedImage MakeStartPicture();     // 57 x 31
IndexedImage MakeReloadPicture();    // 58 x 31
IndexedImage MakeCheckMarkPicture(); // 36 x 18: the check, then its greyed copy

} // namespace assetgen
