#pragma once

#include "CueMailbox.h"
#include "CueOutput.h"
#include "WidenedCues.h"

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace varmintix {

// The sound server's output, through the PulseAudio client library, which PulseAudio and
// PipeWire's PulseAudio service both serve. Nothing of it is loaded before the first cue; then
// a sound thread of its own opens the library, connects and keeps one 16-bit stream open, and
// writes each whole cue at once, so a cue's length does not depend on how busy the window's
// thread is. Play only hands the cue over: the window's thread never waits on the library or
// the server, not even on one that accepts the connection and never answers.
//
// Without the library or a server the game plays silently, and says so once on the standard
// error; a server that comes back is used from the next cue on.
class PulseAudioOutput final : public CueOutput {
public:
    struct Setup {
        std::string library = "libpulse.so.0";
        // Given the one line that says why there is no sound; empty: the standard error.
        std::function<void(const std::string& line)> say;
    };

    PulseAudioOutput();
    explicit PulseAudioOutput(Setup setup);
    // Ends the sound thread; waits on nothing the server does.
    ~PulseAudioOutput() override;
    PulseAudioOutput(const PulseAudioOutput&) = delete;
    PulseAudioOutput& operator=(const PulseAudioOutput&) = delete;

    void Play(const assets::PcmView& pcm) override;

private:
    void Start();
    void Run(); // the sound thread
    void NoSound(const std::string& why);

    Setup setup_;
    WidenedCues widened_; // the window's thread's alone; the sound thread only reads samples
    std::atomic<bool> said_ = false;
    bool started_ = false;
    std::optional<CueMailbox> mailbox_;
    std::thread thread_;
};

} // namespace varmintix
