#include "IniFile.h"

#include "ProfileError.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace varmintix {

namespace {

enum class ReadOutcome { Missing, Read, Unreadable };

struct FileBytes {
    ReadOutcome outcome = ReadOutcome::Missing;
    QByteArray bytes;
};

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int Get() const { return fd_; }

private:
    int fd_;
};

// Plain POSIX so that a FIFO or a device in the profile's place can neither block the open
// nor be read from.
FileBytes ReadFileBytes(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    const FileDescriptor fd(
        ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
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

[[noreturn]] void ThrowUnableToWrite(const QString& path) {
    throw ProfileError(QStringLiteral("Unable to write to %1")
                           .arg(QFileInfo(path).absoluteFilePath())
                           .toStdString());
}

// Every step is checked: an unchecked short write on a full disk has been seen to commit a
// truncated file.
void WriteFileBytes(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() &&
                         file.flush() && file.commit();
    if (!written) {
        file.cancelWriting();
        ThrowUnableToWrite(path);
    }
}

} // namespace

QString ProfileFile(const QString& executablePath) {
    const qsizetype nameStart = executablePath.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype dot = executablePath.lastIndexOf(QLatin1Char('.'));
    if (dot > nameStart)
        return executablePath.left(dot) + QStringLiteral(".ini");
    return executablePath + QStringLiteral(".ini");
}

IniDocument IniFile::Read() const {
    FileBytes file = ReadFileBytes(path_());
    return IniDocument(std::move(file.bytes));
}

void IniFile::Edit(const std::function<void(IniDocument&)>& change) {
    const QString path = path_();
    FileBytes file = ReadFileBytes(path);
    if (file.outcome == ReadOutcome::Unreadable)
        ThrowUnableToWrite(path);
    IniDocument document(std::move(file.bytes));
    const QByteArray before = document.Bytes();
    change(document);
    if (document.Bytes() != before)
        WriteFileBytes(path, document.Bytes());
}

void IniFile::IniWriteString(const QString& section, const QString& key, const QString& value) {
    Edit([&](IniDocument& document) { document.WriteString(section, key, value); });
}

void IniFile::IniWriteInteger(const QString& section, const QString& key, int32_t value) {
    Edit([&](IniDocument& document) { document.WriteInteger(section, key, value); });
}

void IniFile::IniEraseSection(const QString& section) {
    Edit([&](IniDocument& document) { document.EraseSection(section); });
}

int32_t IniFile::IniReadInteger(const QString& section, const QString& key,
                                int32_t defaultValue) const {
    return Read().ReadInteger(section, key, defaultValue);
}

QStringList IniFile::IniReadSection(const QString& section) const {
    return Read().ReadSection(section);
}

} // namespace varmintix
