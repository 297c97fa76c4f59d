#pragma once

// The program's own bitmaps, decoded straight from their bytes: 1, 4 or 8 bits a pixel with a
// colour table, uncompressed, as tools/assetgen writes them. Two-colour bitmaps come out as
// Format_Mono with their colour table, the others as Format_RGB32, ready to be shown without a
// further conversion.

#include <QByteArrayView>
#include <QImage>

#include <optional>

namespace varmintix::assets {

// Empty for bytes that are no such bitmap (wrong signature, another depth, compression,
// sizes that do not fit the bytes, a colour index beyond the table).
std::optional<QImage> DecodeBitmap(QByteArrayView file);

} // namespace varmintix::assets
