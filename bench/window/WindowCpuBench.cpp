// CPU cost of the real program per second of wall time, idle and while a game runs, against
// a bare window of the same size with the same 20 ms timer, all measured in one run on one
// private X server. Run by hand:
//   window_cpu_bench [--seconds N] [--rounds R]
// Each round measures the bare window and the game side by side over the same interval, so
// the ratios hold whatever else the machine is doing.

#include "Desktop.h"
#include "GameRun.h"
#include "WindowDescription.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;
using varmintix::e2e::Desktop;
using varmintix::e2e::GameRun;

constexpr int TimerMs = 20;
constexpr int PaceDelayMs = 5;

enum class Wait { None, Nested, Spinning };

// The floor: what any window with a 20 ms timer costs. With a wait, every tick also waits
// 5 ms handling events: in a nested event loop as the game does, or spinning in a loop.
int RunBareWindow(Wait wait) {
    QWidget window;
    window.setFixedSize(516, 506);
    window.setWindowTitle(QStringLiteral("Baseline"));
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(TimerMs);
    QObject::connect(&timer, &QTimer::timeout, [wait] {
        if (wait == Wait::Nested) {
            QEventLoop loop;
            QTimer::singleShot(PaceDelayMs, Qt::PreciseTimer, &loop, &QEventLoop::quit);
            loop.exec();
        } else if (wait == Wait::Spinning) {
            QElapsedTimer waited;
            waited.start();
            while (waited.elapsed() < PaceDelayMs)
                QCoreApplication::processEvents();
        }
    });
    timer.start();
    window.show();
    return QApplication::exec();
}

// CPU time of every thread of a process, in seconds (scheduler statistics, nanoseconds).
double CpuSeconds(qint64 pid) {
    double total = 0;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks.filePath(task + QStringLiteral("/schedstat")));
        if (stat.open(QIODevice::ReadOnly))
            total += stat.readAll().split(' ').value(0).toDouble() / 1e9;
    }
    return total;
}

// Percent of one core each process used over the same `seconds`.
std::vector<double> CpuPercent(const std::vector<qint64>& pids, int seconds) {
    std::vector<double> before;
    for (qint64 pid : pids)
        before.push_back(CpuSeconds(pid));
    QElapsedTimer wall;
    wall.start();
    QThread::sleep(static_cast<unsigned long>(seconds));
    const double elapsed = double(wall.nsecsElapsed()) / 1e9;
    std::vector<double> percent;
    for (size_t i = 0; i < pids.size(); ++i)
        percent.push_back(100.0 * (CpuSeconds(pids[i]) - before[i]) / elapsed);
    return percent;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

class Baseline {
public:
    Baseline(Desktop& desktop, const char* mode) {
        QProcessEnvironment environment = desktop.Environment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        process_.setProcessEnvironment(environment);
        process_.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(mode)});
        process_.waitForStarted();
    }
    ~Baseline() {
        process_.terminate();
        process_.waitForFinished(3000);
    }
    qint64 Pid() const { return process_.processId(); }

private:
    QProcess process_;
};

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        const std::pair<const char*, Wait> modes[] = {{"--bare-window", Wait::None},
                                                      {"--waiting-window", Wait::Nested},
                                                      {"--spinning-window", Wait::Spinning}};
        for (const auto& [name, wait] : modes) {
            if (arg == name) {
                QApplication app(argc, argv);
                return RunBareWindow(wait);
            }
        }
    }
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QCoreApplication app(argc, argv);
    QCommandLineParser options;
    options.addOption({QStringLiteral("seconds"), QStringLiteral("Seconds per measurement."),
                       QStringLiteral("N"), QStringLiteral("10")});
    options.addOption({QStringLiteral("rounds"), QStringLiteral("Rounds of measurements."),
                       QStringLiteral("R"), QStringLiteral("3")});
    options.process(app);
    const int seconds = std::max(1, options.value(QStringLiteral("seconds")).toInt());
    const int rounds = std::max(1, options.value(QStringLiteral("rounds")).toInt());

    Desktop desktop;
    std::vector<double> bareIdle, gameIdle, barePlaying, gamePlaying, waiting, spinning;
    for (int round = 1; round <= rounds; ++round) {
        Baseline bare(desktop, "--bare-window");
        Baseline wait(desktop, "--waiting-window");
        Baseline spin(desktop, "--spinning-window");
        // The real game's own profile would slow nothing down; the default options play.
        GameRun game(desktop, {}, QByteArray());
        QThread::sleep(2); // start-up settles

        const std::vector<double> idle =
            CpuPercent({bare.Pid(), game.Pid(), wait.Pid(), spin.Pid()}, seconds);
        bareIdle.push_back(idle[0]);
        gameIdle.push_back(idle[1]);
        waiting.push_back(idle[2]);
        spinning.push_back(idle[3]);

        const varmintix::ComponentPlace& strip = varmintix::PlaceOf("Panel1");
        const varmintix::ComponentPlace& start = varmintix::PlaceOf("StartGame");
        game.ClickAt(
            {strip.left + start.left + start.width / 2, strip.top + start.top + start.height / 2});
        QThread::msleep(500);
        const std::vector<double> playing = CpuPercent({bare.Pid(), game.Pid()}, seconds);
        barePlaying.push_back(playing[0]);
        gamePlaying.push_back(playing[1]);
        std::printf("round %d: bare %.2f %%, idle %.2f %%, bare %.2f %%, playing %.2f %%, "
                    "nested wait %.2f %%, spinning wait %.2f %%\n",
                    round, idle[0], idle[1], playing[0], playing[1], idle[2], idle[3]);
    }

    const double floorIdle = Median(bareIdle);
    const double floorPlaying = Median(barePlaying);
    const double idle = Median(gameIdle);
    const double playing = Median(gamePlaying);
    const double nested = Median(waiting);
    const double spin = Median(spinning);
    std::printf("\nCPU per second of wall time, %% of one core (median of %d rounds of %d s)\n",
                rounds, seconds);
    std::printf("  bare window, 20 ms timer   %6.2f %%\n", floorIdle);
    std::printf("  game idle                  %6.2f %%   %.2f x the floor\n", idle,
                idle / floorIdle);
    std::printf("  game playing               %6.2f %%   %.2f x the floor beside it (%.2f %%)\n",
                playing, playing / floorPlaying, floorPlaying);
    std::printf("  bare window, nested wait   %6.2f %%   %.2f x the floor\n", nested,
                nested / floorIdle);
    std::printf("  bare window, spinning wait %6.2f %%   %.2f x the floor\n", spin,
                spin / floorIdle);
    const bool within = playing <= 3 * floorPlaying;
    std::printf("\nplaying %s within 3 x the floor\n", within ? "stays" : "is NOT");
    return within ? 0 : 1;
}
