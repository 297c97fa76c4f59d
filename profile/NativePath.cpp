/*
 * Splits and joins paths as raw bytes at "/", without looking at the files they name; Absolute
 * alone asks the system, for the working directory.
 */
#include "NativePath.h"

#include "ReadableText.h"

#include <QFile>

#include <cerrno>
#include <unistd.h>

namespace varmintix {

NativePath::NativePath(const QString& path) : bytes_(QFile::encodeName(path)) {}

QString NativePath::Shown() const {
    return ReadableText(Absolute().bytes_);
}

NativePath NativePath::Absolute() const {
    if (bytes_.startsWith('/'))
        return *this;
    // getcwd reports ERANGE when the buffer is too small, so it grows from 4096 to 8192 and on;
    // after another error the path stays relative.
    QByteArray folder(4096, '\0');
    while (!::getcwd(folder.data(), static_cast<size_t>(folder.size()))) {
        if (errno != ERANGE)
            return *this;
        folder.resize(folder.size() * 2);
    }
    folder.truncate(static_cast<qsizetype>(qstrlen(folder.constData())));
    return NativePath(folder).Child(bytes_);
}

NativePath NativePath::Folder() const {
    const qsizetype slash = bytes_.lastIndexOf('/');
    if (slash < 0)
        return NativePath(".");
    return NativePath(slash == 0 ? QByteArray("/") : bytes_.left(slash));
}

QByteArrayView NativePath::FileName() const {
    // Without a slash lastIndexOf gives -1, so the view starts at 0. It points into this path's
    // bytes and must not outlive them.
    return QByteArrayView(bytes_).sliced(bytes_.lastIndexOf('/') + 1);
}

NativePath NativePath::Child(QByteArrayView name) const {
    QByteArray path = bytes_;
    if (!path.endsWith('/'))
        path.append('/');
    return NativePath(path.append(name));
}

} // namespace varmintix
