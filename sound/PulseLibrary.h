#pragma once

// The PulseAudio client library, opened at run time: the program needs no sound library to
// start, and one file holds the whole game. Its header gives the declarations only.

#include <pulse/pulseaudio.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace varmintix {

// Every function of the library the sound output calls.
#define VARMINTIX_PULSE_FUNCTIONS(X)                                                               \
    X(pa_mainloop_new)                                                                             \
    X(pa_mainloop_free)                                                                            \
    X(pa_mainloop_get_api)                                                                         \
    X(pa_mainloop_iterate)                                                                         \
    X(pa_context_new)                                                                              \
    X(pa_context_unref)                                                                            \
    X(pa_context_connect)                                                                          \
    X(pa_context_disconnect)                                                                       \
    X(pa_context_get_state)                                                                        \
    X(pa_context_errno)                                                                            \
    X(pa_stream_new)                                                                               \
    X(pa_stream_unref)                                                                             \
    X(pa_stream_connect_playback)                                                                  \
    X(pa_stream_disconnect)                                                                        \
    X(pa_stream_get_state)                                                                         \
    X(pa_stream_write)                                                                             \
    X(pa_stream_flush)                                                                             \
    X(pa_operation_unref)                                                                          \
    X(pa_strerror)

class PulseLibrary {
public:
    // The library of that file name (libpulse.so.0 on every desktop that has a sound server,
    // PipeWire's included); throws std::runtime_error saying why when it cannot be opened or
    // lacks a function.
    explicit PulseLibrary(const std::string& file);

#define VARMINTIX_PULSE_POINTER(name) decltype(&::name) name = nullptr;
    VARMINTIX_PULSE_FUNCTIONS(VARMINTIX_PULSE_POINTER)
#undef VARMINTIX_PULSE_POINTER

private:
    struct Closer {
        void operator()(void* handle) const;
    };
    std::unique_ptr<void, Closer> handle_;
};

} // namespace varmintix
