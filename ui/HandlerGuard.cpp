#include "HandlerGuard.h"

#include <QMessageBox>
#include <QTimer>

#include <stdexcept>

namespace varmintix {

QString FailureText(const QString& message) {
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}

HandlerGuard::HandlerGuard(QWidget* owner, QString title)
    : QObject(owner), owner_(owner), title_(std::move(title)) {}

bool HandlerGuard::Run(const std::function<void()>& handler) {
    ++depth_;
    bool done = false;
    try {
        handler();
        done = true;
    } catch (const std::exception& failure) {
        Report(QString::fromUtf8(failure.what()));
    } catch (...) {
        Report(QStringLiteral("Unknown failure"));
    }
    --depth_;
    // Shown from the event loop, not from inside the handler: a box opened inside the timer's
    // handler would stop the ticks while it is open, since Qt never re-enters a timer's slot.
    if (depth_ == 0 && !pending_.empty() && !showing_ && !scheduled_) {
        scheduled_ = true;
        QTimer::singleShot(0, this, &HandlerGuard::ShowPending);
    }
    return done;
}

void HandlerGuard::Report(const QString& message) {
    pending_.push_back(FailureText(message));
}

void HandlerGuard::ShowPending() {
    scheduled_ = false;
    // Inside a handler (a click handled during the pacing wait): the outermost handler
    // schedules the box again when it returns.
    if (showing_ || depth_ > 0)
        return;
    showing_ = true;
    // Failures while a box is open wait for it and show one after the other.
    while (!pending_.empty()) {
        const QString text = pending_.front();
        pending_.pop_front();
        QMessageBox box(QMessageBox::Critical, title_, text, QMessageBox::Ok, owner_);
        box.setObjectName(QStringLiteral("FailureBox"));
        emit FailureShown(text);
        box.exec();
    }
    showing_ = false;
    emit BoxesClosed();
}

} // namespace varmintix
