#pragma once

#include <QImage>
#include <QPixmap>

namespace varmintix {

// The picture enlarged with each of its pixels a scale x scale block: smoothed, pixel art would
// blur on a dense screen.
inline QPixmap PixelBlocks(const QImage& picture, int scale) {
    return QPixmap::fromImage(
        picture.scaled(picture.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

} // namespace varmintix
