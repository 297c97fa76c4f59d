/*
 * Supplies the game's time in milliseconds and its random numbers from the standard library.
 */
#include "SystemPorts.h"

#include <chrono>

namespace varmintix {

uint32_t SteadyClock::TickCount() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

int32_t UniformRandom::Below(int32_t n) {
    // The distribution needs a non-empty range, so zero and negative n yield 0 too.
    if (n <= 1)
        return 0;
    return std::uniform_int_distribution<int32_t>(0, n - 1)(engine_);
}

} // namespace varmintix
