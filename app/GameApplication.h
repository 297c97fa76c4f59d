#pragma once

#include <QApplication>
#include <QByteArray>

#include <array>
#include <memory>

namespace varmintix {

// A Qt scale-factor setting ("1.5", or per screen "eDP-1=1.5;HDMI-1=1") with every factor
// rounded to a whole number, halves up and never below 1; whatever is no number stays as it is.
QByteArray WholeScaleFactors(const QByteArray& setting);

// The one line said when no display can be opened.
QByteArray NoDisplayLine(const QByteArray& display, const QByteArray& waylandDisplay);

// Ends the program with `status` at once, without the QApplication's teardown, after a leak
// check when built with the sanitizers. For Wayland, where Qt 6.4's teardown waits for one of
// its Wayland event threads, which can be left waiting in wl_display_read_events for good: on a
// busy machine one close in five left the program hanging there, its window gone. Call it only
// once everything of the game, its profile saved, is gone.
[[noreturn]] void EndProgramNow(int status);

// The program's QApplication, made the way the game needs it:
// - Qt sees only the program's name: the game has no command line, and Qt's own options
//   (-reverse, -style, -platform, ...) would change how it looks or where it shows.
// - Every scale factor is a whole number, from the screen's density or from the environment, so
//   that each pixel of the artwork is shown as an equal block.
// - Where no display can be opened, it prints NoDisplayLine on the standard error and ends the
//   program with exit status 1, before Qt can abort it.
// - The game's own style and palette, whatever the desktop's theme says.
class GameApplication {
public:
    GameApplication(int argc, char** argv);
    ~GameApplication();
    GameApplication(const GameApplication&) = delete;
    GameApplication& operator=(const GameApplication&) = delete;

    int Exec() { return QApplication::exec(); }

private:
    int argc_ = 1;
    std::array<char*, 2> argv_{};
    std::unique_ptr<QApplication> app_;
};

} // namespace varmintix
