#pragma once

// The program icon: a dog's head in a gun sight, 32 x 32 in 16 colours. The colour of the
// bottom-left pixel is the transparent ground.

#include "Raster.h"

namespace assetgen {

IndexedImage MakeMainIcon();

} // namespace assetgen
