#include "WavWriter.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace assetgen {
namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}
void PutTag(std::vector<uint8_t>& out, std::string_view tag) {
    for (char c : tag)
        out.push_back(uint8_t(c));
}

} // namespace

std::vector<uint8_t> EncodeWav(const Track& track) {
    const auto dataBytes = uint32_t(track.size());
    const uint32_t pad = dataBytes % 2; // chunks start on even offsets
    std::vector<uint8_t> out;
    PutTag(out, "RIFF");
    Put32(out, 4 + (8 + 16) + (8 + dataBytes + pad));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, 1); // mono
    Put32(out, SampleRate);
    Put32(out, SampleRate); // bytes per second
    Put16(out, 1);          // bytes per sample frame
    Put16(out, 8);          // bits per sample
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (double v : track)
        out.push_back(uint8_t(std::clamp(std::lround(128.0 + 127.0 * v), 0L, 255L)));
    if (pad)
        out.push_back(0);
    return out;
}

} // namespace assetgen
