#pragma once

// A private headless weston with the test's probe module: a seat the test moves and clicks, and
// answers on what the compositor shows (its toplevel windows, the pointer's picture).

#include "Desktop.h"

#include <QProcess>
#include <QRect>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <vector>

class QLocalSocket;

namespace varmintix::e2e {

struct Toplevel {
    QString title;
    QRect frame; // where it lies on the output, its frame included, in the output's units
    bool maximized = false;
    bool fullscreen = false;
};

struct PointerPicture {
    QSize size;     // in the output's units
    QPoint hotSpot; // likewise
    QSize pixels;   // of its buffer
    int inked = 0;  // pixels not fully transparent
};

class Compositor {
public:
    enum class Shell { Desktop, Kiosk }; // kiosk: every toplevel full screen
    explicit Compositor(int scale = 1, Shell shell = Shell::Desktop);
    ~Compositor();
    Compositor(const Compositor&) = delete;
    Compositor& operator=(const Compositor&) = delete;

    // For a program to show here: this process's environment with the Wayland display and a
    // runtime folder of the compositor's, no X display and no sound server.
    QProcessEnvironment ProgramEnvironment() const;

    std::vector<Toplevel> Windows();
    // The toplevel with this title, waiting for it.
    Toplevel FindWindow(const QString& title, std::chrono::milliseconds timeout);
    std::optional<PointerPicture> Pointer();
    void MoveTo(QPoint place);
    void ClickAt(QPoint place);

private:
    QString Ask(const QString& line);

    QTemporaryDir runtime_;
    QProcess server_;
    std::unique_ptr<QLocalSocket> probe_;
};

} // namespace varmintix::e2e
