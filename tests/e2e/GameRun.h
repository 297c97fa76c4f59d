#pragma once

// The real program, copied into a folder of its own (its profile lands there), running on a
// private X server.

#include "Desktop.h"

#include <QProcess>
#include <QTemporaryDir>

#include <optional>

namespace varmintix::e2e {

class GameRun {
public:
    // Dogs pop up fast with game speed 5, once the profile is read at start-up.
    static constexpr const char* FastProfile = "[DogOptions]\n6=5\n";

    struct Setup {
        std::optional<QByteArray> profile = QByteArray(FastProfile); // none: no file at all
        QProcessEnvironment extra;
        // The program may not write to its folder: as root it runs as user "nobody".
        bool readOnlyFolder = false;
        // Nor to its configuration folder ($XDG_CONFIG_HOME, always one of its own).
        bool readOnlyConfig = false;
        // The folder the program is copied into, named by these bytes (not necessarily UTF-8),
        // below the temporary folder; empty: the temporary folder itself.
        QByteArray programFolder;
        // Started from inside its folder, or from another one.
        bool startInProgramFolder = true;
        QStringList arguments; // its command line after the program's name
        // Another run whose program, folder and profile this one shares; the rest above is
        // then the other run's.
        const GameRun* besides = nullptr;
    };

    explicit GameRun(Desktop& desktop, const QProcessEnvironment& extra = {},
                     const QByteArray& profile = FastProfile);
    GameRun(Desktop& desktop, const Setup& setup);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    const QString& Window() const { return window_; }
    qint64 Pid() const { return process_.processId(); }
    QRect Geometry() const { return geometry_; }
    QPoint ToScreen(QPoint inWindow) const { return geometry_.topLeft() + inWindow; }
    // The window's part of a screenshot.
    QImage Look() const;

    void ClickAt(QPoint inWindow) const { desktop_.ClickAt(ToScreen(inWindow)); }
    // Moves the window to that place of the screen (there is no window manager to place it).
    void MoveTo(QPoint screen);

    // True when the program has ended by itself within the timeout.
    bool WaitForExit(std::chrono::milliseconds timeout);
    int ExitCode() const { return process_.exitCode(); }
    QProcess::ExitStatus ExitStatus() const { return process_.exitStatus(); }
    QString Output(); // what it printed on both channels so far

    QString Folder() const { return folder_.path(); }
    // Where the program is (reached through a link when its folder's name is not UTF-8).
    QString ProgramFolder() const { return programFolder_; }
    // The folder it is started from.
    QString StartFolder() const { return startFolder_; }
    // The profile beside the program, and where it goes when that folder is read-only.
    QString ProfilePath() const;
    QString ConfigProfilePath() const;
    // The profile file's bytes; nullopt when there is none.
    std::optional<QByteArray> Profile() const;

private:
    Desktop& desktop_;
    QTemporaryDir folder_;
    QString programFolder_;
    QByteArray realProgramFolder_; // when its name needs a link to reach it
    QString startFolder_;
    QProcess process_;
    QString window_;
    QRect geometry_;
    QString output_;
};

} // namespace varmintix::e2e
