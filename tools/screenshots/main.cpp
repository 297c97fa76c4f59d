// Renders the window for the documentation: at 1x and at 2x, and in the frame the game draws
// for itself on Wayland, each with a game under way (three dogs up, the sight over the field).
//   screenshots DOCS-FOLDER
#include "Assets.h"
#include "BitBtn.h"
#include "FakePorts.h"
#include "GameApplication.h"
#include "Image.h"
#include "Panel.h"
#include "VorlanDogUnit.h"
#include "WindowFrame.h"

#include <QCursor>
#include <QDir>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

using namespace varmintix;

// Silent: the pictures need no sound.
class NoSound final : public CueOutput {
public:
    void Play(const assets::PcmView&) override {}
};

QImage Render(QWidget& widget, int scale) {
    QImage shot(widget.size() * scale, QImage::Format_RGB32);
    shot.setDevicePixelRatio(scale);
    widget.render(&shot);
    return shot;
}

// The sight as the player sees it, over the field at that place.
void DrawSight(QImage& shot, QPoint at) {
    QPainter p(&shot);
    const QImage sight = assets::CursorPicture(assets::SightCursorName);
    p.drawImage(QRect(at - assets::CursorHotSpot, sight.size()), sight);
}

bool Save(const QImage& shot, const QString& path) {
    if (shot.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "screenshots: cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: screenshots DOCS-FOLDER\n");
        return 2;
    }
    const QDir docs(QString::fromLocal8Bit(argv[1]));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    GameApplication app(argc, argv);
    testing::FakeClock clock{5'000'000};
    testing::ScriptedRandom random;
    testing::FakePump pump{clock};
    NoSound sound;
    WindowSetup setup;
    setup.fontFamily = assets::LoadEmbeddedFont();
    TVorlanDogWindow window({clock, random, pump, sound}, std::move(setup));
    window.Timer1->stop();
    window.show();
    window.ButtonsClick(window.StartGame);
    for (const int slot : {3, 6, 9}) {
        random.Push({slot});
        clock.Advance(20);
        window.Timer1Timer();
    }
    clock.Advance(2000);
    window.Timer1Timer();
    const QPoint aim = window.Dog6->geometry().center() + window.MainPnl->pos() + QPoint(30, -20);

    bool saved = true;
    for (const int scale : {1, 2}) {
        QImage shot = Render(window, scale);
        DrawSight(shot, aim);
        saved &= Save(shot, docs.filePath(QStringLiteral("window-%1x.png").arg(scale)));
    }
    TWindowFrame frame(window);
    frame.show();
    QImage framed = Render(frame, 1);
    DrawSight(framed, aim + window.pos());
    saved &= Save(framed, docs.filePath(QStringLiteral("window-wayland-1x.png")));
    return saved ? 0 : 1;
}
