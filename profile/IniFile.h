#pragma once

// The profile file store (unit Ini_U): where the profile file lives, and the five operations the
// game does on it.

#include "IniDocument.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace varmintix {

// The profile of the program at executablePath: the extension of the file name replaced by
// ".ini", or ".ini" appended when the name has none. A dot in a folder name, or the leading
// dot of a hidden file's name, starts no extension. Pure: no file is looked at.
QString ProfileFile(const QString& executablePath);

// The profile file as a store bound to a path provider; the window's provider returns the path
// main worked out with ProfileFile, a test's a temporary file.
//
// Nothing is cached or held open: every operation asks the provider for the path afresh,
// reads the whole file, and a write or an erase writes it back whole through QSaveFile (a
// temporary file beside it, then an atomic rename), so a crash, a kill or a full disk leaves
// the previous file whole. A write that changes no byte writes nothing.
//
// Reading never fails: a missing or unreadable file, or a path that is not a regular file (a
// folder, a FIFO), reads as empty, without blocking. A write or an erase that cannot be
// completed throws ProfileError "Unable to write to <full path>" and leaves the file as it
// was; so does one on an existing file that cannot be read, which it would otherwise replace.
class IniFile {
public:
    explicit IniFile(std::function<QString()> path) : path_(std::move(path)) {}

    QString Path() const { return path_(); }

    void IniWriteString(const QString& section, const QString& key, const QString& value);
    void IniWriteInteger(const QString& section, const QString& key, int32_t value);
    void IniEraseSection(const QString& section);
    int32_t IniReadInteger(const QString& section, const QString& key, int32_t defaultValue) const;
    QStringList IniReadSection(const QString& section) const;

    // The file as it is now (empty when it cannot be read).
    IniDocument Read() const;
    // Several changes in one go: one read, `change` on the document, one write, so they reach
    // the file all together or not at all. A ProfileError thrown by `change` writes nothing.
    void Edit(const std::function<void(IniDocument&)>& change);

private:
    std::function<QString()> path_;
};

} // namespace varmintix
