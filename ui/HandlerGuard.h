#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <deque>
#include <exception>
#include <functional>

namespace varmintix {

// The text a failure shows: the message, with a full stop appended when its last character
// sorts after ".".
QString FailureText(const QString& message);

// Runs every event handler of the window and catches the exception of a failure at its
// edge, so none crosses into Qt's event loop. The failure's message box (error icon, OK,
// the application's title) opens once the outermost handler has returned, from the event
// loop: the timer's ticks go on while it is open, and the window takes no input.
class HandlerGuard : public QObject {
    Q_OBJECT

public:
    explicit HandlerGuard(QWidget* owner, QString title);

    // Runs the handler; a failure inside it is reported, never rethrown. False when it failed.
    bool Run(const std::function<void()>& handler);

signals:
    // A failure's box is about to open with this text; for whoever watches the window.
    void FailureShown(const QString& text);
    // The player has closed the last box that was waiting.
    void BoxesClosed();

private:
    void Report(const QString& message);
    void ShowPending();

    QPointer<QWidget> owner_;
    QString title_;
    int depth_ = 0;
    bool showing_ = false;
    bool scheduled_ = false;
    std::deque<QString> pending_;
};

} // namespace varmintix
