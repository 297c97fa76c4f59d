#include "BitBtn.h"

#include "PixelArt.h"

#include <QBitmap>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>

#include <algorithm>

namespace varmintix {

QPixmap TransparentFromBottomLeft(const QPixmap& picture) {
    if (picture.isNull())
        return picture;
    const QImage image = picture.toImage();
    QPixmap result = picture;
    result.setMask(
        QBitmap::fromImage(image.createMaskFromColor(image.pixel(0, image.height() - 1))));
    return result;
}

TBitBtn::TBitBtn(QWidget* parent) : QPushButton(parent) {
    setAutoDefault(false);
}

namespace {

// The largest screen scale the glyphs are drawn for in advance; beyond it Qt scales them itself.
constexpr int LargestGlyphScale = 4;

// The glyph at every whole scale, each pixel a square block: left to itself, QIcon would smooth
// the pixel art it enlarges for a dense screen.
void AddPixelArt(QIcon& icon, const QPixmap& glyph, QIcon::Mode mode) {
    const QImage pixels = glyph.toImage();
    for (int scale = 1; scale <= LargestGlyphScale; ++scale) {
        QPixmap scaled = PixelBlocks(pixels, scale);
        scaled.setDevicePixelRatio(scale);
        icon.addPixmap(scaled, mode);
    }
}

} // namespace

void TBitBtn::SetGlyph(const QPixmap& picture, int glyphCount) {
    const int count = std::max(glyphCount, 1);
    const int width = picture.width() / count;
    QIcon icon;
    AddPixelArt(icon, TransparentFromBottomLeft(picture.copy(0, 0, width, picture.height())),
                QIcon::Normal);
    if (count > 1)
        AddPixelArt(icon,
                    TransparentFromBottomLeft(picture.copy(width, 0, width, picture.height())),
                    QIcon::Disabled);
    setIcon(icon);
    setIconSize(QSize(width, picture.height()));
}

void TBitBtn::keyPressEvent(QKeyEvent* event) {
    if (!event->isAutoRepeat() &&
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

} // namespace varmintix
