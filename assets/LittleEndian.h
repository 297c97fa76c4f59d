#pragma once

// Little-endian fields of the embedded files (RIFF WAVE, bitmap), read from raw bytes.

#include <cstdint>

namespace varmintix::assets {

inline uint32_t Read16(const void* at) {
    const auto* p = static_cast<const unsigned char*>(at);
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}

inline uint32_t Read32(const void* at) {
    const auto* p = static_cast<const unsigned char*>(at);
    return Read16(p) | Read16(p + 2) << 16;
}

} // namespace varmintix::assets
