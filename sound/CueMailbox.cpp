/*
 * A one-slot mailbox with an eventfd as its bell. Posting stores under the mutex and rings after
 * letting it go, so whoever wakes finds the news already in place.
 */
#include "CueMailbox.h"

#include <cerrno>
#include <cstdint>
#include <system_error>

#include <sys/eventfd.h>
#include <unistd.h>

namespace varmintix {

CueMailbox::CueMailbox() : wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (wake_ < 0)
        throw std::system_error(errno, std::generic_category(), "no event descriptor");
}

CueMailbox::~CueMailbox() {
    ::close(wake_);
}

void CueMailbox::Post(CueRequest cue) {
    {
        const std::lock_guard lock(mutex_);
        mail_.cue = cue;
    }
    Ring();
}

void CueMailbox::Quit() {
    {
        const std::lock_guard lock(mutex_);
        mail_.quit = true;
    }
    Ring();
}

CueMailbox::Mail CueMailbox::Take() {
    const std::lock_guard lock(mutex_);
    Mail taken = mail_;
    // Only the cue is cleared: quit, once set, shows in every later Take.
    mail_.cue.reset();
    return taken;
}

// A full counter (never, at one ring a cue) is still readable: nothing is lost either way.
void CueMailbox::Ring() {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(wake_, &one, sizeof one);
}

void CueMailbox::Drain() {
    // One read empties the counter, however many rings it holds.
    uint64_t count = 0;
    [[maybe_unused]] const ssize_t read = ::read(wake_, &count, sizeof count);
}

} // namespace varmintix
