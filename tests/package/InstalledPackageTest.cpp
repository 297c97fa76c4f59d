// The package as a player has it: installed by dpkg into a root folder of its own (the
// machine's own packages are left alone), the game started from its menu entry's Exec line as
// an ordinary user with a home folder of their own, played, closed, started again, and the
// package removed.

#include "PackageFiles.h"

#include "Desktop.h"
#include "Panel.h"
#include "ReferenceLook.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace varmintix::package {
namespace {

using namespace std::chrono_literals;
using e2e::Desktop;
using e2e::DifferentPixels;
using e2e::ReferenceLook;
using e2e::WaitUntil;

class InstalledPackage : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid() && home.isValid());
        // The machine has what the package depends on, so the program runs here with the
        // libraries a real install would give it.
        const QString depends = Tool(QStringLiteral("dpkg-deb"),
                                     {QStringLiteral("--field"), Deb(), QStringLiteral("Depends")})
                                    .output;
        for (const QString& relation : depends.split(u',')) {
            const QString name = relation.simplified().section(u' ', 0, 0);
            const ToolResult installed =
                Tool(QStringLiteral("dpkg-query"),
                     {QStringLiteral("-W"), QStringLiteral("-f=${Status}"), name});
            ASSERT_TRUE(installed.output.contains(QStringLiteral("install ok installed")))
                << name.toStdString() << " is not installed";
        }

        // An empty package database of the root's own.
        for (const char* folder : {"var/lib/dpkg/updates", "var/lib/dpkg/info", "var/log"})
            ASSERT_TRUE(QDir(root.path()).mkpath(QLatin1String(folder)));
        QFile status(root.filePath(QStringLiteral("var/lib/dpkg/status")));
        ASSERT_TRUE(status.open(QIODevice::WriteOnly));
        status.close();
        // The player may go through the root to the program, as through "/".
        QFile::setPermissions(root.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                               QFile::ReadGroup | QFile::ExeGroup |
                                               QFile::ReadOther | QFile::ExeOther);
        const ToolResult install = Dpkg({QStringLiteral("--install"), Deb()});
        ASSERT_EQ(install.exitCode, 0) << install.output.toStdString();
        // As installed by root, the games' folder is not the player's to write in.
        if (::geteuid() != 0)
            QFile::setPermissions(At("/usr/games"), QFile::ReadOwner | QFile::ExeOwner |
                                                        QFile::ReadOther | QFile::ExeOther);

        ASSERT_TRUE(player.Owns(home.path()));
        runtime = home.filePath(QStringLiteral("runtime"));
        ASSERT_TRUE(QDir().mkpath(runtime));
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ASSERT_TRUE(player.Owns(runtime));
    }
    void TearDown() override {
        if (game && game->state() != QProcess::NotRunning) {
            game->kill();
            game->waitForFinished();
            printed += QString::fromLocal8Bit(game->readAll());
        }
        if (HasFailure())
            std::cerr << "The game printed:\n" << printed.toStdString() << '\n';
        AllowRemoval();
    }
    // dpkg removes as root, who writes where the player may not.
    void AllowRemoval() const {
        QFile::setPermissions(At("/usr/games"), QFile::ReadOwner | QFile::WriteOwner |
                                                    QFile::ExeOwner | QFile::ReadOther |
                                                    QFile::ExeOther);
    }

    // dpkg on the root's own database and log, so the machine's are left alone.
    ToolResult Dpkg(const QStringList& arguments) const {
        return Tool(QStringLiteral("dpkg"),
                    QStringList{QStringLiteral("--root=") + root.path(),
                                QStringLiteral("--log=") + At("/var/log/dpkg.log"),
                                QStringLiteral("--force-not-root"),
                                QStringLiteral("--force-depends")} +
                        arguments);
    }
    QString At(const QString& path) const { return root.path() + path; }
    QString ProfilePath() const {
        return home.filePath(QStringLiteral(".config/varmintix/varmintix.ini"));
    }
    std::optional<QByteArray> Profile() const {
        QFile file(ProfilePath());
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return file.readAll();
    }
    QString EntryKey(const char* key) const {
        const QByteArray entry =
            ReadAll(At("/usr/share/applications/" VARMINTIX_APP_ID ".desktop"));
        return QRegularExpression(QStringLiteral("^%1=(.*)$").arg(QLatin1String(key)),
                                  QRegularExpression::MultilineOption)
            .match(QString::fromUtf8(entry))
            .captured(1);
    }

    // Starts the command of the menu entry's Exec line, its field codes left out, from the
    // root, as the player in their home folder.
    void Start() {
        QStringList command = EntryKey("Exec").split(u' ', Qt::SkipEmptyParts);
        ASSERT_FALSE(command.isEmpty()) << "the menu entry has no Exec line";
        command.removeIf([](const QString& word) { return word.startsWith(u'%'); });
        const QString program = At(command.takeFirst());

        QProcessEnvironment environment = desktop.ProgramEnvironment(runtime);
        environment.insert(QStringLiteral("HOME"), home.path());
        for (const char* unset : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            environment.remove(QLatin1String(unset));
        game = std::make_unique<QProcess>();
        game->setProcessEnvironment(environment);
        game->setWorkingDirectory(home.path());
        game->setProcessChannelMode(QProcess::MergedChannels);
        e2e::EndWithThisProcess(*game, player.Become());
        game->start(program, command);
        ASSERT_TRUE(game->waitForStarted(10'000)) << game->errorString().toStdString();
        window = desktop.FindWindow(QStringLiteral("Varmintix"), 30s);
        corner = desktop.Geometry(window).topLeft();
    }
    // The close button, and the program's end.
    void Close() {
        desktop.RequestClose(window);
        ASSERT_TRUE(game->waitForFinished(20'000))
            << "the close request did not end the game (a message box may be open)";
        printed += QString::fromLocal8Bit(game->readAll());
        EXPECT_EQ(game->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(game->exitCode(), 0);
    }

    void Click(const char* component) {
        desktop.ClickAt(corner + reference.PlaceOf(component).center());
    }
    // True once the window shows the component as the reference renders it after `change`.
    bool Shows(const char* component, const std::function<void(TVorlanDogWindow&)>& change) {
        const QImage expected = reference.Render(change);
        const QRect where = reference.PlaceOf(component);
        const QRect onScreen = where.translated(corner);
        return WaitUntil(
            [&] {
                return DifferentPixels(desktop.Screenshot().copy(onScreen), expected.copy(where)) ==
                       0;
            },
            10s);
    }
    static std::function<void(TVorlanDogWindow&)> Caption(const char* text) {
        return [text](TVorlanDogWindow& w) { w.SleepPnl->SetCaption(QString::fromLatin1(text)); };
    }

    QTemporaryDir root;
    QTemporaryDir home;
    QString runtime;
    e2e::OrdinaryUser player;
    Desktop desktop;
    ReferenceLook reference;
    std::unique_ptr<QProcess> game;
    QString window;
    QPoint corner;
    QString printed;
};

TEST_F(InstalledPackage, KeepsThePlayersProfileInTheirConfigFolderAcrossRunsAndRemoval) {
    ASSERT_NO_FATAL_FAILURE(Start());
    // The desktop ties the window to the menu entry by its class.
    const QByteArray wmClass = e2e::RunTool(
        QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("WM_CLASS")},
        desktop.Environment());
    EXPECT_TRUE(wmClass.contains('"' + EntryKey("StartupWMClass").toUtf8() + '"'))
        << wmClass.toStdString();

    // A short game, and the game speed typed into the options panel.
    Click("StartGame");
    ASSERT_TRUE(Shows("SleepPnl", Caption("Awake"))) << "Start did not wake the game";
    desktop.ClickAt(corner + QPoint(40, 40));
    Click("EndGameBtn");
    ASSERT_TRUE(Shows("SleepPnl", Caption("Sleeping"))) << "End did not put the game to sleep";
    Click("ShowSetUp");
    Click("GameSpeedSpin");
    desktop.Xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("4")});
    Click("SetUpDone");
    ASSERT_NO_FATAL_FAILURE(Close());
    const QByteArray stored = "[DogOptions]\n1=60\n2=10\n3=50\n4=10\n5=10\n6=4\n";
    EXPECT_EQ(Profile(), stored) << "no profile in the player's config folder";
    EXPECT_EQ(QDir(At("/usr/games")).entryList(QDir::Files | QDir::Hidden),
              QStringList{"varmintix"})
        << "the game left a file beside itself";

    // The next start shows the speed it read.
    ASSERT_NO_FATAL_FAILURE(Start());
    Click("ShowSetUp");
    EXPECT_TRUE(Shows("SetUpPnl", [](TVorlanDogWindow& w) {
        w.Options().Field(GameOptions::GameSpeedOption).SetValue(4);
        w.MainPnl->setEnabled(false);
        w.SetUpPnl->show();
    })) << "the second start does not show the stored game speed";
    Click("SetUpDone");
    ASSERT_NO_FATAL_FAILURE(Close());
    EXPECT_EQ(Profile(), stored) << "the second run changed the profile";

    AllowRemoval();
    const ToolResult purge = Dpkg({QStringLiteral("--purge"), QStringLiteral("varmintix")});
    ASSERT_EQ(purge.exitCode, 0) << purge.output.toStdString();
    EXPECT_FALSE(QFileInfo::exists(At("/usr/games/varmintix"))) << "the package is still there";
    EXPECT_EQ(Profile(), stored) << "removing the package touched the player's profile";
}

} // namespace
} // namespace varmintix::package
