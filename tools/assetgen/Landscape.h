#pragma once

// The playfield landscape and the dog head that pops up out of its burrows.

#include "Raster.h"
#include "WindowDescription.h"

namespace assetgen {

struct Point {
    int x = 0, y = 0;
};

// The landscape and the dogs where the window puts them in its playfield frame.
inline constexpr const varmintix::ComponentPlace& LandscapePlace = varmintix::PlaceOf("BackGround");
inline constexpr int LandscapeWidth = LandscapePlace.width;
inline constexpr int LandscapeHeight = LandscapePlace.height;
inline constexpr int DogWidth = varmintix::DogPlace(1).width;
inline constexpr int DogHeight = varmintix::DogPlace(1).height;

// The top-left corner of dog n's picture (0-based) in landscape coordinates.
constexpr Point DogCorner(int n) {
    const varmintix::ComponentPlace& dog = varmintix::DogPlace(n + 1);
    return {dog.left - LandscapePlace.left, dog.top - LandscapePlace.top};
}

struct LandscapePictures {
    IndexedImage landscape; // 512 x 384, 256 colours
    IndexedImage dogHead;   // 11 x 12, the same palette
};

LandscapePictures MakeLandscape();

} // namespace assetgen
