#include "Image.h"

#include <QMouseEvent>
#include <QPainter>

namespace varmintix {

TImage::TImage(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TImage::SetPicture(const QPixmap& picture) {
    picture_ = picture;
    if (autoSize_)
        resize(picture_.size());
    update();
}

void TImage::SetAutoSize(bool on) {
    autoSize_ = on;
    if (autoSize_ && !picture_.isNull())
        resize(picture_.size());
}

void TImage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (picture_.rect().contains(rect()) && !picture_.hasAlphaChannel()) {
        p.drawPixmap(0, 0, picture_);
        return;
    }
    p.fillRect(rect(), palette().window());
    p.drawPixmap(0, 0, picture_);
}

void TImage::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        pressed_ = true;
    event->accept();
}

void TImage::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt turns the second press of a double-click into this event: it is no click.
    pressed_ = false;
    event->accept();
}

void TImage::hideEvent(QHideEvent* event) {
    // A press on a dog that ducks away before the release is no click.
    pressed_ = false;
    QWidget::hideEvent(event);
}

void TImage::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const bool click = pressed_ && rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click)
        emit Click();
}

} // namespace varmintix
