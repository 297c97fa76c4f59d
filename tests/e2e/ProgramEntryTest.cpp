#include "Desktop.h"
#include "GameRun.h"
#include "ReferenceLook.h"

#include "GameApplication.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace varmintix::e2e {
namespace {

using namespace std::chrono_literals;

// The window's parts on the X server look as the game draws them.
void ExpectTheGamesLook(GameRun& game) {
    EXPECT_EQ(game.Geometry().size(), QSize(516, 506));
    EXPECT_EQ(game.Geometry().topLeft(), QPoint((1024 - 516) / 2, (768 - 506) / 2));
    ReferenceLook reference;
    const QImage shot = game.Look();
    const QImage expected = reference.Render();
    for (const char* part :
         {"Scores", "EndGameBtn", "ShowSetUp", "StartGame", "Reload", "SleepPnl", "StatsPnl"}) {
        const QRect place = reference.PlaceOf(part);
        EXPECT_EQ(DifferentPixels(shot.copy(place), expected.copy(place)), 0)
            << part << " is not drawn where and as the game draws it";
    }
}

// The program's options are Qt's own: the game has none, and must look and sit the same with
// any of them. Mirrored, retitled, resized or sent offscreen, the window would not be this one.
TEST(ProgramEntry, QtsOwnCommandLineOptionsChangeNothing) {
    Desktop desktop;
    GameRun::Setup setup;
    setup.arguments = {QStringLiteral("-reverse"),    QStringLiteral("-qwindowtitle"),
                       QStringLiteral("Other"),       QStringLiteral("-qwindowgeometry"),
                       QStringLiteral("200x100+0+0"), QStringLiteral("-style"),
                       QStringLiteral("Fusion"),      QStringLiteral("-platform"),
                       QStringLiteral("offscreen")};
    GameRun game(desktop, setup); // finds the window titled "Varmintix" on the X server
    ExpectTheGamesLook(game);
}

// A desktop in GTK's dark theme, handed to Qt through its GTK theme plug-in, turns an ordinary
// Qt window dark grey; the game keeps its colours.
TEST(ProgramEntry, ADarkThemeOfTheDesktopChangesNoPixel) {
    Desktop desktop;
    GameRun::Setup setup;
    setup.extra.insert(QStringLiteral("QT_QPA_PLATFORMTHEME"), QStringLiteral("gtk3"));
    setup.extra.insert(QStringLiteral("GTK_THEME"), QStringLiteral("Adwaita:dark"));
    setup.extra.insert(QStringLiteral("QT_STYLE_OVERRIDE"), QStringLiteral("Fusion"));
    GameRun game(desktop, setup);
    ExpectTheGamesLook(game);
}

// Without a display the program says so in one line of its own and ends with status 1; it
// writes no profile.
TEST(ProgramEntry, NoDisplaySaysSoInOneLineAndExitsWithStatusOne) {
    struct Case {
        const char* why;
        const char* platform; // QT_QPA_PLATFORM, "" for Qt's own choice
        const char* display;
        const char* waylandDisplay;
    };
    for (const Case& c :
         {Case{"no display set at all", "", "", ""},
          Case{"an X display with no server", "xcb", ":97", ""},
          Case{"a Wayland display with no compositor", "wayland", "", "varmintix-test-nowhere"}}) {
        SCOPED_TRACE(c.why);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString program = folder.filePath(QStringLiteral("varmintix"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(VARMINTIX_BINARY), program));
        const QString runtime = folder.filePath(QStringLiteral("runtime"));
        ASSERT_TRUE(QDir().mkpath(runtime));
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM",
                                 "XDG_SESSION_TYPE", "WAYLAND_SOCKET"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        const auto set = [&](const char* name, const char* value) {
            if (*value)
                environment.insert(QString::fromLatin1(name), QString::fromLatin1(value));
        };
        set("QT_QPA_PLATFORM", c.platform);
        set("DISPLAY", c.display);
        set("WAYLAND_DISPLAY", c.waylandDisplay);

        QProcess run;
        run.setProcessEnvironment(environment);
        run.setWorkingDirectory(folder.path());
        EndWithThisProcess(run);
        run.start(program, {});
        ASSERT_TRUE(run.waitForFinished(60'000)) << "it did not end by itself";
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << "it crashed or aborted";
        EXPECT_EQ(run.exitCode(), 1);
        EXPECT_EQ(run.readAllStandardError(), NoDisplayLine(c.display, c.waylandDisplay) + '\n');
        EXPECT_TRUE(run.readAllStandardOutput().isEmpty());
        EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("varmintix.ini"))));
    }
}

} // namespace
} // namespace varmintix::e2e
