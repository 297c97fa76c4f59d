/*
 * Decodes an uncompressed palette bitmap into a QImage that owns its pixels. The headers, the
 * colour table and the extent of the pixel data are checked in that order before a row is read,
 * since each step relies on sizes proved by the one before. Two-colour rows are copied as they
 * are, while deeper ones are looked up in the table pixel by pixel.
 */
#include "BitmapFile.h"

#include "LittleEndian.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace varmintix::assets {

namespace {

constexpr qsizetype FileHeaderSize = 14;
constexpr qsizetype InfoHeaderSize = 40;
constexpr int LargestSide = 1 << 14; // far beyond any picture of ours, so no size overflows

} // namespace

std::optional<QImage> DecodeBitmap(QByteArrayView file) {
    const auto* bytes = reinterpret_cast<const uchar*>(file.data());
    const qsizetype size = file.size();
    // The size test comes first: 54 bytes cover all the header fields read below.
    if (size < FileHeaderSize + InfoHeaderSize || bytes[0] != 'B' || bytes[1] != 'M')
        return std::nullopt;
    const uchar* info = bytes + FileHeaderSize;
    const qsizetype infoSize = Read32(info);
    const auto width = int32_t(Read32(info + 4));
    const auto storedHeight = int32_t(Read32(info + 8));
    const uint32_t bits = Read16(info + 14);
    if (infoSize < InfoHeaderSize || Read16(info + 12) != 1 || Read32(info + 16) != 0 ||
        (bits != 1 && bits != 4 && bits != 8))
        return std::nullopt;
    // A positive height means the bottom row is stored first, a negative one the top row.
    const bool bottomUp = storedHeight > 0;
    const int height = bottomUp ? storedHeight : -storedHeight;
    if (width <= 0 || width > LargestSide || height <= 0 || height > LargestSide)
        return std::nullopt;

    // Zero stands for a full table, so 16 colours at 4 bits.
    const uint32_t colours = Read32(info + 32) != 0 ? Read32(info + 32) : 1u << bits;
    const qsizetype table = FileHeaderSize + infoSize;
    // Dividing the bytes left, instead of multiplying the count, keeps the comparison free of
    // overflow.
    if (colours > (1u << bits) || (bits == 1 && colours != 2) || table > size ||
        (size - table) / 4 < qsizetype(colours))
        return std::nullopt;
    QList<QRgb> palette;
    palette.reserve(colours);
    for (uint32_t i = 0; i < colours; ++i) {
        const uchar* entry = bytes + table + 4 * i;
        // Entries are stored as blue, green, red and an unused byte.
        palette.push_back(qRgb(entry[2], entry[1], entry[0]));
    }

    // Rows are padded to 4 bytes. At 4 bits, a width of 10 takes 40 bits: (40 + 31) / 32 * 4 = 8
    // bytes.
    const qsizetype stride = (qsizetype(width) * bits + 31) / 32 * 4;
    const qsizetype pixels = Read32(bytes + 10);
    if (pixels < table + 4 * qsizetype(colours) || pixels > size ||
        (size - pixels) / stride < height)
        return std::nullopt;
    const auto row = [&](int y) {
        // In a bottom-up picture of height 3, y = 0 reads stored row 2.
        return bytes + pixels + stride * (bottomUp ? height - 1 - y : y);
    };

    // Exactly two colours were demanded for this depth, so neither bit value can miss the table.
    if (bits == 1) {
        QImage image(width, height, QImage::Format_Mono);
        if (image.isNull())
            return std::nullopt;
        image.setColorTable(palette);
        for (int y = 0; y < height; ++y)
            std::memcpy(image.scanLine(y), row(y), size_t((width + 7) / 8));
        return image;
    }
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return std::nullopt;
    // Indices beyond the table read black here and refuse the whole bitmap below.
    std::array<QRgb, 256> colour{};
    std::copy(palette.cbegin(), palette.cend(), colour.begin());
    uint32_t highest = 0;
    uchar* const first = image.bits();
    for (int y = 0; y < height; ++y) {
        const uchar* in = row(y);
        auto* out = reinterpret_cast<QRgb*>(first + image.bytesPerLine() * y);
        if (bits == 8) {
            for (int x = 0; x < width; ++x) {
                highest = std::max<uint32_t>(highest, in[x]);
                out[x] = colour[in[x]];
            }
        } else {
            for (int x = 0; x < width; ++x) {
                // The high half of the byte is the left pixel: 0x3A gives 3 for x = 0 and 10 for x
                // = 1.
                const uint32_t index = (in[x / 2] >> (x % 2 ? 0 : 4)) & 0xF;
                highest = std::max(highest, index);
                out[x] = colour[index];
            }
        }
    }
    if (highest >= colours)
        return std::nullopt;
    return image;
}

} // namespace varmintix::assets
