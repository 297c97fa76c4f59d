#pragma once

// The playfield landscape and the dog head that pops up out of its burrows.

#include "Raster.h"

#include <array>

namespace assetgen {

struct Point {
    int x = 0, y = 0;
};

inline constexpr int LandscapeWidth = 512;
inline constexpr int LandscapeHeight = 384;
inline constexpr int DogWidth = 11;
inline constexpr int DogHeight = 12;

// Where the window puts the ten dog pictures inside its playfield frame; the landscape
// itself sits at (2, 2) in that frame.
inline constexpr std::array<Point, 10> DogPositionsInFrame = {{{21, 263},
                                                               {82, 284},
                                                               {116, 222},
                                                               {223, 230},
                                                               {259, 214},
                                                               {286, 235},
                                                               {386, 308},
                                                               {387, 208},
                                                               {434, 258},
                                                               {437, 228}}};
inline constexpr Point LandscapeInFrame = {2, 2};

// The top-left corner of dog n's picture (0-based) in landscape coordinates.
inline Point DogCorner(int n) {
    return {DogPositionsInFrame[size_t(n)].x - LandscapeInFrame.x,
            DogPositionsInFrame[size_t(n)].y - LandscapeInFrame.y};
}

struct LandscapePictures {
    IndexedImage landscape; // 512 x 384, 256 colours
    IndexedImage dogHead;   // 11 x 12, the same palette
};

LandscapePictures MakeLandscape();

} // namespace assetgen
