/*
 * Runs a private headless weston for the end-to-end tests and steers it through a probe module
 * loaded into it. The constructor starts the server and connects to the probe's local socket; the
 * other requests then pass through Ask, which sends one line and waits for one line back. Programs
 * under test join the same compositor through ProgramEnvironment, while the tests look at windows,
 * pointer and pixels from the compositor's side. Server, socket and picture file share one
 * temporary runtime folder.
 */
#include "Compositor.h"

#include <QFile>
#include <QLocalSocket>

namespace varmintix::e2e {

using namespace std::chrono_literals;

// Throws DesktopError if the server cannot be brought up. The destructor does not run after a
// throw here, so clean-up then rests on the members' own destructors.
Compositor::Compositor(int scale, Shell shell) : probe_(std::make_unique<QLocalSocket>()) {
    if (!runtime_.isValid())
        throw DesktopError("no runtime folder for the compositor");
    // XDG_RUNTIME_DIR is expected to be open to its owner alone.
    QFile::setPermissions(runtime_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString probe = runtime_.filePath(QStringLiteral("probe"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
    environment.insert(QStringLiteral("VARMINTIX_PROBE_SOCKET"), probe);
    // With both display variables gone, the server's environment does not point to the desktop
    // session the tests run in.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    server_.setProcessEnvironment(environment);
    // Puts weston's error output into the same stream, so that the message for a silent probe can
    // quote it.
    server_.setProcessChannelMode(QProcess::MergedChannels);
    EndWithThisProcess(server_);
    server_.start(QStringLiteral("weston"),
                  {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--use-pixman"),
                   QStringLiteral("--socket=varmintix-test"),
                   QStringLiteral("--width=%1").arg(OutputSize.width()),
                   QStringLiteral("--height=%1").arg(OutputSize.height()),
                   QStringLiteral("--scale=%1").arg(scale), QStringLiteral("--idle-time=0"),
                   shell == Shell::Kiosk ? QStringLiteral("--shell=kiosk-shell.so")
                                         : QStringLiteral("--shell=desktop-shell.so"),
                   QStringLiteral("--modules=" VARMINTIX_WESTON_PROBE)});
    if (!server_.waitForStarted(5000))
        throw DesktopError("weston does not start: " + server_.errorString().toStdString());
    const bool listening = WaitUntil(
        [&] {
            // A server that has ended will not answer any more, so the wait stops early with true.
            // The check after the wait tells this from success by the socket's state.
            if (server_.state() == QProcess::NotRunning)
                return true;
            // The socket appears some time after the process starts, so a refused connection is
            // normal at first and is tried again.
            probe_->connectToServer(probe);
            return probe_->waitForConnected(200);
        },
        30s, 50ms);
    if (!listening || probe_->state() != QLocalSocket::ConnectedState)
        throw DesktopError("weston's probe does not answer; weston said:\n" +
                           QString::fromLocal8Bit(server_.readAll()).toStdString());
}

// Drops the connection first, then asks weston to end and gives it 5 seconds before killing it.
// The last wait collects the killed process.
Compositor::~Compositor() {
    probe_->abort();
    server_.terminate();
    if (!server_.waitForFinished(5000)) {
        server_.kill();
        server_.waitForFinished();
    }
}

// The display name must match the --socket argument in the constructor, and the runtime folder
// must be the server's, because Wayland clients look for the socket by that name in that folder.
QProcessEnvironment Compositor::ProgramEnvironment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("varmintix-test"));
    // The desktop's arrow at the size Qt takes when the desktop names none.
    environment.insert(QStringLiteral("XCURSOR_SIZE"), QStringLiteral("24"));
    // Whole stacks under the sanitizers, by which the leaks of Qt's Wayland platform are told
    // from ours.
    return GameEnvironment(environment, QStringLiteral("wayland"), runtime_.path(),
                           QStringLiteral(":fast_unwind_on_malloc=0"));
}

// Requests and replies carry no numbers to match them by, so each call waits for its reply before
// another request is sent.
QString Compositor::Ask(const QString& line) {
    probe_->write((line + u'\n').toUtf8());
    QByteArray reply;
    const bool answered = WaitUntil(
        [&] {
            probe_->waitForReadyRead(100);
            // A reply can arrive in pieces and is complete only with its newline. A lost
            // connection also ends the wait, and the check below then throws.
            reply += probe_->readAll();
            return reply.endsWith('\n') || probe_->state() != QLocalSocket::ConnectedState;
        },
        20s, 0ms);
    if (!answered || !reply.endsWith('\n'))
        throw DesktopError("weston's probe did not answer " + line.toStdString());
    return QString::fromUtf8(reply.trimmed());
}

std::vector<Toplevel> Compositor::Windows() {
    std::vector<Toplevel> windows;
    for (const QString& entry : Ask(QStringLiteral("windows")).split(u';', Qt::SkipEmptyParts)) {
        // The last bar is the divider, so a title may contain bars itself. The title begins after
        // seven leading characters: with the bar at 11 it is 4 characters long. A missing bar
        // gives -1 and is refused with the other short positions.
        const qsizetype bar = entry.lastIndexOf(u'|');
        const QStringList numbers = entry.mid(bar + 1).split(u' ');
        if (bar < 7 || numbers.size() != 6)
            throw DesktopError("weston's probe says " + entry.toStdString());
        windows.push_back(
            {entry.mid(7, bar - 7),
             QRect(numbers[0].toInt(), numbers[1].toInt(), numbers[2].toInt(), numbers[3].toInt()),
             numbers[4] == u'1', numbers[5] == u'1'});
    }
    return windows;
}

// Asks every 100 ms until the timeout, then throws. Windows with an empty frame are passed over,
// and of several with the same title the last one listed is returned.
Toplevel Compositor::FindWindow(const QString& title, std::chrono::milliseconds timeout) {
    std::optional<Toplevel> found;
    WaitUntil(
        [&] {
            for (const Toplevel& window : Windows())
                if (window.title == title && !window.frame.isEmpty())
                    found = window;
            return found.has_value();
        },
        timeout, 100ms);
    if (!found)
        throw DesktopError("weston shows no window titled " + title.toStdString());
    return *found;
}

std::optional<PointerPicture> Compositor::Pointer() {
    // A reply with any other number of words counts as no pointer picture, not as an error.
    const QStringList words = Ask(QStringLiteral("cursor")).split(u' ');
    if (words.size() != 8)
        return std::nullopt;
    return PointerPicture{{words[1].toInt(), words[2].toInt()},
                          {words[3].toInt(), words[4].toInt()},
                          {words[5].toInt(), words[6].toInt()},
                          words[7].toInt()};
}

// The pixels travel through a file in the runtime folder, and the reply carries just the width and
// height. A null image reports any failure, apart from a probe that does not answer, which throws
// in Ask.
QImage Compositor::Picture(const QString& title) {
    const QString file = runtime_.filePath(QStringLiteral("picture"));
    const QStringList words = Ask(QStringLiteral("picture %1 %2").arg(file, title)).split(u' ');
    QFile pixels(file);
    if (words.size() != 3 || !pixels.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = pixels.readAll();
    const int width = words[1].toInt();
    const int height = words[2].toInt();
    // Four bytes per pixel and no padding between rows: 300 by 200 needs exactly 240000. This
    // check keeps QImage from reading beyond the buffer.
    if (bytes.size() != qsizetype(width) * height * 4)
        return {};
    // This constructor does not copy the bytes. The conversion makes an image with its own memory,
    // which the caller needs because bytes goes away on return; it also drops the alpha.
    return QImage(reinterpret_cast<const uchar*>(bytes.constData()), width, height, width * 4,
                  QImage::Format_RGBA8888)
        .convertToFormat(QImage::Format_RGB32);
}

void Compositor::MoveTo(QPoint place) {
    Ask(QStringLiteral("move %1 %2").arg(place.x()).arg(place.y()));
}

// Each step is answered before the next is sent, so the pointer is in place before the press.
void Compositor::ClickAt(QPoint place) {
    MoveTo(place);
    Ask(QStringLiteral("press"));
    Ask(QStringLiteral("release"));
}

// Sends the keys together in one request: 30 and 31 become "keys 30 31".
void Compositor::PressKeys(std::initializer_list<int> keys) {
    QString line = QStringLiteral("keys");
    for (const int key : keys)
        line += QStringLiteral(" %1").arg(key);
    Ask(line);
}

} // namespace varmintix::e2e
