/*
 * Builds a complete PNG in memory from an indexed picture. EncodePngWithTransparentGround packs
 * the pixels into rows, gathers the header, palette and alpha bytes, and passes each part to
 * PutChunk, which frames it with length, type and checksum. The rows first go through ZlibStored,
 * which wraps them without compressing.
 */
#include "PngWriter.h"

#include "ByteWriter.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace assetgen {
namespace {

// Table-driven CRC-32, low bit first: a table entry holds the effect of eight single-bit steps, so
// the main loop takes a whole byte at a time.
uint32_t Crc32(const uint8_t* data, size_t size) {
    static constexpr auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void PutChunk(std::vector<uint8_t>& out, std::string_view type, const std::vector<uint8_t>& data) {
    Put32BE(out, uint32_t(data.size()));
    // The checksum covers type and data but not the length, so it starts after the length field.
    const size_t start = out.size();
    PutTag(out, type);
    out.insert(out.end(), data.begin(), data.end());
    Put32BE(out, Crc32(out.data() + start, out.size() - start));
}

// A zlib stream of stored (uncompressed) deflate blocks.
std::vector<uint8_t> ZlibStored(const std::vector<uint8_t>& raw) {
    std::vector<uint8_t> out{0x78, 0x01};
    size_t offset = 0;
    // Runs once even for empty input, since the stream needs a final block. 70000 bytes give a
    // block of 65535 marked 0, then one of 4465 marked 1.
    do {
        const size_t n = std::min<size_t>(raw.size() - offset, 65535);
        const bool last = offset + n == raw.size();
        out.push_back(last ? 1 : 0);
        Put16LE(out, uint32_t(n));
        Put16LE(out, uint32_t(~n & 0xFFFF));
        out.insert(out.end(), raw.begin() + long(offset), raw.begin() + long(offset + n));
        offset += n;
    } while (offset < raw.size());
    uint32_t a = 1, b = 0; // Adler-32
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    Put32BE(out, (b << 16) | a);
    return out;
}

} // namespace

// Needs at least one pixel, because the bottom-left one names the ground index.
std::vector<uint8_t> EncodePngWithTransparentGround(const IndexedImage& image) {
    // Kept indexed: a quarter of the bytes of true colour, or an eighth at 4 bits a pixel.
    const uint8_t ground = image.at(0, image.height - 1);
    const int bits = image.palette.size() <= 16 ? 4 : 8;
    const int perByte = 8 / bits;
    std::vector<uint8_t> raw;
    raw.reserve(size_t(image.height) * (1 + size_t(image.width + perByte - 1) / size_t(perByte)));
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0); // no filter
        for (int x = 0; x < image.width; x += perByte) {
            uint8_t packed = 0;
            // The left pixel lands in the high bits and a short row is padded with 0: five pixels
            // at 4 bits take three bytes.
            for (int i = 0; i < perByte; ++i)
                packed = uint8_t(packed << bits | (x + i < image.width ? image.at(x + i, y) : 0));
            raw.push_back(packed);
        }
    }
    std::vector<uint8_t> header;
    Put32BE(header, uint32_t(image.width));
    Put32BE(header, uint32_t(image.height));
    // Palette, deflate, no filter, no interlace.
    header.insert(header.end(), {uint8_t(bits), 3, 0, 0, 0});
    std::vector<uint8_t> palette;
    std::vector<uint8_t> alpha;
    for (size_t i = 0; i < image.palette.size(); ++i) {
        const Rgb c = image.palette[i];
        palette.insert(palette.end(), {c.r, c.g, c.b});
        // Matched by index, so another entry of the same colour stays opaque.
        alpha.push_back(i == ground ? 0 : 255);
    }

    std::vector<uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // PNG requires PLTE before tRNS, and both before IDAT.
    PutChunk(out, "IHDR", header);
    PutChunk(out, "PLTE", palette);
    PutChunk(out, "tRNS", alpha);
    PutChunk(out, "IDAT", ZlibStored(raw));
    PutChunk(out, "IEND", {});
    return out;
}

} // namespace assetgen
