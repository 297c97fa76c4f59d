#pragma once

#include "GamePorts.h"
#include "GameTypes.h"
#include "OptionField.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace varmintix {

// The rules of one game window: options, state, counters and the ten dog slots, and every
// transition between them. It reads time, draws numbers, waits and shows things only
// through its ports.
class Game {
public:
    Game(Clock& clock, RandomSource& random, EventPump& pump, GameView& view);

    GameOptions& Options() { return options_; }
    const GameOptions& Options() const { return options_; }
    const GameState& State() const { return state_; }
    const Counters& GetCounters() const { return counters_; }
    const DogSlot& Dog(int slot) const { return dogs_.at(static_cast<size_t>(slot - 1)); }

    // The miss cues, in the order a random index picks them.
    void AddMissSound(std::string name) { missSounds_.push_back(std::move(name)); }
    const std::vector<std::string>& MissSounds() const { return missSounds_; }

    // Start-up: not running, the pacing delay at 5 ms.
    void Reset();

    int32_t ElapsedTenths();
    int32_t DogWorth(int32_t appearedAt);
    bool OutOfShots() const { return counters_.Shots < 1; }
    int VisibleDogCount() const;
    void HideAllDogs();
    void ShowCounters();
    void ChargePenalty(int32_t penalty);

    void BeginGame();
    void EndGame();

    // One timer tick; runs every 20 ms for the life of the window.
    void Tick();
    void SweepEscapes();
    void TrySpawnDog();

    // The player's shots: a click on dog picture `slot` (1..10), or on the bare playfield.
    void HitDog(int slot);
    void MissShot();
    void ReloadGun();

private:
    DogSlot& SlotAt(int slot) { return dogs_[static_cast<size_t>(slot - 1)]; }
    void SetDogShown(int slot, bool shown);

    Clock& clock_;
    RandomSource& random_;
    EventPump& pump_;
    GameView& view_;

    GameOptions options_;
    GameState state_;
    Counters counters_;
    std::array<DogSlot, DogSlotCount> dogs_{};
    std::vector<std::string> missSounds_;
};

// Pop-up draw range for a game speed; 0 when that speed draws nothing.
int32_t SpawnRange(int32_t gameSpeed);

} // namespace varmintix
