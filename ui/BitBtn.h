#pragma once

#include <QPixmap>
#include <QPushButton>

namespace varmintix {

// A picture button: a push button whose picture has its bottom-left colour transparent.
// A picture holding two glyphs side by side uses the second one while the button is disabled.
// Enter or Return pressed while the button has the focus presses it.
class TBitBtn : public QPushButton {
    Q_OBJECT

public:
    explicit TBitBtn(QWidget* parent = nullptr);

    void SetGlyph(const QPixmap& picture, int glyphCount = 1);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// The picture with every pixel of its bottom-left colour made transparent.
QPixmap TransparentFromBottomLeft(const QPixmap& picture);

} // namespace varmintix
