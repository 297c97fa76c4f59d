#pragma once

// The real program, copied into a folder of its own (its profile lands there), running on a
// private X server.

#include "Desktop.h"

#include <QProcess>
#include <QTemporaryDir>

namespace varmintix::e2e {

class GameRun {
public:
    // Dogs pop up fast with game speed 5, once the profile is read at start-up.
    static constexpr const char* FastProfile = "[DogOptions]\n6=5\n";

    explicit GameRun(Desktop& desktop, const QProcessEnvironment& extra = {},
                     const QByteArray& profile = FastProfile);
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

    // True when the program has ended by itself within the timeout.
    bool WaitForExit(std::chrono::milliseconds timeout);
    int ExitCode() const { return process_.exitCode(); }
    QProcess::ExitStatus ExitStatus() const { return process_.exitStatus(); }
    QString Output(); // what it printed on both channels so far

private:
    Desktop& desktop_;
    QTemporaryDir folder_;
    QProcess process_;
    QString window_;
    QRect geometry_;
    QString output_;
};

} // namespace varmintix::e2e
