#include "GameTypes.h"

#include <string>

namespace varmintix {

std::optional<int> DogSlotByName(std::string_view name) {
    const auto lowerEquals = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i) {
            const auto lower = [](char c) {
                return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
            };
            if (lower(a[i]) != lower(b[i]))
                return false;
        }
        return true;
    };
    for (int n = 1; n <= DogSlotCount; ++n) {
        if (lowerEquals(name, "dog" + std::to_string(n)))
            return n;
    }
    return std::nullopt;
}

} // namespace varmintix
