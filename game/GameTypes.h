#pragma once

// The chief header of the rules: options, game state, counters, dog slots and the names
// the rules hand to the window.

#include "OptionField.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace varmintix {

struct GameState {
    bool Running = false;
    uint32_t StartTick = 0; // tick count when the latest game began
    int32_t PaceDelay = 5;  // ms from the start of a tick to its pop-up draw
};

// The seven counters. A cell in the window shows only what the last ShowCounters wrote.
struct Counters {
    int32_t Alive = 0;
    int32_t Dead = 0;
    int32_t Escape = 0;
    int32_t Miss = 0;
    int32_t Shots = 0;
    int32_t Time = 0;
    int32_t Score = 0;

    friend bool operator==(const Counters&, const Counters&) = default;
};

struct DogSlot {
    bool Shown = false;
    int32_t AppearedAt = 0; // game time in tenths when it last popped up; kept when hidden
};

inline constexpr int DogSlotCount = 10;
inline constexpr int32_t TimeLimitSeconds = 240;

enum class CursorMode { Default, Sight, Reload };

constexpr std::string_view CursorModeName(CursorMode mode) {
    switch (mode) {
    case CursorMode::Sight:
        return "Sight";
    case CursorMode::Reload:
        return "Reload";
    case CursorMode::Default:
        break;
    }
    return "Default";
}

// Sound cue names.
namespace cue {
inline constexpr std::string_view HereDog = "HEREDOG";
inline constexpr std::string_view DeadDog = "DEADDOG";
inline constexpr std::string_view Win = "WIN";
inline constexpr std::string_view Empty = "EMPTY";
// The four a miss picks from, in the order a random index picks them.
inline constexpr std::array<std::string_view, 4> Misses = {"DOG1", "DOG2", "DOG3", "DOG4"};
} // namespace cue

inline constexpr std::string_view StatusAwake = "Awake";
inline constexpr std::string_view StatusSleeping = "Sleeping";

// The slot a name addresses: "DOG" and a decimal number, matched without regard to case
// against the picture names Dog1 to Dog10. Anything else names no slot.
std::optional<int> DogSlotByName(std::string_view name);

} // namespace varmintix
