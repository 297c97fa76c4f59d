#pragma once

#include <QPointer>
#include <QWidget>

class QPushButton;

namespace varmintix {

// The game's own frame around its window, for desktops where the program must draw one itself.
// On Wayland Qt's frame offers to maximise, minimise and resize even a window of fixed size, and
// a compositor may end a program whose window does not fill the maximised size it was given, or
// keep a minimised one out of reach. This frame has a raised bevel, a caption bar with the
// window's title that moves the window when dragged, and a close box: nothing else.
// It has no fixed size: Qt 6.4 would hold it to that size even against a maximised configure,
// which the compositor must then punish. Whatever size the compositor gives it, maximised or
// full screen, the client keeps its own, centred under the caption.
class TWindowFrame : public QWidget {
    Q_OBJECT

public:
    static constexpr int BorderWidth = 2;
    static constexpr int CaptionHeight = 20;

    // Takes `client` in as its child, under the caption; it hands it back when destroyed.
    explicit TWindowFrame(QWidget& client);
    ~TWindowFrame() override;
    TWindowFrame(const TWindowFrame&) = delete;
    TWindowFrame& operator=(const TWindowFrame&) = delete;

    QWidget* Client() const { return client_; }
    QPushButton* CloseBox() const { return closeBox_; }
    QRect CaptionRect() const;
    // Where a client of that size lies in a frame of that size: under the caption, centred in
    // the room below it when there is more, at its top-left corner when there is less.
    static QPoint ClientPlace(QSize frame, QSize client);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Arrange(); // the close box at the caption's end, the client in the ground below

    QPointer<QWidget> client_;
    QPushButton* closeBox_ = nullptr;
};

} // namespace varmintix
