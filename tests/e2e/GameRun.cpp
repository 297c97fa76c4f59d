#include "GameRun.h"

#include <QDir>
#include <QFile>

namespace varmintix::e2e {

GameRun::GameRun(Desktop& desktop, const QProcessEnvironment& extra, const QByteArray& profile)
    : desktop_(desktop) {
    if (!folder_.isValid())
        throw DesktopError("no temporary folder");
    const QString program = folder_.filePath(QStringLiteral("varmintix"));
    if (!QFile::copy(QStringLiteral(VARMINTIX_BINARY), program))
        throw DesktopError("cannot copy " VARMINTIX_BINARY);
    QFile ini(folder_.filePath(QStringLiteral("varmintix.ini")));
    if (!ini.open(QIODevice::WriteOnly) || ini.write(profile) != profile.size())
        throw DesktopError("cannot write the profile");
    ini.close();
    const QString runtime = folder_.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcessEnvironment environment = desktop.Environment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    // No sound unless the test brings a server of its own.
    environment.insert(QStringLiteral("PULSE_SERVER"),
                       QStringLiteral("unix:") +
                           folder_.filePath(QStringLiteral("no-sound-server")));
    // Under the sanitizers: the X keyboard library hands strndup buffers that are not
    // terminated, which is allowed, but which the strict string check reports.
    if (environment.contains(QStringLiteral("ASAN_OPTIONS")))
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           environment.value(QStringLiteral("ASAN_OPTIONS")) +
                               QStringLiteral(":strict_string_checks=0"));
    for (const QString& key : extra.keys())
        environment.insert(key, extra.value(key));
    process_.setProcessEnvironment(environment);
    process_.setWorkingDirectory(folder_.path());
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start(program, {});
    if (!process_.waitForStarted(5000))
        throw DesktopError("the game does not start: " + process_.errorString().toStdString());

    try {
        window_ = desktop_.FindWindow(QStringLiteral("Varmintix"), std::chrono::seconds(30));
        geometry_ = desktop_.Geometry(window_);
    } catch (const DesktopError&) {
        process_.kill();
        process_.waitForFinished();
        throw DesktopError("the game shows no window; it printed:\n" +
                           QString::fromLocal8Bit(process_.readAll()).toStdString());
    }
}

GameRun::~GameRun() {
    if (process_.state() != QProcess::NotRunning) {
        process_.terminate();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished();
        }
    }
}

QImage GameRun::Look() const {
    return desktop_.Screenshot().copy(geometry_);
}

bool GameRun::WaitForExit(std::chrono::milliseconds timeout) {
    return process_.waitForFinished(int(timeout.count()));
}

QString GameRun::Output() {
    output_ += QString::fromLocal8Bit(process_.readAll());
    return output_;
}

} // namespace varmintix::e2e
