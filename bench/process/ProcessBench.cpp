// Spawns the measured programs several times each and prints medians against the bare
// window measured in the same run.
//
//   process_bench <bare_probe> <game_probe> [runs] [seconds]

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <vector>

namespace {

long long MonotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1'000'000'000LL + ts.tv_nsec;
}

using Figures = std::map<std::string, double>;

Figures RunOnce(const QString& program, QStringList args) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    args << QString("--spawned-at=%1").arg(MonotonicNs());
    process.start(program, args);
    if (!process.waitForFinished(120'000) || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed\n", qPrintable(program));
        return {};
    }
    Figures figures;
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
        const auto eq = line.indexOf('=');
        if (eq > 0)
            figures[line.left(eq).toStdString()] = line.mid(eq + 1).toDouble();
    }
    return figures;
}

double Median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <bare_probe> <game_probe> [runs] [seconds]\n", argv[0]);
        return 2;
    }
    const QString bare = argv[1];
    const QString game = argv[2];
    const int runs = argc > 3 ? std::atoi(argv[3]) : 5;
    const QString seconds = QString("--seconds=%1").arg(argc > 4 ? std::atoi(argv[4]) : 5);

    struct Probe {
        const char* name;
        QString program;
        QStringList args;
    };
    const std::vector<Probe> probes{
        {"bare", bare, {seconds}}, {"idle", game, {seconds}}, {"play", game, {seconds, "--play"}}};
    std::map<std::string, std::map<std::string, std::vector<double>>> samples;
    for (int r = 0; r < runs; ++r) {
        for (const Probe& p : probes) { // interleaved, so a busy moment hits all alike
            for (const auto& [key, value] : RunOnce(p.program, p.args))
                samples[p.name][key].push_back(value);
        }
    }
    const auto med = [&](const char* probe, const char* key) {
        return Median(samples[probe][key]);
    };
    for (const Probe& p : probes)
        std::printf("%s\t%.3f\t%.3f\t%.0f\n", p.name, med(p.name, "first_paint_ms"),
                    med(p.name, "cpu_percent"), med(p.name, "peak_rss_kb"));
    return 0;
}
