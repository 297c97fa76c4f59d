// The baseline: a bare window of the game's size with the same 20 ms timer and no game.

#include "Probe.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const auto args = varmintix::bench::ParseProbeArgs(argc, argv);
    QWidget window;
    window.setWindowTitle("Varmintix");
    window.setFixedSize(516, 506);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    window.setPalette(palette);
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(20);
    int ticks = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();
    return varmintix::bench::RunProbe(window, timer, args, {});
}
