#include "PulseSession.h"

namespace varmintix {

namespace {

pa_sample_spec FormatOf(const WidenedCue& cue) {
    return {PA_SAMPLE_S16LE, uint32_t(cue.rate), uint8_t(cue.channels)};
}

bool SameFormat(const pa_sample_spec& a, const pa_sample_spec& b) {
    return a.format == b.format && a.rate == b.rate && a.channels == b.channels;
}

// The samples belong to the cue cache, which outlives every stream: the library reads them
// where they are instead of copying them.
void KeepSamples(void*) {}

} // namespace

PulseSession::PulseSession(const PulseLibrary& pa, pa_mainloop_api* api, Say noSound)
    : pa_(pa), api_(api), noSound_(std::move(noSound)) {}

PulseSession::~PulseSession() {
    Disconnect();
}

void PulseSession::Step(std::optional<CueRequest> asked,
                        std::chrono::steady_clock::time_point now) {
    if (asked)
        pending_ = asked;
    CheckContext();
    CheckStream();
    if (!pending_)
        return;
    if (!context_) {
        Connect();
        return;
    }
    if (!contextReady_)
        return;
    if (stream_ && !SameFormat(streamFormat_, FormatOf(*pending_->cue)))
        CloseStream();
    if (!stream_) {
        OpenStream(*pending_->cue);
        return;
    }
    if (pa_.pa_stream_get_state(stream_) != PA_STREAM_READY)
        return;
    if (now - pending_->askedAt <= MaxDelay)
        Write(*pending_->cue);
    pending_.reset();
}

// A server that cannot be reached or has gone takes the cue waiting for it along: only a cue
// asked for later connects again, so a missing server is not called in a loop.
void PulseSession::CheckContext() {
    if (!context_)
        return;
    const pa_context_state_t state = pa_.pa_context_get_state(context_);
    if (state == PA_CONTEXT_READY)
        contextReady_ = true;
    if (PA_CONTEXT_IS_GOOD(state))
        return;
    noSound_(Why(contextReady_ ? "the sound server went away" : "no sound server answers"));
    Disconnect();
    pending_.reset();
}

void PulseSession::CheckStream() {
    if (!stream_ || PA_STREAM_IS_GOOD(pa_.pa_stream_get_state(stream_)))
        return;
    noSound_(Why("the sound server closed the cues' stream"));
    CloseStream();
    pending_.reset();
}

void PulseSession::Connect() {
    context_ = pa_.pa_context_new(api_, "Varmintix");
    if (!context_) {
        noSound_("the sound library cannot make a connection");
        pending_.reset();
        return;
    }
    if (pa_.pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        noSound_(Why("no sound server answers"));
        Disconnect();
        pending_.reset();
    }
}

void PulseSession::OpenStream(const WidenedCue& format) {
    streamFormat_ = FormatOf(format);
    stream_ = pa_.pa_stream_new(context_, "Varmintix cues", &streamFormat_, nullptr);
    // A short target, so that a cue is heard right after its flush; the whole cue goes to the
    // server at once all the same, so a busy machine cannot starve it.
    const auto latencyBytes =
        uint32_t(int64_t(format.rate) * format.channels * 2 * Latency.count() / 1000);
    const pa_buffer_attr buffer{uint32_t(-1), latencyBytes, uint32_t(-1), uint32_t(-1),
                                uint32_t(-1)};
    if (!stream_ ||
        pa_.pa_stream_connect_playback(stream_, nullptr, &buffer, PA_STREAM_ADJUST_LATENCY, nullptr,
                                       nullptr) < 0) {
        noSound_(Why("the sound server refuses the cues' stream"));
        CloseStream();
        pending_.reset();
    }
}

// The flush drops what is left of the cue before, so the new one cuts it to the sample.
void PulseSession::Write(const WidenedCue& cue) {
    if (pa_operation* flush = pa_.pa_stream_flush(stream_, nullptr, nullptr))
        pa_.pa_operation_unref(flush);
    if (pa_.pa_stream_write(stream_, cue.samples.data(), cue.samples.size() * sizeof(int16_t),
                            KeepSamples, 0, PA_SEEK_RELATIVE) < 0)
        noSound_(Why("the sound server takes no cue"));
}

void PulseSession::CloseStream() {
    if (!stream_)
        return;
    pa_.pa_stream_disconnect(stream_);
    pa_.pa_stream_unref(stream_);
    stream_ = nullptr;
}

void PulseSession::Disconnect() {
    CloseStream();
    if (!context_)
        return;
    pa_.pa_context_disconnect(context_);
    pa_.pa_context_unref(context_);
    context_ = nullptr;
    contextReady_ = false;
}

std::string PulseSession::Why(const char* what) const {
    return std::string(what) + " (" +
           (context_ ? pa_.pa_strerror(pa_.pa_context_errno(context_)) : "no connection") + ")";
}

} // namespace varmintix
