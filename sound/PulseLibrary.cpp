#include "PulseLibrary.h"

#include <dlfcn.h>

namespace varmintix {

namespace {

std::string LastError() {
    const char* why = ::dlerror();
    return why ? why : "unknown error";
}

} // namespace

// Kept mapped even once closed (RTLD_NODELETE): the library leaves thread-local data with
// destructors behind, which must not outlive its code.
PulseLibrary::PulseLibrary(const std::string& file)
    : handle_(::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE)) {
    if (!handle_)
        throw std::runtime_error(LastError());
#define VARMINTIX_PULSE_RESOLVE(function)                                                          \
    function = reinterpret_cast<decltype(function)>(::dlsym(handle_.get(), #function));            \
    if (!function)                                                                                 \
        throw std::runtime_error(file + " lacks " #function);
    VARMINTIX_PULSE_FUNCTIONS(VARMINTIX_PULSE_RESOLVE)
#undef VARMINTIX_PULSE_RESOLVE
}

void PulseLibrary::Closer::operator()(void* handle) const {
    ::dlclose(handle);
}

} // namespace varmintix
