#include "WavWriter.h"

#include "ByteWriter.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace assetgen {

std::vector<uint8_t> EncodeWav(const Track& track) {
    const auto dataBytes = uint32_t(track.size());
    const uint32_t pad = dataBytes % 2; // chunks start on even offsets
    std::vector<uint8_t> out;
    PutTag(out, "RIFF");
    Put32LE(out, 4 + (8 + 16) + (8 + dataBytes + pad));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32LE(out, 16);
    Put16LE(out, 1); // PCM
    Put16LE(out, 1); // mono
    Put32LE(out, SampleRate);
    Put32LE(out, SampleRate); // bytes per second
    Put16LE(out, 1);          // bytes per sample frame
    Put16LE(out, 8);          // bits per sample
    PutTag(out, "data");
    Put32LE(out, dataBytes);
    for (double v : track)
        out.push_back(uint8_t(std::clamp(std::lround(128.0 + 127.0 * v), 0L, 255L)));
    if (pad)
        out.push_back(0);
    return out;
}

} // namespace assetgen
