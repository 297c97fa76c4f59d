#pragma once

// A private headless weston with the test's probe module: a seat the test moves and clicks, and
// answers on what the compositor shows (its toplevel windows, the pointer's picture).

#include "Desktop.h"

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QTemporaryDir>

#include <initializer_list>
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
    // Its one output, in its units (a headless weston makes the buffer scale times larger).
    static constexpr QSize OutputSize{1024, 768};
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
    // What the toplevel with this title shows, in its buffer's pixels; null when there is none.
    QImage Picture(const QString& title);
    void MoveTo(QPoint place);
    void ClickAt(QPoint place);
    // Presses the keys (evdev codes) in turn and lets them go in reverse, as a chord.
    void PressKeys(std::initializer_list<int> keys);

private:
    QString Ask(const QString& line);

    QTemporaryDir runtime_;
    QProcess server_;
    std::unique_ptr<QLocalSocket> probe_;
};

} // namespace varmintix::e2e
