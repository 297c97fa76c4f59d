#pragma once

// The two game cursors as 32 x 32 monochrome bitmap and mask, hot spot (15, 15).
//
// Stored the way QCursor(bitmap, mask) reads them: palette entry 0 is white and 1 is black,
// and a black pixel is a set bit. Bitmap and mask set: black; mask only: white; neither:
// transparent. X11 cannot invert the screen under a cursor, so the sight is black lines
// with a one-pixel white rim, which shows on light and dark ground alike.

#include "Raster.h"

namespace assetgen {

inline constexpr int CursorSize = 32;
inline constexpr int CursorHotSpot = 15;

struct MonoCursor {
    IndexedImage bitmap;
    IndexedImage mask;
};

MonoCursor MakeSightCursor();
MonoCursor MakeReloadCursor();

} // namespace assetgen
