/*
 * Runs cue playback on a sound thread that the first playable cue starts. Play widens the samples
 * on the caller's thread and posts them to the mailbox; the loop in Run takes the mail, lets the
 * session act on it and then blocks in the library's main loop until something happens. Exceptions
 * from starting or running the thread end in NoSound, and the destructor posts a quit before it
 * joins.
 */
#include "PulseAudioOutput.h"

#include "PulseLibrary.h"
#include "PulseSession.h"

#include <cstdio>
#include <exception>

namespace varmintix {

namespace {

// The library's own main loop, turned by the sound thread, woken by the mailbox.
class MainLoop {
public:
    MainLoop(const PulseLibrary& pa, CueMailbox& mailbox) : pa_(pa), loop_(pa.pa_mainloop_new()) {
        if (!loop_)
            throw std::runtime_error("the sound library has no main loop");
        api_ = pa.pa_mainloop_get_api(loop_);
        wake_ = api_->io_new(
            api_, mailbox.WakeDescriptor(), PA_IO_EVENT_INPUT,
            [](pa_mainloop_api*, pa_io_event*, int, pa_io_event_flags_t, void* box) {
                static_cast<CueMailbox*>(box)->Drain();
            },
            &mailbox);
        if (!wake_) {
            // The destructor does not run for an object whose constructor throws, so the loop is
            // freed here.
            pa.pa_mainloop_free(loop_);
            throw std::runtime_error("the sound library's main loop cannot watch for cues");
        }
    }
    ~MainLoop() {
        // The event belongs to the loop, so it goes first.
        api_->io_free(wake_);
        pa_.pa_mainloop_free(loop_);
    }
    MainLoop(const MainLoop&) = delete;
    MainLoop& operator=(const MainLoop&) = delete;

    pa_mainloop_api* Api() const { return api_; }
    // Waits for the server, a timer of the library's or the mailbox; false when it fails.
    bool Turn() { return pa_.pa_mainloop_iterate(loop_, 1, nullptr) >= 0; }

private:
    const PulseLibrary& pa_;
    pa_mainloop* loop_;
    pa_mainloop_api* api_ = nullptr;
    pa_io_event* wake_ = nullptr;
};

} // namespace

PulseAudioOutput::PulseAudioOutput() : PulseAudioOutput(Setup{}) {}

PulseAudioOutput::PulseAudioOutput(Setup setup) : setup_(std::move(setup)) {
    if (!setup_.say)
        setup_.say = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
}

PulseAudioOutput::~PulseAudioOutput() {
    if (!thread_.joinable())
        return;
    mailbox_->Quit();
    thread_.join();
}

void PulseAudioOutput::Play(const assets::PcmView& pcm) {
    const WidenedCue* cue = widened_.Of(pcm);
    if (!cue)
        return; // no format a sound server takes from us: never one of the embedded cues
    if (!started_)
        Start();
    // Not joinable when Start failed: the cue is dropped, and there may be no mailbox.
    if (thread_.joinable())
        mailbox_->Post({cue, std::chrono::steady_clock::now()});
}

void PulseAudioOutput::Start() {
    // Set before the attempt, so a failed start is not tried again.
    started_ = true;
    try {
        mailbox_.emplace();
        thread_ = std::thread([this] { Run(); });
    } catch (const std::exception& failure) {
        NoSound(failure.what());
    }
}

void PulseAudioOutput::Run() {
    try {
        const PulseLibrary pa(setup_.library);
        MainLoop loop(pa, *mailbox_);
        // Destroyed in reverse order: the session still needs the loop, and both need the library.
        PulseSession session(pa, loop.Api(), [this](const std::string& why) { NoSound(why); });
        for (;;) {
            // A cue posted between this Take and the Turn below leaves the descriptor readable, so
            // Turn does not sleep on it.
            const CueMailbox::Mail mail = mailbox_->Take();
            if (mail.quit)
                return;
            session.Step(mail.cue, std::chrono::steady_clock::now());
            if (!loop.Turn())
                throw std::runtime_error("the sound library's main loop failed");
        }
    } catch (const std::exception& failure) {
        NoSound(failure.what());
    }
}

void PulseAudioOutput::NoSound(const std::string& why) {
    // Either thread may get here; the exchange lets just one call through.
    if (!said_.exchange(true))
        setup_.say("Varmintix plays no sound: " + why);
}

} // namespace varmintix
