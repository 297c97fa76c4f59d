#pragma once

// Where the game's profile lives: beside the program when it may be written there, otherwise
// in the player's configuration folder.

#include "IniFile.h"
#include "NativePath.h"

#include <QByteArray>

namespace varmintix {

// The profile of the program at `executable`: the extension of the file name replaced by
// ".ini", or ".ini" appended when the name has none. A dot in a folder name, or the leading
// dot of a hidden file's name, starts no extension. Pure: no file is looked at.
NativePath ProfileFile(const NativePath& executable);

// The running program's own file as the system names it (/proc/self/exe), always absolute;
// empty when the system cannot tell.
NativePath ProgramFile();
// The program's file from what /proc/self/exe links to: a program replaced while it runs (a
// package upgrade) links to "<path> (deleted)", and is named by the path it was started from.
NativePath ProgramFileFromLink(const QByteArray& link);

// The folders of the player's configuration, as the environment gives them.
struct UserFolders {
    QByteArray xdgConfigHome; // $XDG_CONFIG_HOME
    QByteArray home;          // $HOME, or the home of the user's account entry
    static UserFolders FromEnvironment();
};

// The profile of the program at `executable`: ProfileFile beside it when that file exists and
// may be written, or when its folder may be written; otherwise <config>/varmintix/<the same
// file name>, where <config> is $XDG_CONFIG_HOME, or ~/.config when that is unset, empty or
// relative. Empty for an empty executable path.
NativePath ProfileLocation(const NativePath& executable, const UserFolders& folders);

// The game's profile: ProfileLocation of this program, worked out afresh for every operation,
// the configuration folder made by the first save that needs it.
IniFile GameProfile();

} // namespace varmintix
