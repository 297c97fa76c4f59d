/*
 * Installs the built project into temporary folders through cmake and checks what lands there,
 * then runs the uninstall target and checks what is left. RunCMake carries out both steps and
 * InstallInto wraps it for installs, which need a finished build in VARMINTIX_BUILD_DIR. The
 * Install fixture gives each test its own unstaged install, whose files are read or whose program
 * is started through its link. The Uninstall cases compare file listings from before the install
 * and after the removal, with and without DESTDIR and a leftover profile.
 */
#include "Desktop.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace varmintix::e2e {
namespace {

using namespace std::chrono_literals;

// Runs cmake with the arguments, staged under `destdir` when one is given.
void RunCMake(const QStringList& arguments, const QString& destdir = {}) {
    QProcess cmake;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A DESTDIR inherited from the caller would move an unstaged install out of its prefix, so it
    // goes first and only a wanted one is set.
    environment.remove(QStringLiteral("DESTDIR"));
    if (!destdir.isEmpty())
        environment.insert(QStringLiteral("DESTDIR"), destdir);
    cmake.setProcessEnvironment(environment);
    cmake.setProcessChannelMode(QProcess::MergedChannels);
    cmake.start(VARMINTIX_CMAKE, arguments);
    // A failed assertion leaves this helper, not its caller. When it happens during SetUp, gtest
    // skips the test body.
    ASSERT_TRUE(cmake.waitForFinished(120'000));
    ASSERT_EQ(cmake.exitCode(), 0) << cmake.readAll().toStdString();
}

void InstallInto(const QString& prefix, const QString& destdir = {}) {
    RunCMake({"--install", VARMINTIX_BUILD_DIR, "--prefix", prefix}, destdir);
}

// Every file and link below `root`, as paths relative to it.
QStringList FilesBelow(const QString& root) {
    QStringList files;
    // System brings in links whose target is gone, so a dangling link left behind still shows.
    // Folders are not listed.
    QDirIterator it(root, QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    // The iterator promises no order, and the lists are compared element by element.
    files.sort();
    return files;
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class Install : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(prefix.isValid());
        InstallInto(prefix.path());
    }
    QString At(const QString& relative) const { return QDir(prefix.path()).filePath(relative); }

    QTemporaryDir prefix;
};

TEST_F(Install, PutsTheProgramBesideItsProfileWithALinkAMenuEntryAndAnIcon) {
    const QFileInfo link(At("bin/varmintix"));
    ASSERT_TRUE(link.isSymLink());
    // Resolving both sides lets the link be relative or absolute. If the target were missing both
    // would be empty and equal, which the next check rules out.
    EXPECT_EQ(link.canonicalFilePath(),
              QFileInfo(At("lib/varmintix/varmintix")).canonicalFilePath());
    EXPECT_TRUE(QFileInfo(At("lib/varmintix/varmintix")).isExecutable());
    // Sound included: the program needs no file of its own beside it.
    EXPECT_EQ(QDir(At("lib/varmintix")).entryList(QDir::Files), QStringList{"varmintix"});

    QFile entry(At("share/applications/" VARMINTIX_APP_ID ".desktop"));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QByteArray text = entry.readAll();
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\n"));
    // The newlines around it demand the whole line, and the path contains this install's temporary
    // prefix, so the entry has to follow the prefix given at install time.
    EXPECT_TRUE(text.contains("\nExec=" + At("bin/varmintix").toUtf8() + "\n"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("\nIcon=varmintix\n"));

    for (const int size : {16, 32, 48, 64, 128, 256}) {
        const QImage icon(
            At(QStringLiteral("share/icons/hicolor/%1x%1/apps/varmintix.png").arg(size)));
        // A missing or unreadable icon loads as a null image of size 0x0, so this check catches
        // that too.
        EXPECT_EQ(icon.size(), QSize(size, size));
        EXPECT_TRUE(icon.hasAlphaChannel()) << size;
    }
    EXPECT_TRUE(QFileInfo::exists(At("share/metainfo/" VARMINTIX_APP_ID ".metainfo.xml")));
    EXPECT_TRUE(QFileInfo::exists(At("share/man/man6/varmintix.6")));
}

TEST_F(Install, TheLinkedProgramKeepsItsProfileBesideTheRealFile) {
    Desktop desktop;
    QTemporaryDir runtime;
    QProcess game;
    game.setProcessEnvironment(desktop.ProgramEnvironment(runtime.path()));
    game.setProcessChannelMode(QProcess::ForwardedChannels);
    EndWithThisProcess(game);
    game.start(At("bin/varmintix"), {});
    ASSERT_TRUE(game.waitForStarted());
    const QString window = desktop.FindWindow("Varmintix", 20s);
    desktop.RequestClose(window);
    ASSERT_TRUE(game.waitForFinished(20'000));
    EXPECT_EQ(game.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(game.exitCode(), 0);

    // A fresh install has no profile, as the test above checks, so a file found here was written
    // by this run.
    QFile profile(At("lib/varmintix/varmintix.ini"));
    ASSERT_TRUE(profile.open(QIODevice::ReadOnly)) << "no profile beside the real program";
    EXPECT_TRUE(profile.readAll().startsWith("[DogOptions]"));
    EXPECT_FALSE(QFileInfo::exists(At("bin/varmintix.ini"))) << "the profile follows the link";
}

struct UninstallCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    bool staged; // installed under DESTDIR, as a packager does
    bool played; // a profile was left beside the program
};

void PrintTo(const UninstallCase& c, std::ostream* os) {
    *os << c.name;
}

class Uninstall : public ::testing::TestWithParam<UninstallCase> {};

// What the player had before stays, and so does a profile; every file of ours goes.
TEST_P(Uninstall, RemovesExactlyWhatTheInstallPutThere) {
    const UninstallCase c = GetParam();
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString stage = c.staged ? root.filePath(QStringLiteral("stage")) : QString();
    const QString prefix = root.filePath(QStringLiteral("prefix"));
    // DESTDIR goes in front of the whole absolute prefix: with root /tmp/x, staged files land in
    // /tmp/x/stage/tmp/x/prefix.
    const QString files = c.staged ? stage + prefix : prefix;
    WriteFile(files + "/share/applications/other.desktop", "[Desktop Entry]\n");
    // Listed from the root, not from `files`, so a staged install that wrote to the bare prefix
    // would show as a difference.
    const QStringList before = FilesBelow(root.path());

    InstallInto(prefix, stage);
    ASSERT_TRUE(QFileInfo(files + "/lib/varmintix/varmintix").isExecutable());
    ASSERT_TRUE(QFileInfo(files + "/bin/varmintix").isSymLink());
    QStringList expected = before;
    if (c.played) {
        WriteFile(files + "/lib/varmintix/varmintix.ini", "[DogOptions]\n6=5\n");
        // Only the profile ends up added to the earlier files: the expected list is varmintix.ini
        // and other.desktop, sorted again to match FilesBelow.
        expected = FilesBelow(root.path()).filter(QStringLiteral(".ini")) + before;
        expected.sort();
    }

    // The stage must be the one the install used, since RunCMake drops DESTDIR when it is empty.
    RunCMake({"--build", VARMINTIX_BUILD_DIR, "--target", "uninstall"}, stage);
    EXPECT_EQ(FilesBelow(root.path()), expected);
    // FilesBelow shows no folders, so an empty one left behind needs this check of its own.
    EXPECT_EQ(QFileInfo::exists(files + "/lib/varmintix"), c.played)
        << "the program's folder goes when it is empty, and only then";
}

INSTANTIATE_TEST_SUITE_P(StagedOrNot, Uninstall,
                         ::testing::Values(UninstallCase{"Unstaged", false, false},
                                           UninstallCase{"UnstagedAfterPlaying", false, true},
                                           UninstallCase{"Staged", true, false},
                                           UninstallCase{"StagedAfterPlaying", true, true}),
                         [](const ::testing::TestParamInfo<UninstallCase>& info) {
                             return info.param.name;
                         });

} // namespace
} // namespace varmintix::e2e
