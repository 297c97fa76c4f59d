// The one benchmark run: spawns the game's window and a bare window with the same 20 ms
// timer side by side, runs the in-process benchmarks against their own baselines, and prints
// one table of medians with the budgets met or missed. Optionally writes the table as
// Markdown and plots the tick intervals of a minute of play.
//
//   process_bench [--runs N] [--seconds S] [--markdown FILE] [--plot FILE] [--plot-seconds S]

#include "Median.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// CLOCK_MONOTONIC has one origin for all processes on the machine, so a child can subtract this
// reading from its own, and a change of the wall clock does not disturb the difference.
long long MonotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1'000'000'000LL + ts.tv_nsec;
}

using Figures = std::map<std::string, double>;

// The clock is read just before start(), so building the other arguments is not counted in the
// child's start-up. start() does not wait for the child to finish, so two spawned processes can
// run at once. The caller owns the result and hands it to Collect, which deletes it.
QProcess* Spawn(const QString& program, QStringList args) {
    auto* process = new QProcess;
    // Only standard output is captured for the figures; the child's messages go straight to our
    // standard error.
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    args << QString("--spawned-at=%1").arg(MonotonicNs());
    process->start(program, args);
    return process;
}

// Waits for the child, turns its key=value lines into figures and takes ownership of `process`. A
// failed child gives an empty map, so its run adds no samples to the medians.
Figures Collect(QProcess* process) {
    Figures figures;
    // The limit is five minutes for the whole child, so --seconds and --plot-seconds have to stay
    // well below 300. The cue benchmark waits about 96 s in its defaults: 5 runs of three children
    // with 5 hits of 1.2 s each, plus 1.2 s a run.
    if (process->waitForFinished(300'000) && process->exitCode() == 0) {
        for (const QByteArray& line : process->readAllStandardOutput().split('\n')) {
            const auto eq = line.indexOf('=');
            // "first_paint_ms=41.5" becomes the key first_paint_ms with 41.5. Lines with no '=' or
            // with nothing before it are passed over.
            if (eq > 0)
                figures[line.left(eq).toStdString()] = line.mid(eq + 1).toDouble();
        }
    } else {
        std::fprintf(stderr, "%s failed\n", qPrintable(process->program()));
    }
    // Deleting a QProcess whose child is still running kills the child, so a run that timed out
    // does not load the machine during the next one.
    delete process;
    return figures;
}

using varmintix::bench::Median;

// Medians of a Google Benchmark program's repetitions, in milliseconds, by benchmark name.
std::map<QString, double> RunGoogleBenchmark(const QString& program) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, {"--benchmark_format=json", "--benchmark_repetitions=5",
                            "--benchmark_report_aggregates_only=true"});
    std::map<QString, double> medians;
    if (!process.waitForFinished(600'000) || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed\n", qPrintable(program));
        return medians;
    }
    // A counter that is 0 in every repetition has a coefficient of variation of nan, which
    // Google Benchmark prints as it is and no JSON reader takes.
    QString text = QString::fromUtf8(process.readAllStandardOutput());
    // Without this one such value would make the whole document unreadable and every median of the
    // program would be lost. With it, ": -nan" becomes ": null" and the times beside it are still
    // read.
    text.replace(
        QRegularExpression(R"(:\s*-?(nan|inf)\b)", QRegularExpression::CaseInsensitiveOption),
        ": null");
    const auto json = QJsonDocument::fromJson(text.toUtf8()).object();
    for (const QJsonValue& b : json["benchmarks"].toArray()) {
        const QJsonObject o = b.toObject();
        // Each benchmark reports several aggregates of its repetitions, such as mean and standard
        // deviation, under the same run name; without this check they would overwrite one another
        // in the map.
        if (o["aggregate_name"].toString() != "median")
            continue;
        const QString unit = o["time_unit"].toString();
        // Brings every unit to milliseconds: 2500000 ns times 1e-6 is 2.5 ms. A time already in ms
        // falls through to the factor 1.
        const double scale = unit == "ns" ? 1e-6 : unit == "us" ? 1e-3 : unit == "s" ? 1e3 : 1;
        QString name = o["run_name"].toString();
        // With no '/' indexOf gives -1, and left(-1) keeps the whole name. Runs of one benchmark
        // that differ only in their arguments share a key, and the last one read stays.
        name = name.left(name.indexOf('/')); // drop "/real_time" and arguments
        medians[name] = o["real_time"].toDouble() * scale;
    }
    return medians;
}

// One line of the table, with value and baseline both in `unit`. An empty `met` means no verdict,
// which is different from false, a missed budget. The rows are built by position, so the order of
// the fields matters.
struct Row {
    QString figure;
    double value = 0;
    double baseline = 0;
    QString unit;
    QString budgetText;
    std::optional<bool> met;
};

QString Number(double v) {
    return QString::number(v, 'f', v < 10 ? 3 : 1);
}

