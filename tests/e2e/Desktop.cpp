/*
 * Starts a throwaway Xvfb and drives it from outside, mostly through short runs of xdotool, xprop
 * and import; asking a window to close and reading the cursor open a brief X connection instead.
 * The tools find the server through DISPLAY, so the constructor does not return before the server
 * has reported its number. RunTool turns a tool's failure into a DesktopError, while the window
 * search treats finding nothing as an ordinary answer that can be polled. The free functions and
 * OrdinaryUser serve child processes in general: tying their life to this one, waiting with a
 * limit, dropping root.
 */
#include "Desktop.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <csignal>
#include <grp.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace varmintix::e2e {

void EndWithThisProcess(QProcess& process, std::function<void()> inChild) {
    // Taken before the fork, so that the child can compare it with its getppid(). If the parent
    // died before prctl took effect, no death signal would come, and only the changed parent id
    // shows it.
    const pid_t parent = ::getpid();
    // Runs in the child between fork and exec. It leaves through _exit, because exit would run
    // handlers inherited from the test process.
    process.setChildProcessModifier([parent, inChild = std::move(inChild)] {
        if (inChild)
            inChild();
        // Last: a change of user clears it. A parent already gone is not waited for.
        if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent)
            ::_exit(127);
    });
}

QByteArray RunTool(const QString& program, const QStringList& arguments,
                   const QProcessEnvironment& environment, std::chrono::milliseconds timeout) {
    // The two output channels stay separate, so the bytes returned are standard output alone.
    // Screenshot depends on that, as a warning mixed into the PNG would spoil it.
    QProcess tool;
    tool.setProcessEnvironment(environment);
    tool.start(program, arguments);
    if (!tool.waitForStarted(5000))
        throw DesktopError(QStringLiteral("%1 does not start (%2)")
                               .arg(program, tool.errorString())
                               .toStdString());
    if (!tool.waitForFinished(int(timeout.count()))) {
        // The second wait collects the killed child before the QProcess is destroyed by the throw.
        tool.kill();
        tool.waitForFinished();
        throw DesktopError(QStringLiteral("%1 %2 did not finish")
                               .arg(program, arguments.join(u' '))
                               .toStdString());
    }
    // The exit code means something only after a normal exit, so a crash is tested for first.
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        throw DesktopError(QStringLiteral("%1 %2 failed: %3")
                               .arg(program, arguments.join(u' '),
                                    QString::fromLocal8Bit(tool.readAllStandardError()))
                               .toStdString());
    return tool.readAllStandardOutput();
}

OrdinaryUser::OrdinaryUser() {
    // The effective user decides what may be written. For anyone but root nobody_ stays empty,
    // which the other two methods read as nothing to do.
    if (::geteuid() != 0)
        return;
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody)
        throw DesktopError("running as root and there is no user nobody");
    // getpwnam returns storage that a later call may overwrite, so the two ids are copied out.
    nobody_ = std::pair(nobody->pw_uid, nobody->pw_gid);
}

bool OrdinaryUser::Owns(const QString& path) const {
    // Without nobody_ the path is not touched at all. Otherwise only this one entry changes hands,
    // not what a folder contains.
    return !nobody_ ||
           ::chown(QFile::encodeName(path).constData(), nobody_->first, nobody_->second) == 0;
}

std::function<void()> OrdinaryUser::Become() const {
    if (!nobody_)
        return {};
    // The ids are captured by value, so the function may outlive this object, as it does in
    // GameRun's constructor.
    return [uid = nobody_->first, gid = nobody_->second] {
        // The order matters: groups and group id can be changed only while still root, so setuid
        // comes last.
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
            ::_exit(127);
    };
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout,
               std::chrono::milliseconds every) {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // Tested before the clock, so the condition is tried at least once even with a zero
        // timeout. With 100 ms and steps of 50, a quick condition is tried at about 0, 50 and 100
        // ms, and perhaps once more at 150. A slow condition is not interrupted and can overrun
        // the timeout.
        if (done())
            return true;
        if (clock.elapsed() > timeout.count())
            return false;
        QThread::msleep(static_cast<unsigned long>(every.count()));
    }
}

