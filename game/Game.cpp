/*
 * Advances a game by timer ticks and applies the player's shots between them. A tick updates the
 * time, ends a game past its limit, lets overdue dogs escape and, after the pacing wait, draws for
 * one new dog. Clicks handled during that wait change the same counters and slots, so hits, misses
 * and reloads each test Running first. Counter changes stay internal until ShowCounters passes
 * them to the view.
 */
#include "Game.h"

#include <algorithm>
#include <limits>

namespace varmintix {

namespace {

// Options are read as typed and a score adds up hits, so a worth or a score can leave the
// 32-bit range: it stops at the range's end instead of wrapping, and never jumps negative.
int32_t Saturate(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

} // namespace

// Only draws of 1 to 10 name a slot, so a larger range means rarer dogs: 5000 gives 10 chances in
// 5000, or 1 in 500, and 1000 gives 1 in 100.
int32_t SpawnRange(int32_t gameSpeed) {
    switch (gameSpeed) {
    case 1:
        return 5000;
    case 2:
        return 4000;
    case 3:
        return 3000;
    case 4:
        return 2000;
    case 5:
        return 1000;
    default:
        return 0;
    }
}

Game::Game(Clock& clock, RandomSource& random, EventPump& pump, GameView& view)
    : clock_(clock), random_(random), pump_(pump), view_(view) {}

void Game::Reset() {
    state_.Running = false;
    state_.PaceDelay = 5;
}

int32_t Game::ElapsedTenths() {
    // Unsigned subtraction stays right when the tick count wraps: a start of 4294967290 and a
    // present count of 10 give 16 ms.
    const uint32_t elapsed = clock_.TickCount() - state_.StartTick;
    return static_cast<int32_t>(elapsed / 100u);
}

// Worth drops by one point each tenth of a second. With a maximum of 50, a dog that appeared at 30
// is worth 35 at 45 and nothing from 80 on.
int32_t Game::DogWorth(int32_t appearedAt) {
    const int32_t worth =
        Saturate(int64_t{appearedAt} + options_.MaxDogScore() - int64_t{ElapsedTenths()});
    return worth < 1 ? 0 : worth;
}

int Game::VisibleDogCount() const {
    return static_cast<int>(
        std::count_if(dogs_.begin(), dogs_.end(), [](const DogSlot& d) { return d.Shown; }));
}

void Game::SetDogShown(int slot, bool shown) {
    SlotAt(slot).Shown = shown;
    view_.SetDogShown(slot, shown);
}

void Game::HideAllDogs() {
    for (int n = 1; n <= DogSlotCount; ++n)
        SetDogShown(n, false);
}

void Game::ShowCounters() {
    view_.ShowCounters(counters_);
}

void Game::ChargePenalty(int32_t penalty) {
    // A penalty at or above the score leaves 0. A negative penalty adds points, hence the
    // saturation.
    counters_.Score = penalty < counters_.Score ? Saturate(int64_t{counters_.Score} - penalty) : 0;
}

void Game::BeginGame() {
    counters_.Shots = options_.NumShots();
    counters_.Alive = options_.NumDogs();
    view_.SetStatusText(StatusAwake);
    state_.StartTick = clock_.TickCount();
    state_.Running = true;
    counters_.Escape = 0;
    counters_.Score = 0;
    counters_.Dead = 0;
    counters_.Time = 0;
    counters_.Miss = 0;
    ShowCounters();
    view_.PlaySoundCue(cue::HereDog);
    view_.SetCursorMode(CursorMode::Sight);
    // Clears dogs left from an earlier game, whose appearance times were counted from another
    // StartTick.
    HideAllDogs();
}

void Game::EndGame() {
    if (!state_.Running)
        return;
    // Cleared before the view is told, so the game is over even if GameEnded throws, and a nested
    // EndGame returns at once.
    state_.Running = false;
    view_.GameEnded();
}

void Game::Tick() {
    const uint32_t t0 = clock_.TickCount();
    const auto s = static_cast<int32_t>((clock_.TickCount() - state_.StartTick) / 1000u);
    if (state_.Running && s > 0 && s > counters_.Time) {
        counters_.Time = s;
        ShowCounters();
    }
    // Whole seconds are compared, so second 240 is still played and the game ends at 241.
    if (s > TimeLimitSeconds)
        EndGame();
    // Also catches a game ended just above, so the same tick puts the window to sleep.
    if (!state_.Running) {
        view_.SetStatusText(StatusSleeping);
        view_.SetCursorMode(CursorMode::Default);
        HideAllDogs();
        return;
    }
    SweepEscapes();
    // An escaped dog stays alive and can return, so the limit is dogs alive, not dogs yet to
    // appear. Returning here skips the wait too.
    if (VisibleDogCount() >= counters_.Alive)
        return;
    // Clicks and commands are handled during the wait; the draw runs whatever they did,
    // unless the program is quitting.
    if (!pump_.WaitHandlingEvents(t0, static_cast<uint32_t>(state_.PaceDelay)))
        return;
    TrySpawnDog();
}

void Game::SweepEscapes() {
    for (int n = 1; n <= DogSlotCount; ++n) {
        if (SlotAt(n).Shown && DogWorth(SlotAt(n).AppearedAt) < 1) {
            SetDogShown(n, false);
            ChargePenalty(options_.EscapePenalty());
            counters_.Escape += 1;
        }
    }
}

void Game::TrySpawnDog() {
    const int32_t range = SpawnRange(options_.GameSpeed());
    // A range of 0 yields DOG0, which names no slot, so nothing appears. A draw of 7 yields DOG7
    // and slot 7; if that dog is already up, the draw is lost and its time stands.
    const int32_t r = range > 0 ? random_.Below(range) : 0;
    const auto slot = DogSlotByName("DOG" + std::to_string(r));
    if (!slot || SlotAt(*slot).Shown)
        return;
    SlotAt(*slot).AppearedAt = ElapsedTenths();
    SetDogShown(*slot, true);
}

void Game::HitDog(int slot) {
    if (!state_.Running)
        return;
    if (slot < 1 || slot > DogSlotCount || !SlotAt(slot).Shown)
        return; // the dog went down before the click landed: no hit and no shot
    if (OutOfShots()) {
        view_.SetCursorMode(CursorMode::Reload);
        return;
    }
    std::string_view sound = cue::DeadDog;
    SetDogShown(slot, false);
    counters_.Shots -= 1;
    counters_.Alive -= 1;
    counters_.Dead += 1;
    // The dog is already hidden, but hiding keeps AppearedAt, so its worth can still be computed.
    counters_.Score = Saturate(int64_t{counters_.Score} + DogWorth(SlotAt(slot).AppearedAt));
    if (counters_.Alive < 1) {
        EndGame();
        // Tick stops refreshing the counters once Running is false, so the winning score has to be
        // sent here.
        ShowCounters();
        sound = cue::Win;
        HideAllDogs();
    }
    view_.PlaySoundCue(sound);
}

void Game::MissShot() {
    if (!state_.Running)
        return;
    if (OutOfShots()) {
        view_.SetCursorMode(CursorMode::Reload);
        return;
    }
    const auto index = static_cast<size_t>(random_.Below(4));
    // With fewer than four miss sounds added, a high index plays nothing, but the shot still
    // counts.
    if (index < missSounds_.size())
        view_.PlaySoundCue(missSounds_[index]);
    counters_.Shots -= 1;
    counters_.Miss += 1;
    ChargePenalty(options_.MissedPenalty());
}

void Game::ReloadGun() {
    if (!state_.Running)
        return;
    counters_.Shots = options_.NumShots();
    view_.SetCursorMode(CursorMode::Sight);
}

} // namespace varmintix
