#pragma once

// A file read and written whole, by the bytes of its path.

#include "NativePath.h"

#include <QByteArray>

namespace varmintix {

enum class ReadOutcome { Missing, Read, Unreadable };

struct FileBytes {
    ReadOutcome outcome = ReadOutcome::Missing;
    QByteArray bytes;
};

// The whole file. Missing when nothing (or a missing folder) is there; Unreadable when it cannot
// be read or is no regular file: a FIFO or a device in its place neither blocks nor is read.
FileBytes ReadFileBytes(const NativePath& path);

// Makes `bytes` the whole file at `path`: they go to a new file beside it, which is then renamed
// over it, so a crash, a kill or a full disk leaves the old file or the new one, never a part.
// An existing file keeps its owner, group and mode, as far as the writer may give them (root
// always; others keep the group when they belong to it); a symbolic link keeps pointing where
// it did, and its target is replaced. A file the writer may not write is refused, like any
// other failure: false, with the old file as it was and nothing left beside it.
bool ReplaceFileBytes(const NativePath& path, QByteArrayView bytes);

// Makes the folder and any folder above it that is missing, each readable by its owner alone.
// Whether the folder is there now.
bool MakeFolders(const NativePath& folder);

} // namespace varmintix
