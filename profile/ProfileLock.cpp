#include "ProfileLock.h"

#include <QFile>

#include <fcntl.h>

namespace varmintix {

ProfileLock::ProfileLock(const NativePath& profile, std::chrono::milliseconds patience) {
    const QByteArray native = profile.Bytes() + ".lock";
    QString name = QFile::decodeName(native);
    if (QFile::encodeName(name) != native) {
        // Qt cannot name a file in a folder whose name is not UTF-8: it reaches the folder
        // through a descriptor of it. A file name that is not UTF-8 either is named the same
        // lossy way by every copy, which is all a lock needs.
        folder_.emplace(::open(profile.Folder().Native(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (folder_->Get() < 0)
            return;
        name = QStringLiteral("/proc/self/fd/%1/").arg(folder_->Get()) +
               QFile::decodeName(profile.FileName().toByteArray() + ".lock");
    }
    lock_.emplace(name);
    // A copy killed between making its lock file and writing its process id into it leaves a
    // lock no one can tell the holder of; once it is this old it is broken. A live holder's is
    // not: it also holds a system lock on the file, which a break needs.
    lock_->setStaleLockTime(static_cast<int>(StaleAfter.count()));
    lock_->tryLock(static_cast<int>(patience.count()));
}

} // namespace varmintix
