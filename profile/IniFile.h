#pragma once

// The profile file store (unit Ini_U): the five operations the game does on its profile file.

#include "IniDocument.h"
#include "NativePath.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <functional>

namespace varmintix {

// The profile file as a store bound to a path provider: the game's (GameProfile, in
// ProfileLocation.h) works the place out from the program's file, a test's names a temporary
// file. An empty path stands for a profile whose place is unknown: it reads as empty, and a
// write throws ProfileError UnknownPlaceMessage.
//
// Nothing is cached or held open: every operation asks the provider for the path afresh,
// reads the whole file, and a write or an erase writes it back whole through ReplaceFileBytes
// (a new file beside it, then an atomic rename), so a crash, a kill or a full disk leaves the
// previous file whole, with its owner and mode. A write that changes no byte writes nothing.
// Writes hold a ProfileLock from their read to their rename, so two copies of the game saving
// at once each change the file the other left.
//
// Reading never fails: a missing or unreadable file, or a path that is not a regular file (a
// folder, a FIFO), reads as empty, without blocking. A write or an erase that cannot be
// completed throws ProfileError "Unable to write to <full path>" and leaves the file as it
// was; so does one on an existing file that cannot be read, which it would otherwise replace.
class IniFile {
public:
    // Whether a write makes the profile's folder, and those above it, when they are missing.
    enum class Folder { MustExist, MadeOnFirstWrite };

    // How long a save waits for another copy's save of the same profile to end.
    static constexpr std::chrono::milliseconds LockPatience{10'000};

    static constexpr const char* UnknownPlaceMessage =
        "Unable to write to the profile: the program cannot find its own file";

    explicit IniFile(std::function<NativePath()> path, Folder folder = Folder::MustExist)
        : path_(std::move(path)), folder_(folder) {}

    // A store on one fixed path.
    static IniFile At(NativePath path) {
        return IniFile([path = std::move(path)] { return path; });
    }

    NativePath Path() const { return path_(); }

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
    std::function<NativePath()> path_;
    Folder folder_;
};

} // namespace varmintix
