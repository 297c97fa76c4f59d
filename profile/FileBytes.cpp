#include "FileBytes.h"

#include "FileDescriptor.h"

#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace varmintix {

namespace {

bool WriteAll(int fd, QByteArrayView bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::write(fd, bytes.data() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// The file a save replaces: the path itself, or where the symbolic link standing there points.
std::optional<NativePath> SaveTarget(const NativePath& path) {
    struct stat link {};
    if (::lstat(path.Native(), &link) != 0 || !S_ISLNK(link.st_mode))
        return path;
    char resolved[PATH_MAX];
    if (!::realpath(path.Native(), resolved))
        return std::nullopt;
    return NativePath(resolved);
}

// A new file beside `target`, named after it, that no one else has opened.
std::optional<NativePath> CreateTemporary(const NativePath& target, mode_t mode, int& fd) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray suffix =
            "." + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        const NativePath candidate(target.Bytes() + suffix);
        fd = ::open(candidate.Native(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd >= 0)
            return candidate;
        if (errno != EEXIST)
            return std::nullopt;
    }
    return std::nullopt;
}

// The saved file as the old one was: owner and group where the writer may give them, then the
// mode (after chown, which may clear its set-id bits).
void KeepOwnerAndMode(int fd, const struct stat& old) {
    struct stat now {};
    if (::fstat(fd, &now) == 0 && (now.st_uid != old.st_uid || now.st_gid != old.st_gid)) {
        if (::fchown(fd, old.st_uid, old.st_gid) != 0)
            (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    }
    (void)::fchmod(fd, old.st_mode & 07777);
}

} // namespace

FileBytes ReadFileBytes(const NativePath& path) {
    const FileDescriptor fd(::open(path.Native(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.Get() < 0)
        return {(errno == ENOENT || errno == ENOTDIR) ? ReadOutcome::Missing
                                                      : ReadOutcome::Unreadable,
                {}};
    struct stat status {};
    if (::fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode))
        return {ReadOutcome::Unreadable, {}};

    QByteArray bytes;
    if (status.st_size > 0)
        bytes.reserve(static_cast<qsizetype>(status.st_size));
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd.Get(), chunk, sizeof chunk);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return {ReadOutcome::Unreadable, {}};
        }
        bytes.append(chunk, static_cast<qsizetype>(got));
    }
    return {ReadOutcome::Read, std::move(bytes)};
}

// Every step is checked: an unchecked short write on a full disk has been seen to commit a
// truncated file.
bool ReplaceFileBytes(const NativePath& path, QByteArrayView bytes) {
    const std::optional<NativePath> target = SaveTarget(path);
    if (!target)
        return false;
    struct stat old {};
    const bool exists = ::stat(target->Native(), &old) == 0;
    if (exists &&
        (!S_ISREG(old.st_mode) || ::faccessat(AT_FDCWD, target->Native(), W_OK, AT_EACCESS) != 0))
        return false;

    // Until it has the old file's mode, the new one is the writer's alone.
    int raw = -1;
    const std::optional<NativePath> temporary = CreateTemporary(*target, exists ? 0600 : 0666, raw);
    if (!temporary)
        return false;
    FileDescriptor fd(raw);
    if (exists)
        KeepOwnerAndMode(fd.Get(), old);
    const bool written = WriteAll(fd.Get(), bytes) && ::fsync(fd.Get()) == 0 && fd.Close() &&
                         ::rename(temporary->Native(), target->Native()) == 0;
    if (!written)
        ::unlink(temporary->Native());
    return written;
}

bool MakeFolders(const NativePath& folder) {
    struct stat status {};
    if (::stat(folder.Native(), &status) == 0)
        return S_ISDIR(status.st_mode);
    const NativePath parent = folder.Folder();
    if (parent == folder || !MakeFolders(parent))
        return false;
    return ::mkdir(folder.Native(), 0700) == 0 || errno == EEXIST;
}

} // namespace varmintix
