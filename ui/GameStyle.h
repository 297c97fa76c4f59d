#pragma once

#include <QColor>
#include <QPalette>
#include <QProxyStyle>

namespace varmintix {

// The face of the window, its buttons and the name box.
inline const QColor Silver{0xC0, 0xC0, 0xC0};

// The colours of every widget of the game, in every state, whatever the desktop's theme: silver
// faces with white and grey bevels, black text, navy selections.
QPalette GamePalette();

// The game's one look: the classic bevelled widgets of Qt's "Windows" style, which also shows
// the keyboard focus of a button from the start, a black frame and a frame of dots, not only
// after the Tab key has been used.
class GameStyle : public QProxyStyle {
    Q_OBJECT

public:
    GameStyle();

    QPalette standardPalette() const override { return GamePalette(); }
};

} // namespace varmintix
