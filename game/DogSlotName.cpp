#include "GameTypes.h"

namespace varmintix {

std::optional<int> DogSlotByName(std::string_view name) {
    // The picture names are Dog1 to Dog10: "dog" in any case, then 1..10 without leading zeros.
    if (name.size() < 4 || name.size() > 5)
        return std::nullopt;
    for (size_t i = 0; i < 3; ++i) {
        if ((name[i] | 0x20) != "dog"[i])
            return std::nullopt;
    }
    const std::string_view digits = name.substr(3);
    if (digits == "10")
        return 10;
    if (digits.size() == 1 && digits[0] >= '1' && digits[0] <= '9')
        return digits[0] - '0';
    return std::nullopt;
}

} // namespace varmintix
