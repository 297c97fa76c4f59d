#pragma once

// What the game reads time and random numbers from, waits with and plays sounds on when it runs
// on a desktop; tests hand the window fakes instead.

#include "PulseAudioOutput.h"
#include "QtEventPump.h"
#include "SystemPorts.h"
#include "VorlanDogUnit.h"

namespace varmintix {

// The machine's clock, a Mersenne Twister, the nested event loop as the pacing wait, and the
// sound server. Must outlive the window it is handed to.
struct MachinePorts {
    SteadyClock clock;
    UniformRandom random;
    QtEventPump pump{clock};
    PulseAudioOutput sound;

    WindowPorts Window() { return {clock, random, pump, sound}; }
};

} // namespace varmintix
