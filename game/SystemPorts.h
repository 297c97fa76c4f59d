#pragma once

#include "GamePorts.h"

#include <random>

namespace varmintix {

// The machine's monotonic clock in milliseconds, truncated to 32 bits so it wraps as the
// rules expect.
class SteadyClock final : public Clock {
public:
    uint32_t TickCount() override;
};

class UniformRandom final : public RandomSource {
public:
    void Seed(uint32_t seed) override { engine_.seed(seed); }
    int32_t Below(int32_t n) override;

private:
    std::mt19937 engine_;
};

} // namespace varmintix
