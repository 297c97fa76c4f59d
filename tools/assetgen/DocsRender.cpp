/*
 * Composes preview sheets from the generated asset files and saves them as PNG. RenderDocs makes
 * the folder and then runs four independent steps, each of which loads what it needs, paints a
 * sheet and saves it. Load and Save throw on failure, which ends the run but leaves the sheets
 * already written. The button step uses widgets and pixmaps, so a QApplication must exist before
 * RenderDocs is called.
 */
#include "DocsRender.h"

#include "Landscape.h"

#include <QApplication>
#include <QBitmap>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <stdexcept>

namespace assetgen {
namespace {

QImage Load(const QDir& assets, const QString& file) {
    QImage image(assets.filePath(file));
    // QImage reports an unreadable file only by being null, so without this test a sheet would be
    // saved with an empty spot.
    if (image.isNull())
        throw std::runtime_error("cannot read " + assets.filePath(file).toStdString());
    return image;
}

void Save(const QImage& image, const QDir& docs, const QString& file) {
    if (!image.save(docs.filePath(file), "PNG"))
        throw std::runtime_error("Unable to write to " + docs.filePath(file).toStdString());
}

// As the window shows a button picture: its bottom-left colour transparent.
QPixmap ButtonPixmap(const QImage& image) {
    QPixmap pixmap = QPixmap::fromImage(image);
    // Every pixel of exactly this colour turns transparent, inside the picture as well as around
    // it.
    pixmap.setMask(pixmap.createMaskFromColor(image.pixelColor(0, image.height() - 1)));
    return pixmap;
}

QImage WithDogs(const QImage& landscape, const QImage& dog, bool up) {
    // QPainter cannot paint on an 8-bit indexed image, hence the conversion. It also yields a
    // separate image, so the caller's landscape stays without dogs.
    QImage scene = landscape.convertToFormat(QImage::Format_RGB32);
    if (up) {
        // The inner block ends the painter before the image it paints on is returned.
        QPainter painter(&scene);
        for (int n = 0; n < 10; ++n) {
            const Point p = DogCorner(n);
            painter.drawImage(p.x, p.y, dog);
        }
    }
    return scene;
}

void RenderLandscape(const QDir& assets, const QDir& docs) {
    const QImage landscape = Load(assets, "pictures/Landscape.bmp");
    const QImage dog = Load(assets, "pictures/DOGHEAD.bmp");
    Save(WithDogs(landscape, dog, true), docs, "landscape-dogs-up.png");

    // Four burrows close up, empty and with their dogs up.
    const QRect area(100, 196, 210, 60);
    // At four times the size each view is 840 x 240. The two views and the 8 black rows between
    // them make 840 x 488.
    QImage closeUp(area.width() * 4, area.height() * 8 + 8, QImage::Format_RGB32);
    closeUp.fill(Qt::black);
    QPainter painter(&closeUp);
    painter.drawImage(QRect(0, 0, area.width() * 4, area.height() * 4),
                      WithDogs(landscape, dog, false).copy(area));
    painter.drawImage(QRect(0, area.height() * 4 + 8, area.width() * 4, area.height() * 4),
                      WithDogs(landscape, dog, true).copy(area));
    painter.end();
    Save(closeUp, docs, "burrows-close-up.png");
}

void RenderButtons(const QDir& assets, const QDir& docs) {
    const QPixmap start = ButtonPixmap(Load(assets, "pictures/Start.bmp"));
    const QPixmap reload = ButtonPixmap(Load(assets, "pictures/Reload.bmp"));
    const QPixmap both = ButtonPixmap(Load(assets, "pictures/CheckMark.bmp"));
    // One icon carries both marks, and the button's enabled state picks between them. The halves
    // are cut where MakeCheckMarkPicture puts them.
    QIcon check;
    check.addPixmap(both.copy(0, 0, 18, 18), QIcon::Normal);
    check.addPixmap(both.copy(18, 0, 18, 18), QIcon::Disabled);

    QWidget strip;
    // Without this the widget would not be sure to paint its own background, and the palette
    // colour set below might not show.
    strip.setAutoFillBackground(true);
    QPalette palette = strip.palette();
    palette.setColor(QPalette::Window, QColor(192, 192, 192)); // the window's silver
    strip.setPalette(palette);
    // The strip owns the layouts and buttons created with new, and frees them when it goes out of
    // scope.
    auto* rows = new QVBoxLayout(&strip);
    for (const bool enabled : {true, false}) {
        auto* row = new QHBoxLayout;
        rows->addLayout(row);
        // A null icon means a plain picture shown at its own size; otherwise the icon is used at
        // 18 x 18. Start and Reload bring no disabled picture, so in the second row Qt derives the
        // greyed look itself.
        const auto add = [&](const QPixmap& picture, const QIcon& icon, const QString& caption,
                             QSize size) {
            auto* button = new QPushButton(caption, &strip);
            button->setIcon(icon.isNull() ? QIcon(picture) : icon);
            button->setIconSize(icon.isNull() ? picture.size() : QSize(18, 18));
            button->setFixedSize(size);
            button->setEnabled(enabled);
            row->addWidget(button);
        };
        add(start, {}, {}, {89, 43});
        add(reload, {}, {}, {89, 43});
        add({}, check, "OK", {69, 33});
        add({}, check, "Add", {69, 33});
    }
    // The strip is never shown, so it has to be sized to its layout by hand before it is grabbed.
    strip.adjustSize();
    Save(strip.grab().toImage(), docs, "buttons.png");
}

// A cursor as the screen shows it: bitmap and mask set is black, mask alone white, neither
// lets the ground through.
void DrawCursor(QImage& ground, QPoint hotSpotAt, const QImage& bitmap, const QImage& mask) {
    // The ground must be a 32-bit image, because setPixel on an indexed one would expect a table
    // index instead of a colour.
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            if (qGray(mask.pixel(x, y)) >= 128)
                continue;
            // Cursor pixel (15, 15) lands on hotSpotAt. With (24, 24) the cursor covers 9 to 40
            // each way, inside a 48-pixel tile.
            const QPoint at = hotSpotAt + QPoint(x - 15, y - 15);
            if (ground.rect().contains(at))
                ground.setPixel(at, qGray(bitmap.pixel(x, y)) < 128 ? qRgb(0, 0, 0)
                                                                    : qRgb(255, 255, 255));
        }
    }
}