Desktop::Desktop(QSize screen) : server_(std::make_unique<QProcess>()) {
    // Has to come before start(), which is when the modifier is used.
    EndWithThisProcess(*server_);
    // The server writes the display number it chose to its standard output.
    server_->start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"),
                    QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-screen"),
                    QStringLiteral("0"),
                    QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height())});
    if (!server_->waitForStarted(5000))
        throw DesktopError("Xvfb does not start: " + server_->errorString().toStdString());
    // The number may arrive in pieces and counts only once its newline is there: "9" and then
    // "9\n" give display ":99".
    QByteArray number;
    const bool told = WaitUntil(
        [&] {
            // Reads the pipe without an event loop and itself waits up to 100 ms, which is why the
            // polling step below can be 1 ms.
            server_->waitForReadyRead(100);
            number += server_->readAllStandardOutput();
            return number.contains('\n');
        },
        std::chrono::seconds(15), std::chrono::milliseconds(1));
    if (!told)
        throw DesktopError("Xvfb did not say which display it took");
    display_ = u':' + QString::fromLatin1(number.trimmed());
}

Desktop::~Desktop() {
    server_->terminate();
    if (!server_->waitForFinished(3000)) {
        server_->kill();
        server_->waitForFinished();
    }
}

QProcessEnvironment Desktop::Environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display_);
    return environment;
}

// Works on its own copy of the environment. Sanitizer options are appended to those already set,
// and only if there are some. moreSanitizerOptions is joined on directly, so it needs its own
// leading colon, as in ":detect_leaks=0".
QProcessEnvironment GameEnvironment(QProcessEnvironment environment, const QString& platform,
                                    const QString& runtimeFolder,
                                    const QString& moreSanitizerOptions) {
    // Replaces the "offscreen" that the test process sets for itself and that its children would
    // otherwise inherit.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder);
    // No sound unless the test brings a server of its own.
    environment.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + runtimeFolder +
                                                           QStringLiteral("/no-sound-server"));
    // Under the sanitizers: the X keyboard library hands strndup buffers that are not
    // terminated, which is allowed, but which the strict string check reports.
    if (environment.contains(QStringLiteral("ASAN_OPTIONS")))
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           environment.value(QStringLiteral("ASAN_OPTIONS")) +
                               QStringLiteral(":strict_string_checks=0") + moreSanitizerOptions);
    return environment;
}

QProcessEnvironment Desktop::ProgramEnvironment(const QString& runtimeFolder) const {
    return GameEnvironment(Environment(), QStringLiteral("xcb"), runtimeFolder);
}

