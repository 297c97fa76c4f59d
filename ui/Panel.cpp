/*
 * Paints a panel from the outside in: each frame drawn shrinks a shared rectangle, and the fill
 * and caption take what is left. The setters only store a value and request a repaint, so several
 * changes in a row can share one paint.
 */
#include "Panel.h"

#include <QPainter>

namespace varmintix {

namespace {

const QColor Highlight{Qt::white};
const QColor Shadow{0x80, 0x80, 0x80};

void DrawBevel(QPainter& p, QRect& r, TPanel::Bevel bevel, int width) {
    if (bevel == TPanel::Bevel::Raised)
        Frame3D(p, r, Highlight, Shadow, width);
    else if (bevel == TPanel::Bevel::Lowered)
        Frame3D(p, r, Shadow, Highlight, width);
}

} // namespace

void Frame3D(QPainter& p, QRect& r, const QColor& topLeft, const QColor& bottomRight, int width) {
    // Each pass insets r by one pixel per side, so a 10 x 10 box with width 2 leaves 6 x 6. A box
    // too small for the width ends the loop early.
    for (int i = 0; i < width && r.width() > 0 && r.height() > 0; ++i) {
        p.fillRect(r.left(), r.top(), r.width(), 1, topLeft);
        p.fillRect(r.left(), r.top(), 1, r.height(), topLeft);
        // Drawn after the top and left edges, so the bottom-left and top-right corners take the
        // bottomRight colour.
        p.fillRect(r.left(), r.bottom(), r.width(), 1, bottomRight);
        p.fillRect(r.right(), r.top(), 1, r.height(), bottomRight);
        r.adjust(1, 1, -1, -1);
    }
}

TPanel::TPanel(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::NoFrame);
    // Qt then skips erasing the background, so paintEvent has to cover the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPanel::SetCaption(const QString& caption) {
    if (caption == caption_)
        return;
    caption_ = caption;
    update();
}

void TPanel::SetBevels(Bevel outer, Bevel inner, int width) {
    outer_ = outer;
    inner_ = inner;
    bevelWidth_ = width;
    update();
}

void TPanel::SetSingleBorder(bool on) {
    singleBorder_ = on;
    update();
}

void TPanel::SetColour(const QColor& colour) {
    colour_ = colour;
    update();
}

void TPanel::SetTextColour(const QColor& colour) {
    textColour_ = colour;
    update();
}

void TPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QRect r = rect();
    if (singleBorder_)
        Frame3D(p, r, Qt::black, Qt::black, 1);
    // The order matters, since r carries over; a bevel of None leaves it unchanged.
    DrawBevel(p, r, outer_, bevelWidth_);
    DrawBevel(p, r, inner_, bevelWidth_);
    p.fillRect(r, colour_);
    if (!caption_.isEmpty()) {
        p.setPen(textColour_);
        p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, caption_);
    }
}

} // namespace varmintix
