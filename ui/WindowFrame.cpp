#include "WindowFrame.h"

#include "BitBtn.h"
#include "GameStyle.h"
#include "Panel.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace varmintix {

namespace {

constexpr int CloseBoxWidth = 16;
constexpr int CloseBoxHeight = 14;

// The close box's cross: 8 x 7 pixels of black on a clear ground, whose colour is that of the
// bottom-left pixel as for every glyph.
QPixmap CrossGlyph() {
    QImage cross(9, 8, QImage::Format_RGB32);
    cross.fill(Silver);
    for (int i = 0; i < 7; ++i) {
        for (int thick = 0; thick < 2; ++thick) {
            cross.setPixel(i + thick, i, qRgb(0, 0, 0));
            cross.setPixel(6 - i + thick, i, qRgb(0, 0, 0));
        }
    }
    return QPixmap::fromImage(cross);
}

} // namespace

TWindowFrame::TWindowFrame(QWidget& client)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), client_(&client) {
    setObjectName(QStringLiteral("WindowFrame"));
    setWindowTitle(client.windowTitle());
    setWindowIcon(client.windowIcon());
    setPalette(GamePalette());
    setFont(client.font());
    setAttribute(Qt::WA_OpaquePaintEvent);

    client.setParent(this, Qt::Widget);
    setFocusProxy(&client);

    auto* closeBox = new TBitBtn(this);
    closeBox->setObjectName(QStringLiteral("CloseBox"));
    closeBox->SetGlyph(CrossGlyph());
    closeBox->setFocusPolicy(Qt::NoFocus);
    closeBox->resize(CloseBoxWidth, CloseBoxHeight);
    connect(closeBox, &QPushButton::clicked, this, &QWidget::close);
    closeBox_ = closeBox;

    resize(client.width() + 2 * BorderWidth, client.height() + 2 * BorderWidth + CaptionHeight);
    Arrange();
    client.show();
}

TWindowFrame::~TWindowFrame() {
    // The client belongs to whoever made it.
    if (client_) {
        client_->hide();
        client_->setParent(nullptr);
    }
}

QRect TWindowFrame::CaptionRect() const {
    return {BorderWidth, BorderWidth, width() - 2 * BorderWidth, CaptionHeight};
}

void TWindowFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& colours = palette();
    QRect r = rect();
    // A raised bevel two pixels wide, as the control strip's panels have.
    Frame3D(p, r, colours.color(QPalette::Light), colours.color(QPalette::Shadow), 1);
    Frame3D(p, r, colours.color(QPalette::Midlight), colours.color(QPalette::Dark), 1);
    p.fillRect(r, colours.color(QPalette::Window));

    const QRect caption = CaptionRect();
    p.fillRect(caption, colours.color(QPalette::Highlight));
    p.setPen(colours.color(QPalette::HighlightedText));
    p.setFont(font());
    p.drawText(caption.adjusted(4, 0, -CloseBoxWidth - 6, 0),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, windowTitle());
}

void TWindowFrame::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && CaptionRect().contains(event->position().toPoint())) {
        if (QWindow* shown = windowHandle())
            shown->startSystemMove();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void TWindowFrame::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double click on a caption maximises elsewhere; this window keeps its size.
    event->accept();
}

void TWindowFrame::resizeEvent(QResizeEvent*) {
    Arrange();
}

QPoint TWindowFrame::ClientPlace(QSize frame, QSize client) {
    const QSize room(frame.width() - 2 * BorderWidth,
                     frame.height() - 2 * BorderWidth - CaptionHeight);
    // Even margins: at an even scale Qt lays the checker of a dotted focus frame from the
    // window's corner, so an odd shift would change the game's dots. A small frame keeps the
    // playfield's corner in sight.
    const auto margin = [](int space, int needed) { return qMax(0, (space - needed) / 2) & ~1; };
    return {BorderWidth + margin(room.width(), client.width()),
            BorderWidth + CaptionHeight + margin(room.height(), client.height())};
}

void TWindowFrame::Arrange() {
    const QRect caption = CaptionRect();
    closeBox_->move(caption.right() - 2 - CloseBoxWidth + 1,
                    caption.top() + (caption.height() - CloseBoxHeight) / 2);
    if (client_)
        client_->move(ClientPlace(size(), client_->size()));
}

void TWindowFrame::closeEvent(QCloseEvent* event) {
    // The window inside decides: it may have to show a failure first.
    event->setAccepted(!client_ || client_->close());
}

} // namespace varmintix
