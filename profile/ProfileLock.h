#pragma once

#include "FileDescriptor.h"
#include "NativePath.h"

#include <QLockFile>

#include <chrono>
#include <optional>

namespace varmintix {

// Another copy's save of the same profile shut out for the length of this one: a QLockFile
// beside the profile, named after it ("varmintix.ini.lock"). A lock whose holder died without
// letting go is broken; one held by a live copy is waited for.
class ProfileLock {
public:
    // A save takes milliseconds; a lock file this old whose holder cannot be told is stale.
    static constexpr std::chrono::milliseconds StaleAfter{1000};

    // Waits up to `patience` for another copy to let go.
    ProfileLock(const NativePath& profile, std::chrono::milliseconds patience);
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;

    // False when the folder takes no lock file, or another copy held the lock all along.
    bool Held() const { return lock_ && lock_->isLocked(); }

private:
    // The profile's folder, when Qt can reach it only through it; declared first, it is closed
    // after the lock has let go.
    std::optional<FileDescriptor> folder_;
    std::optional<QLockFile> lock_;
};

} // namespace varmintix
