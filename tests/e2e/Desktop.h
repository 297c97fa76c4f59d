#pragma once

// A private X server and the commands that drive and look at it: the real program's window
// found by its title, real mouse clicks with xdotool, screenshots of the whole screen.

#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

#include <sys/types.h>

namespace varmintix::e2e {

// A failure of the test's own machinery (a tool missing, a server that would not start).
class DesktopError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Runs a program to its end and returns what it printed; throws when it fails or hangs.
QByteArray RunTool(const QString& program, const QStringList& arguments,
                   const QProcessEnvironment& environment,
                   std::chrono::milliseconds timeout = std::chrono::seconds(20));

// Has the child `process` starts killed when this process dies, so that a test that crashes
// leaves no server or game behind. `inChild` runs first in the child, before the program.
void EndWithThisProcess(QProcess& process, std::function<void()> inChild = {});

// Polls `done` every `every` until it holds or `timeout` has passed.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout,
               std::chrono::milliseconds every = std::chrono::milliseconds(50));

// Root writes anywhere, whatever the modes say: a game that must meet a folder it may not write
// to runs as user "nobody" when the tests run as root, and as the tests' own user otherwise.
class OrdinaryUser {
public:
    OrdinaryUser(); // throws DesktopError when running as root and there is no "nobody"
    // Hands the file or folder to that user; true when there is nothing to hand.
    bool Owns(const QString& path) const;
    // For EndWithThisProcess: the child becomes that user. Empty when that is who runs.
    std::function<void()> Become() const;

private:
    std::optional<std::pair<uid_t, gid_t>> nobody_; // when running as root
};

// The environment of the game itself on a test desktop: its platform and runtime folder, no
// sound server, and sanitizer options the desktop's libraries can live with, and then these.
QProcessEnvironment GameEnvironment(QProcessEnvironment environment, const QString& platform,
                                    const QString& runtimeFolder,
                                    const QString& moreSanitizerOptions = {});

// The pointer's picture as the X server shows it, in screen pixels.
struct PointerImage {
    QImage pixels;
    QPoint hotSpot;
};

struct SizeHints {
    std::optional<QSize> minimum;
    std::optional<QSize> maximum;
};

class Desktop {
public:
    // Starts `Xvfb -noreset` on a display it picks itself (-displayfd).
    explicit Desktop(QSize screen = {1024, 768});
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    QString Display() const { return display_; }
    QProcessEnvironment Environment() const; // this process's, with DISPLAY set to the server
    // For the game itself: on this server even when the tests run offscreen, with the runtime
    // folder given, no sound server, and sanitizer options the X libraries can live with.
    QProcessEnvironment ProgramEnvironment(const QString& runtimeFolder) const;

    // The id of the visible top-level window with exactly this title, waiting for it.
    QString FindWindow(const QString& title, std::chrono::milliseconds timeout);
    // Every visible top-level window with exactly this title, now.
    QStringList FindWindows(const QString& title);
    QRect Geometry(const QString& window);
    SizeHints NormalHints(const QString& window);
    // Asks the window to close as a window manager's close button does (WM_DELETE_WINDOW).
    void RequestClose(const QString& window);

    QImage Screenshot();
    PointerImage Pointer();
    void ClickAt(QPoint screen);
    // Any xdotool command line, for clicks that must follow each other closely.
    void Xdotool(const QStringList& arguments);

private:
    std::unique_ptr<QProcess> server_;
    QString display_;
};

} // namespace varmintix::e2e