QStringList Desktop::FindWindows(const QString& title) {
    // RunTool is not used because xdotool search exits with an error when nothing matches, which
    // here just means an empty list.
    QProcess search;
    search.setProcessEnvironment(Environment());
    // The name is matched as a regular expression; the anchors keep a longer title that contains
    // this one from matching.
    search.start(QStringLiteral("xdotool"),
                 {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                  QStringLiteral("--name"), u'^' + title + u'$'});
    search.waitForFinished(5000);
    return QString::fromLatin1(search.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

QString Desktop::FindWindow(const QString& title, std::chrono::milliseconds timeout) {
    QString found;
    WaitUntil(
        [&] {
            // value(0) is an empty string for an empty list, so polling goes on; with several
            // matches the first one is taken.
            found = FindWindows(title).value(0);
            return !found.isEmpty();
        },
        timeout, std::chrono::milliseconds(100));
    if (found.isEmpty())
        throw DesktopError("no window titled " + title.toStdString());
    return found;
}

QRect Desktop::Geometry(const QString& window) {
    const QString shell = QString::fromLatin1(RunTool(
        QStringLiteral("xdotool"),
        {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window}, Environment()));
    // The tool prints lines such as X=10, Y=20, WIDTH=300 and HEIGHT=200, which become QRect(10,
    // 20, 300, 200). The multiline option lets the anchors match at each line rather than only at
    // the ends of the text.
    const auto value = [&](const char* key) {
        const QRegularExpression line(QStringLiteral("^%1=(\\d+)$").arg(QLatin1String(key)),
                                      QRegularExpression::MultilineOption);
        return line.match(shell).captured(1).toInt();
    };
    return {value("X"), value("Y"), value("WIDTH"), value("HEIGHT")};
}

SizeHints Desktop::NormalHints(const QString& window) {
    const QString hints = QString::fromLatin1(
        RunTool(QStringLiteral("xprop"),
                {QStringLiteral("-id"), window, QStringLiteral("WM_NORMAL_HINTS")}, Environment()));
    // "program specified minimum size: 300 by 200" gives QSize(300, 200). A missing line gives
    // nullopt, so no limit can be told from a limit of zero.
    const auto size = [&](const char* which) -> std::optional<QSize> {
        const QRegularExpression line(QStringLiteral("program specified %1 size: (\\d+) by (\\d+)")
                                          .arg(QLatin1String(which)));
        const QRegularExpressionMatch match = line.match(hints);
        if (!match.hasMatch())
            return std::nullopt;
        return QSize(match.captured(1).toInt(), match.captured(2).toInt());
    };
    return {size("minimum"), size("maximum")};
}

void Desktop::RequestClose(const QString& window) {
    ::Display* x = XOpenDisplay(display_.toLatin1().constData());
    if (!x)
        throw DesktopError("cannot open display " + display_.toStdString());
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window.toULong();
    event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    // Format 32 means the data is read from the array of longs, even where a long has 64 bits.
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the message goes to the client that created the window. Nothing
    // here waits for the window to close; that is up to the caller.
    XSendEvent(x, window.toULong(), False, NoEventMask, &event);
    XFlush(x);
    XCloseDisplay(x);
}

PointerImage Desktop::Pointer() {
    ::Display* x = XOpenDisplay(display_.toLatin1().constData());
    if (!x)
        throw DesktopError("cannot open display " + display_.toStdString());
    XFixesCursorImage* cursor = XFixesGetCursorImage(x);
    if (!cursor) {
        XCloseDisplay(x);
        throw DesktopError("the X server tells no cursor image");
    }
    // XFixes delivers colours already multiplied by their alpha, which this format stores
    // unchanged. The pixels lie row by row: in a cursor 16 wide, (3, 2) is entry 2 * 16 + 3 = 35.
    PointerImage seen{QImage(cursor->width, cursor->height, QImage::Format_ARGB32_Premultiplied),
                      QPoint(cursor->xhot, cursor->yhot)};
    // One pixel to an unsigned long, ARGB in its low 32 bits.
    for (int y = 0; y < cursor->height; ++y)
        for (int x = 0; x < cursor->width; ++x)
            seen.pixels.setPixel(x, y, QRgb(cursor->pixels[y * cursor->width + x]));
    // Pixels and header are one allocation, so a single XFree releases both.
    XFree(cursor);
    XCloseDisplay(x);
    return seen;
}

QImage Desktop::Screenshot() {
    const QByteArray png = RunTool(QStringLiteral("import"),
                                   {QStringLiteral("-display"), display_, QStringLiteral("-window"),
                                    QStringLiteral("root"), QStringLiteral("png:-")},
                                   Environment());
    QImage shot = QImage::fromData(png, "PNG");
    if (shot.isNull())
        throw DesktopError("the screenshot is no picture");
    // A PNG may load as palette, grey or colour depending on its content; one fixed format keeps
    // pictures comparable.
    return shot.convertToFormat(QImage::Format_RGB32);
}

void Desktop::ClickAt(QPoint screen) {
    // One command line does both steps, and --sync holds the click back until the pointer has
    // moved.
    Xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(screen.x()),
             QString::number(screen.y()), QStringLiteral("click"), QStringLiteral("1")});
}

void Desktop::Xdotool(const QStringList& arguments) {
    RunTool(QStringLiteral("xdotool"), arguments, Environment());
}

} // namespace varmintix::e2e
