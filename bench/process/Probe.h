#pragma once

// What a measured process does: report the time from its spawn to the window's first paint,
// then sit in the event loop for a while and report its CPU use and peak memory.

#include <QString>
#include <QWidget>

#include <functional>

namespace varmintix::bench {

struct ProbeArgs {
    long long spawnedAtNs = 0; // CLOCK_MONOTONIC of the parent just before it spawned us
    bool play = false;         // start a game once the window is up
    int seconds = 5;           // how long CPU is measured
    QString tickLog;           // where to write the intervals between ticks, in ms, if anywhere
    QString profile;           // the game's profile file
};

ProbeArgs ParseProbeArgs(int argc, char* argv[]);

// Shows `window`, prints first_paint_ms, cpu_percent and peak_rss_kb on stdout, and returns the
// exit code. `startGame` is called once the window has painted, when args.play is set. The
// timer events of `ticks` are the ticks whose intervals go to args.tickLog.
int RunProbe(QWidget& window, QObject& ticks, const ProbeArgs& args,
             const std::function<void()>& startGame);

} // namespace varmintix::bench
