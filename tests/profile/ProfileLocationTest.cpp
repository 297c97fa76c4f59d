// Where the profile lives, over real folders: beside the program when it may be written there,
// otherwise in the player's configuration folder; whatever bytes the folders are named with.

#include "ProfileLocation.h"
#include "ChildProcess.h"
#include "FileBytes.h"
#include "OptionPersistence.h"
#include "ProfileError.h"
#include "ProfileFolder.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace varmintix {
namespace {

using testing::ChildOutcome;
using testing::ProfileFolder;
using testing::RunInChild;

bool Exists(const NativePath& path) {
    struct stat status {};
    return ::lstat(path.Native(), &status) == 0;
}

mode_t ModeOf(const NativePath& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.Native(), &status), 0) << path.Bytes().toStdString();
    return status.st_mode & 07777;
}

// Whoever runs the body in a child: as root, user "nobody", who owns only what the test hands
// over; otherwise this user, whom the modes alone refuse.
class AsPlayer {
public:
    AsPlayer() : nobody_(testing::RunningAsRoot() ? testing::UnprivilegedUser() : std::nullopt) {}
    bool Possible() const { return !testing::RunningAsRoot() || nobody_.has_value(); }

    // Hands a file or folder to the player to write to, or leaves it read-only for them.
    void Hand(const NativePath& path, bool writable) const {
        struct stat status {};
        ASSERT_EQ(::stat(path.Native(), &status), 0);
        const bool folder = S_ISDIR(status.st_mode);
        if (nobody_ && writable) {
            ASSERT_EQ(::chown(path.Native(), nobody_->uid, nobody_->gid), 0);
        }
        const mode_t mode =
            folder ? (writable || nobody_ ? 0755 : 0555) : (writable || nobody_ ? 0644 : 0444);
        ASSERT_EQ(::chmod(path.Native(), mode), 0);
    }
    // Lets the player into a folder (a temporary one is its owner's alone).
    static void LetIn(const NativePath& folder) { ASSERT_EQ(::chmod(folder.Native(), 0755), 0); }
    ChildOutcome Run(const std::function<std::string()>& body) const {
        return RunInChild(body, nobody_);
    }

private:
    std::optional<testing::UserIds> nobody_;
};

// The program's path is the system's, absolute, whichever folder the program runs in.
TEST(ProgramFile, IsAbsoluteWhateverTheWorkingFolder) {
    const NativePath here = ProgramFile();
    ASSERT_TRUE(here.Bytes().startsWith('/')) << here.Bytes().toStdString();
    EXPECT_TRUE(Exists(here));
    const ProfileFolder folder;
    const NativePath odd = NativePath(folder.Folder()).Child("caf\xe9");
    ASSERT_EQ(::mkdir(odd.Native(), 0755), 0);
    const ChildOutcome outcome = RunInChild([&] {
        if (::chdir(odd.Native()) != 0)
            return std::string("chdir failed");
        return ProgramFile().Bytes().toStdString();
    });
    ASSERT_TRUE(outcome.exitedNormally) << outcome.output;
    EXPECT_EQ(QByteArray::fromStdString(outcome.output), here.Bytes());
}

TEST(ProgramFileFromLink, NamesAProgramReplacedWhileItRunsByItsOwnPath) {
    const ProfileFolder folder;
    const NativePath program = NativePath(folder.Folder()).Child("varmintix");
    const QByteArray deleted = program.Bytes() + " (deleted)";
    EXPECT_EQ(ProgramFileFromLink(program.Bytes()), program);
    EXPECT_EQ(ProgramFileFromLink(deleted), program);
    // A program whose own name ends so keeps it.
    ASSERT_TRUE(ReplaceFileBytes(NativePath(deleted), "x"));
    EXPECT_EQ(ProgramFileFromLink(deleted), NativePath(deleted));
}

// Which way the rule goes, with the program's folder and its profile writable or not.
struct SideCase {
    std::string name;
    bool folderWritable;
    std::optional<bool> fileWritable; // nullopt: there is no profile yet
    bool beside;
    friend void PrintTo(const SideCase& c, std::ostream* os) { *os << c.name; }
};

class ProfileSide : public ::testing::TestWithParam<SideCase> {};

