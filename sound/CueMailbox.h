#pragma once

#include "WidenedCues.h"

#include <chrono>
#include <mutex>
#include <optional>

namespace varmintix {

// A cue asked for, and when.
struct CueRequest {
    const WidenedCue* cue = nullptr;
    std::chrono::steady_clock::time_point askedAt;
};

// Hands cues from the window's thread to the sound thread. Posting never waits for the sound
// thread: it swaps one value under a lock that is held for nothing longer, and rings a file
// descriptor that the sound thread's main loop watches. Only the latest cue is kept: one that
// the sound thread has not yet taken is cut before it began.
class CueMailbox {
public:
    // Throws std::system_error when the descriptor cannot be made.
    CueMailbox();
    ~CueMailbox();
    CueMailbox(const CueMailbox&) = delete;
    CueMailbox& operator=(const CueMailbox&) = delete;

    void Post(CueRequest cue);
    void Quit();

    struct Mail {
        std::optional<CueRequest> cue;
        bool quit = false;
    };
    // What was posted since the last Take.
    Mail Take();

    // Readable once something was posted; Drain makes it quiet again.
    int WakeDescriptor() const { return wake_; }
    void Drain();

private:
    void Ring();

    std::mutex mutex_;
    Mail mail_;
    int wake_ = -1;
};

} // namespace varmintix
