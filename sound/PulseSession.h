#pragma once

#include "CueMailbox.h"
#include "PulseLibrary.h"
#include "WidenedCues.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace varmintix {

// The connection to the sound server and the one stream the cues play on, driven by the sound
// thread's main loop. Nothing is connected until the first cue. A server that is missing or
// gone costs the cue that found it so, and the next cue connects again: cues come back once a
// server is there, and nothing polls for one meanwhile. Never starts a server of its own.
class PulseSession {
public:
    using Say = std::function<void(const std::string& why)>;

    // A cue still waiting for the connection after this long is dropped: late, it would no
    // longer belong to its moment.
    static constexpr std::chrono::milliseconds MaxDelay{300};
    // How much sound the server keeps ahead of the speakers: what a cue waits to be heard.
    static constexpr std::chrono::milliseconds Latency{20};

    // `noSound` is told why a cue cannot be played (the caller says it once).
    PulseSession(const PulseLibrary& pa, pa_mainloop_api* api, Say noSound);
    ~PulseSession();
    PulseSession(const PulseSession&) = delete;
    PulseSession& operator=(const PulseSession&) = delete;

    // Called after every turn of the main loop, with the cue asked for since the turn before,
    // if any. Starts it, or keeps it until the connection and the stream are ready.
    void Step(std::optional<CueRequest> asked, std::chrono::steady_clock::time_point now);

private:
    void CheckContext();
    void CheckStream();
    void Connect();
    void OpenStream(const WidenedCue& format);
    void Write(const WidenedCue& cue);
    void CloseStream();
    void Disconnect();
    std::string Why(const char* what) const; // what, with the server's own reason

    const PulseLibrary& pa_;
    pa_mainloop_api* api_;
    Say noSound_;
    std::optional<CueRequest> pending_;
    pa_context* context_ = nullptr;
    bool contextReady_ = false;
    pa_stream* stream_ = nullptr;
    pa_sample_spec streamFormat_{};
};

} // namespace varmintix