TEST_P(ProfileSide, IsBesideTheProgramWhenItMayBeWrittenThere) {
    const AsPlayer player;
    if (!player.Possible())
        GTEST_SKIP() << "running as root and there is no user 'nobody'";
    const SideCase& c = GetParam();
    const ProfileFolder folder;
    const NativePath program = NativePath(folder.Folder()).Child("bin/varmintix");
    const NativePath beside = NativePath(folder.Folder()).Child("bin/varmintix.ini");
    AsPlayer::LetIn(NativePath(folder.Folder()));
    ASSERT_EQ(::mkdir(program.Folder().Native(), 0755), 0);
    if (c.fileWritable) {
        ASSERT_TRUE(ReplaceFileBytes(beside, "[DogOptions]\n"));
        player.Hand(beside, *c.fileWritable);
    }
    player.Hand(program.Folder(), c.folderWritable);

    const UserFolders user{QByteArray("/config"), QByteArray("/home/player")};
    const ChildOutcome outcome =
        player.Run([&] { return ProfileLocation(program, user).Bytes().toStdString(); });
    ::chmod(program.Folder().Native(), 0755);
    ASSERT_TRUE(outcome.exitedNormally) << outcome.output;
    EXPECT_EQ(QByteArray::fromStdString(outcome.output),
              c.beside ? beside.Bytes() : QByteArray("/config/varmintix/varmintix.ini"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileSide,
    ::testing::Values(SideCase{"WritableFolderNoFile", true, std::nullopt, true},
                      SideCase{"WritableFolderWritableFile", true, true, true},
                      // The save then says it cannot write that file, rather than keeping a
                      // second profile elsewhere.
                      SideCase{"WritableFolderReadOnlyFile", true, false, true},
                      SideCase{"ReadOnlyFolderNoFile", false, std::nullopt, false},
                      SideCase{"ReadOnlyFolderWritableFile", false, true, true},
                      SideCase{"ReadOnlyFolderReadOnlyFile", false, false, false}),
    [](const auto& info) { return info.param.name; });

// Where the configuration folder is, for a program whose folder takes no profile.
struct ConfigCase {
    std::string name;
    QByteArray program;
    UserFolders user;
    QByteArray profile;
    friend void PrintTo(const ConfigCase& c, std::ostream* os) { *os << c.name; }
};

class ConfigLocation : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(ConfigLocation, FollowsTheXdgRule) {
    const ConfigCase& c = GetParam();
    EXPECT_EQ(ProfileLocation(NativePath(c.program), c.user), NativePath(c.profile));
}

constexpr const char* Unwritable = "/nonexistent-varmintix/usr/games/varmintix";

INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigLocation,
    ::testing::Values(
        ConfigCase{
            "XdgConfigHome", Unwritable, {"/x/cfg", "/home/p"}, "/x/cfg/varmintix/varmintix.ini"},
        ConfigCase{"UnsetUsesHome",
                   Unwritable,
                   {"", "/home/p"},
                   "/home/p/.config/varmintix/varmintix.ini"},
        ConfigCase{"RelativeIsIgnored",
                   Unwritable,
                   {"cfg", "/home/p"},
                   "/home/p/.config/varmintix/varmintix.ini"},
        ConfigCase{"TheProfilesOwnFileName",
                   "/nonexistent-varmintix/game.bin",
                   {"/x", "/h"},
                   "/x/varmintix/game.ini"},
        ConfigCase{"BytesKept",
                   "/nonexistent-varmintix/caf\xe9",
                   {"/x/\xff", "/h"},
                   "/x/\xff/varmintix/caf\xe9.ini"},
        // Nowhere else to go: the save then names the profile beside the program.
        ConfigCase{
            "NoHomeAtAll", Unwritable, {"", ""}, "/nonexistent-varmintix/usr/games/varmintix.ini"},
        ConfigCase{"NoProgramFile", "", {"/x", "/h"}, ""}),
    [](const auto& info) { return info.param.name; });

// The whole way: a save made by the rule, and a later run's read by the rule, in a program
// folder the player may write to or not.
class ProfileRoundTrip : public ::testing::TestWithParam<bool> {};

TEST_P(ProfileRoundTrip, ReadsBackWhatItSavedFromTheSamePlace) {
    const bool folderWritable = GetParam();
    const AsPlayer player;
    if (!player.Possible())
        GTEST_SKIP() << "running as root and there is no user 'nobody'";
    const ProfileFolder folder;
    const NativePath root(folder.Folder());
    const NativePath program = root.Child("bin/varmintix");
    const NativePath config = root.Child("config");
    AsPlayer::LetIn(root);
    ASSERT_EQ(::mkdir(program.Folder().Native(), 0755), 0);
    ASSERT_EQ(::mkdir(config.Native(), 0755), 0);
    player.Hand(config, true);
    player.Hand(program.Folder(), folderWritable);

    const UserFolders user{config.Bytes(), root.Child("home").Bytes()};
    const auto store = [&] {
        return IniFile([&] { return ProfileLocation(program, user); },
                       IniFile::Folder::MadeOnFirstWrite);
    };
    const ChildOutcome outcome = player.Run([&] {
        GameOptions saved;
        saved.Field(GameOptions::NumDogsOption).SetValue(40);
        IniFile first = store();
        SaveOptions(saved, first);
        GameOptions loaded;
        LoadOptions(loaded, store());
        return std::to_string(loaded.Field(GameOptions::NumDogsOption).Value());
    });
    ::chmod(program.Folder().Native(), 0755);
    ASSERT_TRUE(outcome.exitedNormally) << outcome.output;
    EXPECT_EQ(outcome.output, "40");

    const NativePath beside = root.Child("bin/varmintix.ini");
    const NativePath inConfig = config.Child("varmintix/varmintix.ini");
    EXPECT_EQ(Exists(beside), folderWritable);
    EXPECT_EQ(Exists(inConfig), !folderWritable);
    EXPECT_EQ(Exists(config.Child("varmintix")), !folderWritable)
        << "the configuration folder is made only when it is needed";
    if (!folderWritable) {
        EXPECT_EQ(ModeOf(config.Child("varmintix")), 0700u);
    }
}

INSTANTIATE_TEST_SUITE_P(ProgramFolder, ProfileRoundTrip, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Writable" : "ReadOnly"; });

// Folder names that are not UTF-8 (Latin-1 "café", bytes that are nothing) and one that is.
struct FolderNameCase {
    std::string name;
    QByteArray folder;
    QString shown;
    friend void PrintTo(const FolderNameCase& c, std::ostream* os) { *os << c.name; }
};

class ByteNamedFolder : public ::testing::TestWithParam<FolderNameCase> {};

TEST_P(ByteNamedFolder, HoldsTheProfileByItsOwnName) {
    const ProfileFolder temporary;
    const NativePath folder = NativePath(temporary.Folder()).Child(GetParam().folder);
    ASSERT_EQ(::mkdir(folder.Native(), 0755), 0);
    const NativePath program = folder.Child("varmintix");
    const NativePath profile = ProfileLocation(program, {});
    ASSERT_EQ(profile, folder.Child("varmintix.ini"));

    IniFile ini = IniFile::At(profile);
    ini.IniWriteInteger("DogOptions", "6", 4);
    EXPECT_EQ(ReadFileBytes(folder.Child("varmintix.ini")).bytes, "[DogOptions]\n6=4\n");
    EXPECT_EQ(IniFile::At(profile).IniReadInteger("DogOptions", "6", 3), 4);

    try {
        IniFile::At(folder.Child("missing/varmintix.ini")).IniWriteInteger("DogOptions", "6", 4);
        ADD_FAILURE() << "the write went through";
    } catch (const ProfileError& error) {
        EXPECT_EQ(QString::fromUtf8(error.what()), "Unable to write to " + temporary.Folder() +
                                                       "/" + GetParam().shown +
                                                       "/missing/varmintix.ini");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ByteNamedFolder,
    ::testing::Values(FolderNameCase{"Latin1", "run-caf\xe9", QString::fromUtf8("run-café")},
                      FolderNameCase{"NoEncoding", "run-\xff\x81",
                                     QString::fromUtf8("run-ÿ\xc2\x81")},
                      FolderNameCase{"Utf8", "run-caf\xc3\xa9", QString::fromUtf8("run-café")}),
    [](const auto& info) { return info.param.name; });

TEST(UnknownProfilePlace, ReadsAsEmptyAndRefusesEveryWrite) {
    IniFile ini = IniFile::At(NativePath());
    EXPECT_EQ(ini.IniReadInteger("DogOptions", "1", 60), 60);
    EXPECT_TRUE(ini.IniReadSection("High Scores").isEmpty());
    try {
        ini.IniWriteInteger("DogOptions", "1", 60);
        ADD_FAILURE() << "the write went through";
    } catch (const ProfileError& error) {
        EXPECT_STREQ(error.what(), IniFile::UnknownPlaceMessage);
    }
}

} // namespace
} // namespace varmintix
