/*
 * Turns an indexed picture into the bytes of an uncompressed bitmap file: header, colour table,
 * then padded pixel rows. The depth, palette and pixel checks run before the first byte is
 * written, so a bad picture throws and leaves no partial result.
 */
#include "BmpWriter.h"

#include "ByteWriter.h"

#include <stdexcept>

namespace assetgen {

std::vector<uint8_t> EncodeBmp(const IndexedImage& image, int bitsPerPixel) {
    if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8)
        throw std::invalid_argument("bitmap depth must be 1, 4 or 8 bits");
    const size_t colours = image.palette.size();
    // 4 bits can name 16 colours, so a palette of 17 is refused at that depth.
    if (colours == 0 || colours > (size_t(1) << bitsPerPixel))
        throw std::invalid_argument("palette does not fit the bitmap depth");
    for (uint8_t index : image.pixels)
        if (index >= colours)
            throw std::invalid_argument("pixel outside the palette");

    // Rows are padded to whole 32-bit words: 57 pixels at 8 bits are 456 bits, and (456 + 31) / 32
    // * 4 gives 60 bytes.
    const uint32_t rowBytes = (uint32_t(image.width) * uint32_t(bitsPerPixel) + 31) / 32 * 4;
    const uint32_t pixelBytes = rowBytes * uint32_t(image.height);
    const uint32_t headerBytes = 14 + 40 + uint32_t(colours) * 4;

    std::vector<uint8_t> out;
    out.reserve(headerBytes + pixelBytes);
    out.push_back('B');
    out.push_back('M');
    Put32LE(out, headerBytes + pixelBytes);
    Put32LE(out, 0);
    Put32LE(out, headerBytes);

    Put32LE(out, 40);
    Put32LE(out, uint32_t(image.width));
    Put32LE(out, uint32_t(image.height)); // positive: rows stored bottom-up
    Put16LE(out, 1);
    Put16LE(out, uint32_t(bitsPerPixel));
    Put32LE(out, 0); // no compression
    Put32LE(out, pixelBytes);
    Put32LE(out, 2835); // 72 dots per inch
    Put32LE(out, 2835);
    Put32LE(out, uint32_t(colours));
    Put32LE(out, 0);
    for (const Rgb& c : image.palette) {
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        out.push_back(0);
    }

    for (int y = image.height - 1; y >= 0; --y) {
        std::vector<uint8_t> row(rowBytes, 0);
        for (int x = 0; x < image.width; ++x) {
            const uint32_t bit = uint32_t(x) * uint32_t(bitsPerPixel);
            const uint8_t index = image.at(x, y);
            // The leftmost pixel takes the highest bits of a byte: at 4 bits, x = 0 shifts by 4
            // and x = 1 by 0.
            const int shift = 8 - bitsPerPixel - int(bit % 8);
            row[bit / 8] |= uint8_t(index << shift);
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

} // namespace assetgen