void RenderCursors(const QDir& assets, const QDir& docs) {
    const QImage landscape =
        Load(assets, "pictures/Landscape.bmp").convertToFormat(QImage::Format_RGB32);
    const QImage dog = Load(assets, "pictures/DOGHEAD.bmp");
    const QImage scene = WithDogs(landscape, dog, true);
    // Light ground: the sky and a cloud. Dark ground: the black control strip below the
    // playfield, and a burrow with its dog up.
    QImage dark(48, 48, QImage::Format_RGB32);
    dark.fill(Qt::black);
    const QImage grounds[] = {scene.copy(36, 16, 48, 48), scene.copy(214, 210, 48, 48), dark};
    const QString names[] = {"SIGHT", "RELOAD"};
    constexpr int zoom = 4, gap = 8;
    // Three tiles of 192 pixels and two gaps make 592 across; two tiles and one gap make 392 down.
    QImage sheet(3 * 48 * zoom + 2 * gap, 2 * 48 * zoom + gap, QImage::Format_RGB32);
    sheet.fill(QColor(192, 192, 192));
    QPainter painter(&sheet);
    for (int row = 0; row < 2; ++row) {
        const QImage bitmap = Load(assets, "cursors/" + names[row] + ".bmp");
        const QImage mask = Load(assets, "cursors/" + names[row] + "-mask.bmp");
        for (int col = 0; col < 3; ++col) {
            // A fresh copy for each cursor: drawing on it leaves grounds unchanged, so the second
            // row does not show the first cursor too.
            QImage tile = grounds[col];
            DrawCursor(tile, {24, 24}, bitmap, mask);
            painter.drawImage(
                QRect(col * (48 * zoom + gap), row * (48 * zoom + gap), 48 * zoom, 48 * zoom),
                tile);
        }
    }
    painter.end();
    Save(sheet, docs, "cursors.png");
}

// The desktop's icons side by side at their own sizes, as a menu shows them.
void RenderIcon(const QDir& assets, const QDir& docs) {
    constexpr int sizes[] = {16, 32, 48, 64, 128, 256};
    constexpr int gap = 12;
    // One gap before the first icon and one after each: 544 pixels of icons and seven gaps of 12
    // give 628.
    int width = gap;
    for (int size : sizes)
        width += size + gap;
    QImage sheet(width, 256 + 2 * gap, QImage::Format_ARGB32);
    sheet.fill(QColor(192, 192, 192));
    QPainter painter(&sheet);
    int x = gap;
    for (int size : sizes) {
        // Sizes and path must match what GenerateAssets writes, or Load throws.
        const QString file = QStringLiteral("desktop/icons/%1x%1/apps/varmintix.png").arg(size);
        // The icons stand on a common foot line, 12 pixels above the sheet's lower edge: size 16
        // starts at row 252, size 256 at row 12.
        painter.drawImage(x, sheet.height() - gap - size, Load(assets, file));
        x += size + gap;
    }
    painter.end();
    Save(sheet, docs, "icon.png");
}

} // namespace

void RenderDocs(const QDir& assets, const QDir& docs) {
    // mkpath also creates parent folders and succeeds when the folder is already there.
    if (!QDir().mkpath(docs.path()))
        throw std::runtime_error("Unable to write to " + docs.path().toStdString());
    RenderLandscape(assets, docs);
    RenderButtons(assets, docs);
    RenderCursors(assets, docs);
    RenderIcon(assets, docs);
}

} // namespace assetgen
