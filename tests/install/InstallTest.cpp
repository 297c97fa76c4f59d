#include "Desktop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace varmintix::e2e {
namespace {

using namespace std::chrono_literals;

class Install : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(prefix.isValid());
        QProcess install;
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start(VARMINTIX_CMAKE,
                      {"--install", VARMINTIX_BUILD_DIR, "--prefix", prefix.path()});
        ASSERT_TRUE(install.waitForFinished(60'000));
        ASSERT_EQ(install.exitCode(), 0) << install.readAll().toStdString();
    }
    QString At(const QString& relative) const { return QDir(prefix.path()).filePath(relative); }

    QTemporaryDir prefix;
};

TEST_F(Install, PutsTheProgramBesideItsProfileWithALinkAMenuEntryAndAnIcon) {
    const QFileInfo link(At("bin/varmintix"));
    ASSERT_TRUE(link.isSymLink());
    EXPECT_EQ(link.canonicalFilePath(),
              QFileInfo(At("lib/varmintix/varmintix")).canonicalFilePath());
    EXPECT_TRUE(QFileInfo(At("lib/varmintix/varmintix")).isExecutable());
    // Sound included: the program needs no file of its own beside it.
    EXPECT_EQ(QDir(At("lib/varmintix")).entryList(QDir::Files), QStringList{"varmintix"});

    QFile entry(At("share/applications/varmintix.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QByteArray text = entry.readAll();
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(text.contains("\nExec=" + At("bin/varmintix").toUtf8() + "\n"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("\nIcon=varmintix\n"));

    const QImage icon(At("share/icons/hicolor/32x32/apps/varmintix.png"));
    EXPECT_EQ(icon.size(), QSize(32, 32));
    EXPECT_TRUE(icon.hasAlphaChannel());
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

    QFile profile(At("lib/varmintix/varmintix.ini"));
    ASSERT_TRUE(profile.open(QIODevice::ReadOnly)) << "no profile beside the real program";
    EXPECT_TRUE(profile.readAll().startsWith("[DogOptions]"));
    EXPECT_FALSE(QFileInfo::exists(At("bin/varmintix.ini"))) << "the profile follows the link";
}

} // namespace
} // namespace varmintix::e2e
