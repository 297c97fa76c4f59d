/*
 * Measures a window's start-up time, CPU share, peak memory and, on request, the gaps between its
 * timer ticks. RunProbe shows the window and runs the event loop; the first paint event sets off a
 * chain of single-shot timers that settles, measures, prints and quits. The figures go to standard
 * output as name=value lines, the tick gaps to a file after the loop has ended.
 */
#include "Probe.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace varmintix::bench {

namespace {

long long NowNs(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return ts.tv_sec * 1'000'000'000LL + ts.tv_nsec;
}

// The kernel's line looks like "VmHWM:   51200 kB"; the first word after the label is the number,
// here 51200. An unreadable file or a missing line gives -1.
long PeakRssKb() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

class FirstPaintWatcher : public QObject {
public:
    explicit FirstPaintWatcher(std::function<void()> onPainted)
        : onPainted_(std::move(onPainted)) {}

protected:
    // Watches the whole application: a window covered by opaque children gets no paint
    // event of its own.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && onPainted_) {
            // The paint round (and its flush) finishes before a zero timer fires.
            QTimer::singleShot(0, std::move(onPainted_));
            // A moved-from std::function may still hold something, so it is cleared explicitly;
            // this makes the callback run once only.
            onPainted_ = nullptr;
        }
        // The event is only observed: false lets it travel on to its receiver.
        return false;
    }

private:
    std::function<void()> onPainted_;
};

// Notes the moment of every timer event its object receives.
class TickRecorder : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Timer)
            stamps.push_back(NowNs(CLOCK_MONOTONIC));
        return false;
    }
    bool Write(const QString& path) const {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        // Writes the gaps in milliseconds, one fewer than there are stamps: two stamps 20,100,000
        // ns apart give "20.100". With fewer than two the file is left empty, which still counts
        // as written.
        for (size_t i = 1; i < stamps.size(); ++i)
            file.write(QByteArray::number(double(stamps[i] - stamps[i - 1]) / 1e6, 'f', 3) + '\n');
        return true;
    }
    std::vector<long long> stamps;
};

} // namespace

// The offsets are the lengths of the prefixes, 13 for "--spawned-at=". Unknown arguments are
// ignored, a repeated one takes its last value, and a number that cannot be read becomes 0.
ProbeArgs ParseProbeArgs(int argc, char* argv[]) {
    ProbeArgs args;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--spawned-at=", 0) == 0)
            args.spawnedAtNs = std::atoll(a.c_str() + 13);
        else if (a == "--play")
            args.play = true;
        else if (a.rfind("--seconds=", 0) == 0)
            args.seconds = std::atoi(a.c_str() + 10);
        else if (a.rfind("--profile=", 0) == 0)
            args.profile = QString::fromLocal8Bit(a.c_str() + 10);
        else if (a.rfind("--tick-log=", 0) == 0)
            args.tickLog = QString::fromLocal8Bit(a.c_str() + 11);
    }
    return args;
}

// The callbacks hold references to this function's locals, which works because they fire inside
// exec(), before it returns.
int RunProbe(QWidget& window, QObject& ticks, const ProbeArgs& args,
             const std::function<void()>& startGame) {
    TickRecorder recorder;
    long long cpuStart = 0;
    long long wallStart = 0;
    FirstPaintWatcher watcher([&] {
        // The start moment has to come from the launcher's CLOCK_MONOTONIC, which processes on one
        // machine share.
        const double firstPaintMs = double(NowNs(CLOCK_MONOTONIC) - args.spawnedAtNs) / 1e6;
        std::printf("first_paint_ms=%.2f\n", firstPaintMs);
        if (args.play && startGame)
            startGame();
        // Let start-up settle for a second before CPU is counted.
        QTimer::singleShot(1000, [&] {
            if (!args.tickLog.isEmpty())
                ticks.installEventFilter(&recorder);
            // Both clocks are read together at the start and the end, so their differences span
            // the same time. 0.05 s of CPU in 5 s prints 1.000; busy threads add up and can exceed
            // 100.
            cpuStart = NowNs(CLOCK_PROCESS_CPUTIME_ID);
            wallStart = NowNs(CLOCK_MONOTONIC);
            QTimer::singleShot(args.seconds * 1000, [&] {
                const double cpu = double(NowNs(CLOCK_PROCESS_CPUTIME_ID) - cpuStart);
                const double wall = double(NowNs(CLOCK_MONOTONIC) - wallStart);
                std::printf("cpu_percent=%.3f\npeak_rss_kb=%ld\n", 100.0 * cpu / wall, PeakRssKb());
                std::fflush(stdout);
                window.close();
                QApplication::quit();
            });
        });
    });
    // Installed before show(), so that the first paint cannot slip by unseen.
    qApp->installEventFilter(&watcher);
    window.show();
    const int code = QApplication::exec();
    // A log that cannot be written turns the exit status into 1, whatever the event loop returned.
    if (!args.tickLog.isEmpty() && !recorder.Write(args.tickLog)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(args.tickLog));
        return 1;
    }
    return code;
}

} // namespace varmintix::bench
