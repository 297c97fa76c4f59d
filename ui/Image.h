#pragma once

#include <QPixmap>
#include <QWidget>

namespace varmintix {

// A picture. Its click is the primary button pressed on it and released inside it; the
// second press of a double-click starts no click, so two quick clicks fire once.
class TImage : public QWidget {
    Q_OBJECT

public:
    explicit TImage(QWidget* parent = nullptr);

    const QPixmap& Picture() const { return picture_; }
    void SetPicture(const QPixmap& picture);

    // Sized to its picture whenever the picture changes.
    void SetAutoSize(bool on);

signals:
    void Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QPixmap picture_;
    bool autoSize_ = false;
    bool pressed_ = false;
};

} // namespace varmintix
