#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace varmintix {

// A file's path as the system names it: bytes, which need not be UTF-8. Qt 6 holds file names
// as QString, where a byte that is not UTF-8 becomes U+FFFD and never comes back, so Qt cannot
// open a file in a folder named that way; the profile is opened by these bytes instead.
class NativePath {
public:
    NativePath() = default;
    explicit NativePath(QByteArray bytes) : bytes_(std::move(bytes)) {}
    explicit NativePath(const char* bytes) : bytes_(bytes) {}
    // A path as Qt holds it; nothing is lost, every such path being valid UTF-8.
    NativePath(const QString& path); // NOLINT(google-explicit-constructor): paths of Qt convert

    const QByteArray& Bytes() const { return bytes_; }
    const char* Native() const { return bytes_.constData(); }
    bool IsEmpty() const { return bytes_.isEmpty(); }

    // The path as a message shows it: made absolute, read as ReadableText reads names.
    QString Shown() const;
    NativePath Absolute() const;

    // Everything before the last "/" ("." for a bare name, "/" for a file in the root), and
    // what follows it.
    NativePath Folder() const;
    QByteArrayView FileName() const;
    NativePath Child(QByteArrayView name) const;

    friend bool operator==(const NativePath&, const NativePath&) = default;

private:
    QByteArray bytes_;
};

} // namespace varmintix
