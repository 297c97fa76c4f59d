#include "PngWriter.h"

#include "ByteWriter.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace assetgen {
namespace {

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
    const size_t start = out.size();
    PutTag(out, type);
    out.insert(out.end(), data.begin(), data.end());
    Put32BE(out, Crc32(out.data() + start, out.size() - start));
}

// A zlib stream of stored (uncompressed) deflate blocks.
std::vector<uint8_t> ZlibStored(const std::vector<uint8_t>& raw) {
    std::vector<uint8_t> out{0x78, 0x01};
    size_t offset = 0;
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

std::vector<uint8_t> EncodePngWithTransparentGround(const IndexedImage& image) {
    const uint8_t ground = image.at(0, image.height - 1);
    std::vector<uint8_t> raw;
    raw.reserve(size_t(image.height) * (1 + size_t(image.width) * 4));
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0); // no filter
        for (int x = 0; x < image.width; ++x) {
            const Rgb c = image.colour(x, y);
            raw.insert(raw.end(), {c.r, c.g, c.b, uint8_t(image.at(x, y) == ground ? 0 : 255)});
        }
    }
    std::vector<uint8_t> header;
    Put32BE(header, uint32_t(image.width));
    Put32BE(header, uint32_t(image.height));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, no filter, no interlace

    std::vector<uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", ZlibStored(raw));
    PutChunk(out, "IEND", {});
    return out;
}

} // namespace assetgen
