// Draws tick intervals over time, one panel per series, so jitter is seen at a glance.
//
//   tick_plot <out.png> <title> <intervals file> [<title> <intervals file> ...]
//
// Each intervals file holds one interval in milliseconds per line.

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Series {
    QString title;
    std::vector<double> intervals;
};

// Picks the nearest rank and does not average: of 4 sorted values, p = 0.5 gives int(1.5 + 0.5) =
// 2, the third. It sorts its own copy, because the caller's intervals must stay in time order for
// the plot. The empty case returns early, since size() - 1 would wrap around.
double Percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

void DrawPanel(QPainter& p, const QRect& area, const Series& s) {
    constexpr double MinMs = 10, MaxMs = 30;
    const QRect plot = area.adjusted(56, 28, -16, -30);
    p.fillRect(area, Qt::white);
    p.setPen(QColor(0xDD, 0xDD, 0xDD));
    // Pixel rows grow downwards, so the height is taken off the bottom. In the first panel 10 ms
    // lies at y = 229, 20 ms at 128 and 30 ms at 27.
    const auto yOf = [&](double ms) {
        return plot.bottom() -
               int((std::clamp(ms, MinMs, MaxMs) - MinMs) / (MaxMs - MinMs) * plot.height());
    };
    for (int ms = int(MinMs); ms <= MaxMs; ms += 2) {
        const int y = yOf(ms);
        p.drawLine(plot.left(), y, plot.right(), y);
    }
    p.setPen(Qt::black);
    p.drawRect(plot);
    for (int ms = int(MinMs); ms <= MaxMs; ms += 5) {
        const int y = yOf(ms);
        p.drawText(QRect(area.left(), y - 8, 50, 16), Qt::AlignRight | Qt::AlignVCenter,
                   QString("%1 ms").arg(ms));
    }
    // The intervals add up to the length of the run: 3000 ticks of 20 ms make 60 s. The floor of 1
    // s keeps an empty series from dividing by zero below.
    double total = 0;
    for (double v : s.intervals)
        total += v;
    const double seconds = std::max(total / 1000, 1.0);
    for (int t = 0; t <= int(seconds); t += 10) {
        const int x = plot.left() + int(t / seconds * plot.width());
        p.drawText(QRect(x - 20, plot.bottom() + 4, 40, 16), Qt::AlignCenter,
                   QString("%1 s").arg(t));
    }
    const int target = yOf(20);
    p.setPen(QPen(QColor(0x2E, 0x7D, 0x32), 1, Qt::DashLine));
    p.drawLine(plot.left(), target, plot.right(), target);
    p.setPen(QColor(0xC6, 0x28, 0x28));
    // Each point stands at the end of its interval, so a long one shows both as a high point and
    // as a gap before it.
    double at = 0;
    for (double v : s.intervals) {
        at += v;
        const int x = plot.left() + int(at / 1000 / seconds * plot.width());
        const int y = yOf(v); // outliers sit on the frame
        p.drawPoint(x, y);
    }
    p.setPen(Qt::black);
    p.drawText(area.adjusted(56, 4, -16, 0), Qt::AlignLeft | Qt::AlignTop,
               QString("%1: %2 ticks; median %3 ms, 99th percentile %4 ms, longest %5 ms")
                   .arg(s.title)
                   .arg(s.intervals.size())
                   .arg(Percentile(s.intervals, 0.5), 0, 'f', 2)
                   .arg(Percentile(s.intervals, 0.99), 0, 'f', 2)
                   .arg(Percentile(s.intervals, 1.0), 0, 'f', 2));
}

} // namespace

int main(int argc, char* argv[]) {
    // Must come before QGuiApplication, which picks its platform as it is constructed. A platform
    // set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The program name, the output and whole pairs of title and file always make an even count, 4
    // at the least.
    if (argc < 4 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: %s <out.png> <title> <intervals> [<title> <intervals>...]\n",
                     argv[0]);
        return 2;
    }
    std::vector<Series> series;
    for (int i = 2; i + 1 < argc; i += 2) {
        QFile file(QString::fromLocal8Bit(argv[i + 1]));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", argv[i + 1]);
            return 1;
        }
        Series s{QString::fromLocal8Bit(argv[i]), {}};
        // The newline at the end of the file leaves an empty last piece, which would otherwise
        // count as a tick of 0 ms.
        for (const QByteArray& line : file.readAll().split('\n'))
            if (!line.isEmpty())
                s.intervals.push_back(line.toDouble());
        series.push_back(std::move(s));
    }
    constexpr int Width = 960, PanelHeight = 260;
    // A new QImage has undefined pixels; the panels cover it without gaps and each paints its own
    // background. Two series give 960 by 520.
    QImage image(Width, PanelHeight * int(series.size()), QImage::Format_RGB32);
    QPainter painter(&image);
    for (size_t i = 0; i < series.size(); ++i)
        DrawPanel(painter, QRect(0, int(i) * PanelHeight, Width, PanelHeight), series[i]);
    // Painting has to be finished before the image is saved.
    painter.end();
    if (!image.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
