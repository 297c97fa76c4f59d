#include "BitBtn.h"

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

void TBitBtn::SetGlyph(const QPixmap& picture, int glyphCount) {
    const int count = std::max(glyphCount, 1);
    const int width = picture.width() / count;
    QIcon icon;
    icon.addPixmap(TransparentFromBottomLeft(picture.copy(0, 0, width, picture.height())),
                   QIcon::Normal);
    if (count > 1)
        icon.addPixmap(TransparentFromBottomLeft(picture.copy(width, 0, width, picture.height())),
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
