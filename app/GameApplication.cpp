/*
 * Starts the QApplication under controlled conditions and offers a quick way out of the process.
 * The constructor settles the scale factors and the rounding policy first, because Qt reads both
 * while the application object is made. It then builds the application with a handler that stores
 * Qt's messages, and replays them once start-up has succeeded. A fatal message during that time
 * ends the process inside the handler instead.
 */
#include "GameApplication.h"

#include "GameStyle.h"

#include <QList>
#include <QString>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace varmintix {

namespace {

// Rounds halves up: "1.5" gives floor(2.0), so "2"; "1.4" gives "1"; "0.3" gives 0, which is
// raised to "1". Infinities and NaN parse as numbers, so they are sorted out separately.
QByteArray WholeFactor(const QByteArray& factor) {
    bool number = false;
    const double value = factor.trimmed().toDouble(&number);
    if (!number || !std::isfinite(value))
        return factor;
    return QByteArray::number(std::max(1.0, std::floor(value + 0.5)), 'f', 0);
}

// What Qt says while it starts is held back: when the display cannot be opened its words
// (a missing plugin, a list of platforms) would only bury the game's one line.
struct HeldMessage {
    QtMsgType type;
    QByteArray category, file, function;
    int line;
    QString text;
};

// Qt's message handler is a plain function: it reaches its state through this, which is set only
// while the application is being made.
QList<HeldMessage>* held = nullptr;

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // Qt aborts the process once a handler returns from a fatal message, so this branch must not
    // return.
    if (type == QtFatalMsg) {
        const QByteArray line =
            NoDisplayLine(qgetenv("DISPLAY"), qgetenv("WAYLAND_DISPLAY")) + '\n';
        std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    held->append({type, context.category, context.file, context.function, context.line, text});
}

} // namespace

QByteArray WholeScaleFactors(const QByteArray& setting) {
    QList<QByteArray> screens = setting.split(';');
    for (QByteArray& screen : screens) {
        // Splitting at the last '=' keeps a screen name that contains one whole. "eDP-1=1.5"
        // becomes "eDP-1=" plus "2".
        const qsizetype named = screen.lastIndexOf('=');
        screen = named < 0 ? WholeFactor(screen)
                           : screen.left(named + 1) + WholeFactor(screen.mid(named + 1));
    }
    return screens.join(';');
}

QByteArray NoDisplayLine(const QByteArray& display, const QByteArray& waylandDisplay) {
    const auto told = [](const char* name, const QByteArray& value) {
        return QByteArray(name) + (value.isEmpty() ? QByteArray(" unset") : '=' + value);
    };
    return "varmintix: cannot open the display (" + told("DISPLAY", display) + ", " +
           told("WAYLAND_DISPLAY", waylandDisplay) + ')';
}

void EndProgramNow(int status) {
    // std::_Exit does not flush the C streams, so buffered output would be lost without this.
    std::fflush(nullptr);
#if defined(__SANITIZE_ADDRESS__)
    // The end-of-process check that std::_Exit skips.
    __lsan_do_leak_check();
#endif
    std::_Exit(status);
}

GameApplication::GameApplication(int argc, char** argv) {
    static char unnamed[] = "varmintix";
    // QApplication keeps using argc and argv for as long as it lives, hence the members; the null
    // ends the list.
    argv_ = {argc > 0 && argv[0] ? argv[0] : unnamed, nullptr};

    for (const char* setting : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS"}) {
        if (qEnvironmentVariableIsSet(setting))
            qputenv(setting, WholeScaleFactors(qgetenv(setting)));
    }
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Round);

    QList<HeldMessage> messages;
    held = &messages;
    const QtMessageHandler previous = qInstallMessageHandler(HoldMessage);
    app_ = std::make_unique<QApplication>(argc_, argv_.data());
    // The old handler returns before the list is let go, so no message can reach HoldMessage with
    // a null pointer. It also keeps the replay from appending to the list being walked.
    qInstallMessageHandler(previous);
    held = nullptr;
    for (const HeldMessage& m : messages) {
        const QMessageLogContext context(m.file.constData(), m.line, m.function.constData(),
                                         m.category.constData());
        qt_message_output(m.type, context, m.text);
    }

    QApplication::setStyle(new GameStyle);
    QApplication::setPalette(GamePalette());
}

GameApplication::~GameApplication() = default;

} // namespace varmintix
