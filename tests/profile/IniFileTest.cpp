// The store around the format: where the profile lives, the first run, paths that are not
// files, and what cannot be stored.

#include "IniFile.h"
#include "ProfileError.h"
#include "ProfileFolder.h"
#include "ProfileLocation.h"
#include "QtPrinters.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace varmintix {
namespace {

using testing::ProfileFolder;

// Runs the profile store against real paths on disk and checks what is left there: the file's
// bytes, its mode or inode, or the text of the ProfileError a write throws. The path mapping is
// tested alone as a pure function; the other tests go through an IniFile, made by the test's own
// ProfileFolder or from a lambda that returns the path. Where a write must be refused, an
// ADD_FAILURE directly after it fails the test if nothing is thrown, and the disk is then checked
// for side effects.
struct ProfilePathCase {
    const char* name;
    QString executable;
    QString profile;
};

// googletest finds this through the argument's namespace and prints the path in failure messages
// in place of a dump of the struct's bytes.
void PrintTo(const ProfilePathCase& c, std::ostream* out) {
    *out << c.executable.toStdString();
}

class ProfilePath : public ::testing::TestWithParam<ProfilePathCase> {};

TEST_P(ProfilePath, ReplacesOrAppendsTheFileNamesExtension) {
    EXPECT_EQ(ProfileFile(GetParam().executable), GetParam().profile);
}

// Only the last dot of the last path component starts an extension, so "/a/b.c/d.e.f" becomes
// "/a/b.c/d.e.ini" and the dot in "my.games" is ignored. A dot that opens the name does not count
// either: ".hidden" gains ".ini", while ".hidden.bin" loses ".bin". A trailing dot is an empty
// extension, so "X." gives "X.ini" and not "X..ini".
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfilePath,
    ::testing::Values(
        ProfilePathCase{"NoExtension", "/opt/game/varmintix", "/opt/game/varmintix.ini"},
        ProfilePathCase{"Extension", "/opt/game/varmintix.exe", "/opt/game/varmintix.ini"},
        ProfilePathCase{"DotInAFolder", "/opt/my.games/varmintix", "/opt/my.games/varmintix.ini"},
        ProfilePathCase{"SeveralDots", "/a/b.c/d.e.f", "/a/b.c/d.e.ini"},
        ProfilePathCase{"TrailingDot", "/a/X.", "/a/X.ini"},
        ProfilePathCase{"HiddenFile", "/a/.hidden", "/a/.hidden.ini"},
        ProfilePathCase{"HiddenFileWithExtension", "/a/.hidden.bin", "/a/.hidden.ini"},
        ProfilePathCase{"RelativeWithExtension", "X.exe", "X.ini"},
        ProfilePathCase{"RelativeWithoutExtension", "X", "X.ini"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProfileFirstRun, ReadsDefaultsAndEmptyListsAndTheFirstWriteCreatesTheFile) {
    const ProfileFolder folder;
    IniFile ini = folder.Store();
    EXPECT_EQ(ini.IniReadInteger("DogOptions", "1", 60), 60);
    EXPECT_TRUE(ini.IniReadSection("High Scores").isEmpty());
    EXPECT_FALSE(folder.Exists()) << "reading must not create the file";

    // The umask belongs to the whole process and varies between environments. Fixing it at 022
    // makes the expected mode computable, 0666 & ~022 = 0644, and it is restored before the first
    // assertion that could leave the test early.
    const mode_t old = ::umask(022);
    // 60 is also the default that the read above returned, yet it must still be written, because a
    // default handed back by a read is not a stored value.
    ini.IniWriteInteger("DogOptions", "1", 60);
    ::umask(old);
    EXPECT_EQ(folder.Contents(), "[DogOptions]\n1=60\n");
    struct stat status {};
    ASSERT_EQ(::stat(folder.Path().toUtf8().constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0644u) << "a new profile is made like any new file";
}

TEST(ProfilePathProvider, IsAskedAfreshForEveryOperation) {
    const ProfileFolder folder;
    const QString first = folder.Folder() + "/first.ini";
    const QString second = folder.Folder() + "/second.ini";
    QString current = first;
    int asked = 0;
    // The lambda captures by reference, so assigning to current redirects this same store and the
    // counter sees each call.
    IniFile ini([&] {
        ++asked;
        return current;
    });

    ini.IniWriteInteger("S", "k", 1);
    current = second;
    ini.IniWriteInteger("S", "k", 2);
    EXPECT_EQ(ini.IniReadInteger("S", "k", 0), 2);
    current = first;
    EXPECT_EQ(ini.IniReadInteger("S", "k", 0), 1);
    EXPECT_EQ(ini.IniReadSection("S"), QStringList{"k"});
    ini.IniEraseSection("S");
    // Two writes, two integer reads, one section read and one erase make six, so each operation
    // asks for the path exactly once, even a write that has to read the file first.
    EXPECT_EQ(asked, 6);

    // The erase ran while current named the first file, so the second must still hold its own
    // value.
    QFile secondFile(second);
    ASSERT_TRUE(secondFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(secondFile.readAll(), "[S]\nk=2\n");
}

TEST(ProfileUnchangedWrite, LeavesTheFileUntouched) {
    const ProfileFolder folder;
    folder.Write("[S]\nk=5\n");
    struct stat before {};
    ASSERT_EQ(::stat(folder.Path().toUtf8().constData(), &before), 0);

    IniFile ini = folder.Store();
    ini.IniWriteInteger("S", "k", 5);
    // Erasing a section that is not there changes no line either, so it too must skip the save.
    ini.IniEraseSection("Missing");

    struct stat after {};
    ASSERT_EQ(::stat(folder.Path().toUtf8().constData(), &after), 0);
    // Comparing contents alone would miss a needless save, since it would produce the same bytes;
    // a file renamed into place has a different inode.
    EXPECT_EQ(after.st_ino, before.st_ino) << "a save replaces the file; none was needed";
    EXPECT_EQ(folder.Contents(), "[S]\nk=5\n");
}

enum class NotAFile { Folder, Fifo };

class ProfileNotARegularFile : public ::testing::TestWithParam<NotAFile> {};

// Opening a FIFO for reading normally waits until some process opens it for writing. Nothing here
// does, so a store that simply opened the path would hang the test at the first read.
TEST_P(ProfileNotARegularFile, ReadsAsEmptyWithoutBlockingAndRefusesWrites) {
    const ProfileFolder folder;
    // Held in a variable so that the pointer from constData() stays valid for both mkfifo and
    // lstat.
    const QByteArray native = folder.Path().toUtf8();
    if (GetParam() == NotAFile::Folder)
        ASSERT_TRUE(QDir().mkdir(folder.Path()));
    else
        ASSERT_EQ(::mkfifo(native.constData(), 0644), 0);

    IniFile ini = folder.Store();
    EXPECT_EQ(ini.IniReadInteger("DogOptions", "1", 60), 60);
    EXPECT_TRUE(ini.IniReadSection("High Scores").isEmpty());
    try {
        ini.IniWriteInteger("DogOptions", "1", 20);
        ADD_FAILURE() << "the write went through";
    } catch (const ProfileError& error) {
        EXPECT_EQ(error.what(), folder.UnableToWrite());
    }
    struct stat status {};
    // lstat describes the entry itself, so a link put in its place would not pass as the thing it
    // points to.
    ASSERT_EQ(::lstat(native.constData(), &status), 0);
    EXPECT_EQ(GetParam() == NotAFile::Folder ? S_ISDIR(status.st_mode) : S_ISFIFO(status.st_mode),
              true)
        << "what stood there is left alone";
}

INSTANTIATE_TEST_SUITE_P(Kinds, ProfileNotARegularFile,
                         ::testing::Values(NotAFile::Folder, NotAFile::Fifo), [](const auto& info) {
                             return info.param == NotAFile::Folder ? "Folder" : "Fifo";
                         });

TEST(ProfileRelativePath, IsReportedInFullWhenAWriteFails) {
    // The path is relative and its folder does not exist, so the write must fail, and the message
    // has to show the path joined to the current directory.
    IniFile ini([] { return QStringLiteral("no-such-folder-here/varmintix.ini"); });
    try {
        ini.IniWriteString("S", "k", "v");
        ADD_FAILURE() << "the write went through";
    } catch (const ProfileError& error) {
        EXPECT_EQ(error.what(), "Unable to write to " + QDir::currentPath().toStdString() +
                                    "/no-such-folder-here/varmintix.ini");
    }
    // A failed write must not create the missing parent folder on its way.
    EXPECT_FALSE(QFile::exists("no-such-folder-here"));
}

struct UnstorableCase {
    std::string name;
    QString section;
    QString key;
    QString value;
    std::string message;

    friend void PrintTo(const UnstorableCase& c, std::ostream* os) { *os << c.name; }
};

class ProfileUnstorable : public ::testing::TestWithParam<UnstorableCase> {};

TEST_P(ProfileUnstorable, IsRefusedAndWritesNothing) {
    const ProfileFolder folder;
    // The file starts with known contents, so a partial write would show up as changed bytes.
    folder.Write("[S]\nk=1\n");
    IniFile ini = folder.Store();
    try {
        ini.IniWriteString(GetParam().section, GetParam().key, GetParam().value);
        ADD_FAILURE() << "stored";
    } catch (const ProfileError& error) {
        EXPECT_EQ(error.what(), GetParam().message);
    }
    EXPECT_EQ(folder.Contents(), "[S]\nk=1\n");
}

// A line feed inside a stored text would start a new line: the value "1\n[T]" would leave "k=1"
// followed by a section line "[T]". The cases with a bad key or section pass an empty value, so
// only the text under test can cause the refusal. The messages quote that text raw, control
// characters included.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileUnstorable,
    ::testing::Values(
        UnstorableCase{"KeyWithEquals", "S", "a=b", "", "'a=b' cannot be stored as a key"},
        UnstorableCase{"KeyWithLineFeed", "S", "a\nb", "", "'a\nb' cannot be stored as a key"},
        UnstorableCase{"BlankKey", "S", " \t", "", "' \t' cannot be stored as a key"},
        UnstorableCase{"CommentKey", "S", ";x", "", "';x' cannot be stored as a key"},
        UnstorableCase{"SectionLineKey", "S", "[x]", "", "'[x]' cannot be stored as a key"},
        UnstorableCase{"SectionWithLineFeed", "S\n[T]", "k", "",
                       "'S\n[T]' cannot be stored as a section name"},
        UnstorableCase{"ValueWithLineFeed", "S", "k", "1\n[T]",
                       "'1\n[T]' cannot be stored as a value"}),
    [](const auto& info) { return info.param.name; });

TEST(ProfileStorableKeys, ReadBackAsThemselves) {
    const ProfileFolder folder;
    IniFile ini = folder.Store();
    // These sit just inside the rules: "[x" and "a]" each lack one bracket of a section line, and
    // the semicolon in "x;y" does not come first.
    const QStringList keys{"[x", "a]", "x;y", "600 ", "  padded  ", "tab\there", "cr\rinside"};
    for (const QString& key : keys) {
        ASSERT_TRUE(IniDocument::CanStoreKey(key)) << key.toStdString();
        ini.IniWriteString("S", key, "");
    }
    // Spaces around a key do not survive, so "600 " comes back as "600" and "  padded  " as
    // "padded", while a tab or carriage return inside a key is kept. The list also pins the order
    // of writing.
    EXPECT_EQ(ini.IniReadSection("S"),
              (QStringList{"[x", "a]", "x;y", "600", "padded", "tab\there", "cr\rinside"}));
}

} // namespace
} // namespace varmintix
