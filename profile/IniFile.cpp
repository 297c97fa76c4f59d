/*
 * Carries each profile operation between the path provider, the document and the disk. Reads go
 * through Read; the writes and the erase go through Edit, which loads the document, lets a
 * callback change it and replaces the file only when its bytes differ. The document alone knows
 * the format, while this code settles the path, the lock and failures.
 */
#include "IniFile.h"

#include "FileBytes.h"
#include "ProfileError.h"
#include "ProfileLock.h"

namespace varmintix {

namespace {

[[noreturn]] void ThrowUnableToWrite(const NativePath& path) {
    throw ProfileError(QStringLiteral("Unable to write to %1").arg(path.Shown()).toStdString());
}

} // namespace

IniDocument IniFile::Read() const {
    const NativePath path = path_();
    if (path.IsEmpty())
        return IniDocument();
    return IniDocument(ReadFileBytes(path).bytes);
}

void IniFile::Edit(const std::function<void(IniDocument&)>& change) {
    // Asked once, so the folder, the lock, the read and the replacement all concern one file even
    // if the provider would answer differently a moment later.
    const NativePath path = path_();
    if (path.IsEmpty())
        throw ProfileError(UnknownPlaceMessage);
    // This comes before the lock, whose own file stands in the same folder.
    if (folder_ == Folder::MadeOnFirstWrite)
        MakeFolders(path.Folder());
    // The file is read under the lock, so that another copy's save cannot come between this
    // read and this write: each save changes what the file holds when it is made.
    const ProfileLock lock(path, LockPatience);
    FileBytes file = ReadFileBytes(path);
    if (file.outcome == ReadOutcome::Unreadable)
        ThrowUnableToWrite(path);
    IniDocument document(std::move(file.bytes));
    // QByteArray shares its data until one side changes, so keeping the old bytes costs no copy by
    // itself.
    const QByteArray before = document.Bytes();
    change(document);
    if (document.Bytes() == before)
        return;
    // The lock is checked only here, so an edit that changes nothing succeeds even when the lock
    // was not obtained.
    if (!lock.Held() || !ReplaceFileBytes(path, document.Bytes()))
        ThrowUnableToWrite(path);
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
