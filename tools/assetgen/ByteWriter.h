#pragma once

// Appending integers and tags to a file image, in the byte order a format wants.

#include <cstdint>
#include <string_view>
#include <vector>

namespace assetgen {

inline void Put16LE(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
inline void Put32LE(std::vector<uint8_t>& out, uint32_t v) {
    Put16LE(out, v & 0xffff);
    Put16LE(out, v >> 16);
}
inline void Put32BE(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(v >> shift));
}
inline void PutTag(std::vector<uint8_t>& out, std::string_view tag) {
    for (char c : tag)
        out.push_back(uint8_t(c));
}

} // namespace assetgen
