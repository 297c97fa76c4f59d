// What a save keeps of the file it replaces: its owner, group and mode, and a symbolic link
// standing in its place.

#include "ChildProcess.h"
#include "IniFile.h"
#include "ProfileFolder.h"
#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace varmintix {
namespace {

using testing::ProfileFolder;

// Follows a symbolic link to the file behind it. A failed call is recorded but does not stop the
// test, and the caller then gets an all-zero status.
struct stat StatusOf(const QString& path) {
    struct stat status {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    return status;
}

struct ModeCase {
    std::string name;
    mode_t mode;
    bool otherOwner; // owned by user "nobody", saved by root
    friend void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }
};

class SavedFile : public ::testing::TestWithParam<ModeCase> {};

TEST_P(SavedFile, KeepsItsOwnerGroupAndMode) {
    const ModeCase& c = GetParam();
    const auto nobody = testing::UnprivilegedUser();
    // Giving a file to another user takes root, so an ordinary run skips just the cases with
    // otherOwner set and still checks the rest.
    if (c.otherOwner && (!testing::RunningAsRoot() || !nobody))
        GTEST_SKIP() << "only root may save a file another user keeps";
    const ProfileFolder folder;
    folder.Write("[DogOptions]\n1=60\n");
    const QByteArray native = QFile::encodeName(folder.Path());
    // Set outright, so the starting mode does not depend on the umask the file was created under.
    ASSERT_EQ(::chmod(native.constData(), c.mode), 0);
    if (c.otherOwner) {
        ASSERT_EQ(::chown(native.constData(), nobody->uid, nobody->gid), 0);
    }
    const struct stat before = StatusOf(folder.Path());

    // This mask takes write permission from group and others on newly created files: 0666 would
    // come out as 0644. The 0664 and 0666 cases thus pass only if the save sets the mode itself.
    // The mask belongs to the whole process, so it is put back straight after the save.
    const mode_t oldMask = ::umask(022);
    folder.Store().IniWriteInteger("DogOptions", "1", 25);
    ::umask(oldMask);

    const struct stat after = StatusOf(folder.Path());
    // A new inode shows the file was replaced; writing in place would keep owner and mode without
    // any effort by the save.
    EXPECT_NE(after.st_ino, before.st_ino) << "not saved through a new file";
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    // st_mode also carries the file type, so 0100664 is cut to 0664 before comparing.
    EXPECT_EQ(after.st_mode & 07777, c.mode);
    EXPECT_EQ(folder.Contents(), "[DogOptions]\n1=25\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, SavedFile,
                         ::testing::Values(ModeCase{"Private", 0600, false},
                                           ModeCase{"GroupWritable", 0664, false},
                                           ModeCase{"AnotherUsersFile", 0640, true},
                                           ModeCase{"AnotherUsersSharedFile", 0666, true}),
                         [](const auto& info) { return info.param.name; });

TEST(SavedLink, StaysALinkAndItsTargetIsSaved) {
    const ProfileFolder folder;
    const QString target = folder.Folder() + "/kept/profile.ini";
    ASSERT_TRUE(QDir().mkpath(folder.Folder() + "/kept"));
    {
        // The inner scope closes the file, so its text is on disk before the store reads it.
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[DogOptions]\n1=60\n");
    }
    // The link text is relative and resolves from the link's own folder, while symLinkTarget below
    // gives the absolute path.
    ASSERT_TRUE(QFile::link("kept/profile.ini", folder.Path()));

    folder.Store().IniWriteInteger("DogOptions", "1", 25);

    EXPECT_TRUE(QFileInfo(folder.Path()).isSymLink());
    EXPECT_EQ(QFileInfo(folder.Path()).symLinkTarget(), target);
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), "[DogOptions]\n1=25\n");
}

} // namespace
} // namespace varmintix
