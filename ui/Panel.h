#pragma once

#include <QColor>
#include <QFrame>
#include <QString>

class QPainter;

namespace varmintix {

// Draws `width` one-pixel rings, topLeft on the top and left, bottomRight on the bottom and
// right, and shrinks `r` past them.
void Frame3D(QPainter& p, QRect& r, const QColor& topLeft, const QColor& bottomRight, int width);

// A panel: a filled box with optional 3-D bevels, an optional single-line border and a
// centred caption. Children are placed from ClientOrigin(), inside the border.
class TPanel : public QFrame {
    Q_OBJECT

public:
    enum class Bevel { None, Lowered, Raised };

    explicit TPanel(QWidget* parent = nullptr);

    QString Caption() const { return caption_; }
    // Setting the text the panel already shows repaints nothing: the idle tick writes the
    // status every 20 ms.
    void SetCaption(const QString& caption);

    void SetBevels(Bevel outer, Bevel inner, int width = 1);
    void SetSingleBorder(bool on);
    void SetColour(const QColor& colour);
    void SetTextColour(const QColor& colour);

    Bevel OuterBevel() const { return outer_; }
    Bevel InnerBevel() const { return inner_; }
    int BevelWidth() const { return bevelWidth_; }
    bool HasSingleBorder() const { return singleBorder_; }
    QColor Colour() const { return colour_; }
    QColor TextColour() const { return textColour_; }

    int BorderWidth() const { return singleBorder_ ? 1 : 0; }
    QPoint ClientOrigin() const { return {BorderWidth(), BorderWidth()}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
    Bevel outer_ = Bevel::Raised;
    Bevel inner_ = Bevel::None;
    int bevelWidth_ = 1;
    bool singleBorder_ = false;
    QColor colour_{Qt::black};
    QColor textColour_{Qt::black};
};

} // namespace varmintix
