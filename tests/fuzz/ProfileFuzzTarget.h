#pragma once

// One fuzz input through every read of the profile, a write followed by reads, an erase, and
// the option and score round trips. Throws FuzzCheckFailed when an invariant does not hold.

#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace varmintix::fuzz {

class FuzzCheckFailed : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Input layout: byte 0 the section name's length (mod 16), byte 1 the key's (mod 24), bytes 2
// to 5 the integer to write, then the section name, the key, and the rest is the file.
void RunProfileInput(const uint8_t* data, size_t size);

} // namespace varmintix::fuzz