// The same cells serve both forms: tab-separated for the terminal, or piped with an alignment row
// under the header for Markdown.
QString Table(const std::vector<Row>& rows, bool markdown) {
    QString out;
    const auto line = [&](const QStringList& cells) {
        out += markdown ? "| " + cells.join(" | ") + " |\n" : cells.join("\t") + "\n";
    };
    line({"figure", "game", "baseline", "ratio", "budget", "verdict"});
    if (markdown)
        line({"---", "---:", "---:", "---:", "---", "---"});
    for (const Row& r : rows) {
        // A baseline of 0 means there is nothing to compare with, as in the row for the server
        // that never answers; the cell stays empty instead of dividing by zero.
        const QString ratio =
            r.baseline > 0 ? QString::number(r.value / r.baseline, 'f', 2) + "×" : "";
        line({r.figure, Number(r.value) + " " + r.unit, Number(r.baseline) + " " + r.unit, ratio,
              r.budgetText,
              !r.met   ? "—"
              : *r.met ? "met"
                       : "MISSED"});
    }
    return out;
}

QString Machine() {
    QString cpu;
    QFile info("/proc/cpuinfo");
    if (info.open(QIODevice::ReadOnly)) {
        // /proc/cpuinfo repeats the model name for each logical processor, so the first match is
        // enough. If the file or the line is absent, the name stays empty.
        for (const QByteArray& l : info.readAll().split('\n'))
            if (l.startsWith("model name")) {
                cpu = QString::fromLatin1(l.mid(l.indexOf(':') + 1).trimmed());
                break;
            }
    }
    return QString("%1, %2 cores; %3 %4; Qt %5")
        .arg(cpu)
        .arg(QThread::idealThreadCount())
        .arg(QSysInfo::prettyProductName(), QSysInfo::kernelVersion(), qVersion());
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    int runs = 9, seconds = 3, plotSeconds = 60;
    QString markdown, plot;
    const QStringList args = app.arguments();
    // Options are read as pairs of name and value. An unknown pair is skipped, and so is a last
    // option that has no value after it.
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--runs")
            runs = args[i + 1].toInt();
        else if (args[i] == "--seconds")
            seconds = args[i + 1].toInt();
        else if (args[i] == "--markdown")
            markdown = args[i + 1];
        else if (args[i] == "--plot")
            plot = args[i + 1];
        else if (args[i] == "--plot-seconds")
            plotSeconds = args[i + 1].toInt();
    }
    const QString measure = QString("--seconds=%1").arg(seconds);
    // The game's profile, made here so that its start-up is the program's own: every run
    // finds the file the one before it left, as a player's second start does.
    QTemporaryDir profileFolder;
    // The folder is removed when `profileFolder` goes out of scope, so it has to outlive every
    // game probe, the one for the plot included.
    const QString profileArg = "--profile=" + profileFolder.filePath("varmintix.ini");

    // Whole processes, interleaved so a busy moment of the machine hits all three alike.
    struct Probe {
        const char* name;
        QString program;
        QStringList args;
    };
    // "idle" and "play" are the same program with the same profile and differ only in --play, so
    // the gap between their figures is what a running game adds.
    const std::vector<Probe> probes{
        {"bare", VARMINTIX_BARE_PROBE, {measure}},
        {"idle", VARMINTIX_GAME_PROBE, {measure, profileArg}},
        {"play", VARMINTIX_GAME_PROBE, {measure, profileArg, "--play"}}};
    std::map<std::string, std::map<std::string, std::vector<double>>> samples;
    // Collect waits for each probe before the next is spawned, so probes never compete with each
    // other here. The default 9 runs make 27 processes, one after another.
    for (int r = 0; r < runs; ++r) {
        for (const Probe& p : probes) {
            std::fprintf(stderr, "run %d/%d: %s\n", r + 1, runs, p.name);
            for (const auto& [key, value] : Collect(Spawn(p.program, p.args)))
                samples[p.name][key].push_back(value);
        }
    }
    // A key that no probe reported is created here with an empty list, so Median must accept one.
    const auto med = [&](const char* probe, const char* key) {
        return Median(samples[probe][key]);
    };

    std::fprintf(stderr, "in-process benchmarks\n");
    auto click = RunGoogleBenchmark(VARMINTIX_CLICK_BENCH);
    auto profile = RunGoogleBenchmark(VARMINTIX_PROFILE_BENCH);
    auto game = RunGoogleBenchmark(VARMINTIX_GAME_BENCH);
    std::fprintf(stderr, "cues heard\n");
    // Started without options, the cue benchmark uses its own numbers of runs and hits. It also
    // receives --spawned-at from Spawn and ignores it.
    Figures cue = Collect(Spawn(VARMINTIX_CUE_BENCH, {}));

    // The budget is a multiple of the baseline: at 1.25 and a baseline of 100 ms, up to 125 ms is
    // met. If either figure is 0 there is no verdict.
    const auto ratioRow = [](QString figure, double v, double base, QString unit, double budget) {
        return Row{figure,
                   v,
                   base,
                   unit,
                   QString("≤ %1× baseline").arg(budget),
                   v > 0 && base > 0 ? std::optional<bool>(v <= budget * base) : std::nullopt};
    };
    // Here the verdict looks at the value alone; the baseline is only shown beside it.
    const auto absoluteRow = [](QString figure, double v, double base, QString unit,
                                double budget) {
        return Row{figure,
                   v,
                   base,
                   unit,
                   QString("≤ %1 %2").arg(budget).arg(unit),
                   v > 0 ? std::optional<bool>(v <= budget) : std::nullopt};
    };
    // Looking up a missing figure in `click`, `profile`, `game` or `cue` gives 0, which leaves its
    // row without a verdict. Peak memory arrives in kB and is divided by 1024. The rows with an
    // empty budget are for information and cannot change the exit code.
    const std::vector<Row> rows{
        ratioRow("start to first paint", med("idle", "first_paint_ms"),
                 med("bare", "first_paint_ms"), "ms", 1.25),
        ratioRow("peak resident memory", med("idle", "peak_rss_kb") / 1024,
                 med("bare", "peak_rss_kb") / 1024, "MB", 1.25),
        // The sound library and the twenty it brings, loaded at the first cue: what start-up is
        // spared, told apart.
        Row{"peak resident memory, a game with its cues playing",
            med("play", "peak_rss_kb") / 1024,
            med("bare", "peak_rss_kb") / 1024,
            "MB",
            "",
            {}},
        Row{"CPU idle", med("idle", "cpu_percent"), med("bare", "cpu_percent"), "% core", "", {}},
        ratioRow("CPU while a game runs", med("play", "cpu_percent"), med("bare", "cpu_percent"),
                 "% core", 3),
        absoluteRow("click on a dog to dog hidden and cue started", click["BM_ClickToHiddenDog"],
                    click["BM_ClickToHiddenBareWidget"], "ms", 1),
        absoluteRow("click on a dog to its cue out of the sink, first cue of a run",
                    cue["game_first_heard_ms"], cue["bare_first_heard_ms"], "ms", 60),
        absoluteRow("click on a dog to its cue out of the sink, later cues",
                    cue["game_later_heard_ms"], cue["bare_later_heard_ms"], "ms", 30),
        absoluteRow("window's thread held by the first cue of a run (max)",
                    cue["game_first_blocked_ms_max"], cue["bare_first_blocked_ms_max"], "ms", 1),
        absoluteRow("window's thread held by a later cue (max)", cue["game_later_blocked_ms_max"],
                    cue["bare_later_blocked_ms_max"], "ms", 1),
        absoluteRow("window's thread held by a cue, server never answers (max)",
                    std::max(cue["hung_first_blocked_ms_max"], cue["hung_later_blocked_ms_max"]), 0,
                    "ms", 1),
        absoluteRow("merging shutdown save, full list of 19 entries and one added",
                    profile["BM_ShutdownSaveOrdinaryProfile"],
                    profile["BM_RewriteOrdinaryProfileOnce"], "ms", 20),
        absoluteRow("simulated 240 s game in the model", game["BM_SimulatedWholeGame"],
                    game["BM_IdleTicksBaseline"], "ms", 2),
    };

    if (!plot.isEmpty()) {
        std::fprintf(stderr, "tick intervals over %d s of play\n", plotSeconds);
        QTemporaryDir scratch;
        const QString gameTicks = scratch.filePath("game.ticks");
        const QString bareTicks = scratch.filePath("bare.ticks");
        const QString length = QString("--seconds=%1").arg(plotSeconds);
        // Both windows are started before either is waited for, so they run side by side and a
        // disturbance of the machine can show in both panels.
        QProcess* played =
            Spawn(VARMINTIX_GAME_PROBE, {length, profileArg, "--play", "--tick-log=" + gameTicks});
        QProcess* bare = Spawn(VARMINTIX_BARE_PROBE, {length, "--tick-log=" + bareTicks});
        // The figures are dropped; these calls are here to wait until both processes have ended
        // before their tick logs are plotted.
        Collect(played);
        Collect(bare);
        QProcess::execute(VARMINTIX_TICK_PLOT, {plot, "Varmintix, a game running", gameTicks,
                                                "Bare window, the same 20 ms timer", bareTicks});
    }

    // Taken once, so the terminal and the Markdown file carry the same time.
    const QString when = QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm");
    std::printf("%s\n%s, %s; medians of %d runs (processes) and of 5 repetitions (in-process)\n",
                qPrintable(Table(rows, false)), qPrintable(Machine()), qPrintable(when), runs);
    // The table is already on standard output by now, so a file that cannot be written does not
    // lose the results.
    if (!markdown.isEmpty()) {
        QFile out(markdown);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(markdown));
            return 1;
        }
        // The table is put in last, so no later arg() searches its text for place markers.
        out.write(QString("Measured %1 on %2.\n\nMedians of %3 process runs of %4 s each, and of "
                          "5 repetitions of the in-process benchmarks.\n\n%5")
                      .arg(when, Machine())
                      .arg(runs)
                      .arg(seconds)
                      .arg(Table(rows, true))
                      .toUtf8());
    }
    // A row without a verdict counts as met here, so only a budget that was compared and missed
    // makes the exit code 1.
    const bool allMet =
        std::all_of(rows.begin(), rows.end(), [](const Row& r) { return r.met.value_or(true); });
    return allMet ? 0 : 1;
}
