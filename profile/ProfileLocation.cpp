/*
 * Works out which profile file the running program uses. The provider in GameProfile chains the
 * steps: the /proc link gives the program's path, that path gives the profile's name, and
 * permission tests choose between the program's folder and the configuration folder. Nothing is
 * remembered between calls, so the answer follows changes in files and permissions.
 */
#include "ProfileLocation.h"

#include <QByteArrayView>

#include <climits>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace varmintix {

namespace {

bool MayWrite(const NativePath& path, int mode) {
    // AT_EACCESS tests the effective user and group, by which an open is judged; the default would
    // test the real ones.
    return ::faccessat(AT_FDCWD, path.Native(), mode, AT_EACCESS) == 0;
}

bool Exists(const NativePath& path) {
    struct stat status {};
    return ::stat(path.Native(), &status) == 0;
}

QByteArray ConfigHome(const UserFolders& folders) {
    if (folders.xdgConfigHome.startsWith('/'))
        return folders.xdgConfigHome;
    if (folders.home.isEmpty())
        return {};
    return NativePath(folders.home).Child(".config").Bytes();
}

} // namespace

NativePath ProfileFile(const NativePath& executable) {
    const QByteArray& path = executable.Bytes();
    const qsizetype nameStart = path.lastIndexOf('/') + 1;
    const qsizetype dot = path.lastIndexOf('.');
    // "/opt/v1.2/game" has its last dot before nameStart and becomes "/opt/v1.2/game.ini";
    // "/opt/game.bin" becomes "/opt/game.ini".
    if (dot > nameStart)
        return NativePath(path.left(dot) + ".ini");
    return NativePath(path + ".ini");
}

NativePath ProgramFileFromLink(const QByteArray& link) {
    constexpr QByteArrayView Deleted = " (deleted)";
    // The suffix goes only when no file has the full name, since a program may really be called
    // "game (deleted)".
    if (link.endsWith(Deleted) && !Exists(NativePath(link)))
        return NativePath(link.chopped(Deleted.size()));
    return NativePath(link);
}

NativePath ProgramFile() {
    QByteArray link(PATH_MAX, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", link.data(), link.size());
    // readlink cuts a long result without an error, so a length that fills the buffer counts as
    // failure.
    if (length <= 0 || length >= link.size() || link[0] != '/')
        return {};
    link.truncate(length);
    return ProgramFileFromLink(link);
}

UserFolders UserFolders::FromEnvironment() {
    UserFolders folders{qgetenv("XDG_CONFIG_HOME"), qgetenv("HOME")};
    if (folders.home.isEmpty()) {
        // The account entry lies in storage that later lookups may overwrite, so the folder is
        // copied out at once.
        if (const passwd* account = ::getpwuid(::geteuid()); account && account->pw_dir)
            folders.home = account->pw_dir;
    }
    return folders;
}

NativePath ProfileLocation(const NativePath& executable, const UserFolders& folders) {
    if (executable.IsEmpty())
        return {};
    const NativePath beside = ProfileFile(executable);
    // On a folder X_OK is the right to reach what is inside; creating a file there needs it as
    // well as W_OK.
    if (MayWrite(beside, W_OK) || MayWrite(beside.Folder(), W_OK | X_OK))
        return beside;
    const QByteArray config = ConfigHome(folders);
    if (config.isEmpty())
        return beside;
    return NativePath(config).Child("varmintix").Child(beside.FileName());
}

IniFile GameProfile() {
    return IniFile([] { return ProfileLocation(ProgramFile(), UserFolders::FromEnvironment()); },
                   IniFile::Folder::MadeOnFirstWrite);
}

} // namespace varmintix
