#pragma once

// A temporary folder holding one profile file, for tests over real files.

#include "IniFile.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <string>
#include <string_view>

namespace varmintix::testing {

// File contents written as a literal, NUL bytes included ("a\0b"sv).
inline QByteArray B(std::string_view text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

class ProfileFolder {
public:
    ProfileFolder();

    const QString& Folder() const { return folder_; }
    const QString& Path() const { return path_; }
    IniFile Store() const;

    void Write(const QByteArray& bytes) const;
    QByteArray Contents() const; // fails the test when the file cannot be read
    bool Exists() const;

    // What a refused write reports for this profile.
    std::string UnableToWrite() const { return "Unable to write to " + path_.toStdString(); }

private:
    QTemporaryDir dir_;
    QString folder_;
    QString path_;
};

} // namespace varmintix::testing
