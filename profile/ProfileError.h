#pragma once

#include <stdexcept>

namespace varmintix {

// Every failure of the profile layer: a write the system refused, or a score field that is no
// integer. what() is the message shown to the player as it stands (UTF-8), without a full stop.
class ProfileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace varmintix
