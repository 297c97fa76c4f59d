#include "SoundServer.h"

#include "Desktop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace varmintix::e2e {

using namespace std::chrono_literals;

SoundServer::SoundServer() {
    if (!folder_.isValid())
        throw DesktopError("no temporary folder for the sound server");
    socket_ = folder_.filePath(QStringLiteral("pulse.sock"));
    for (const char* sub : {"home", "runtime"}) {
        QDir().mkpath(folder_.filePath(QLatin1String(sub)));
        QFile::setPermissions(folder_.filePath(QLatin1String(sub)),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), folder_.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                       folder_.filePath(QStringLiteral("runtime")));
    environment.remove(QStringLiteral("PULSE_SERVER"));
    server_.setProcessEnvironment(environment);
    server_.setProcessChannelMode(QProcess::MergedChannels);
    server_.setStandardOutputFile(folder_.filePath(QStringLiteral("server.log")));
    EndWithThisProcess(server_);
    server_.start(
        QStringLiteral("pulseaudio"),
        {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
         QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--system=false"),
         QStringLiteral("--disallow-exit"), QStringLiteral("--log-target=stderr"),
         QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=varmintix"),
         QStringLiteral("-L"),
         QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + socket_});
    if (!server_.waitForStarted(5000))
        throw DesktopError("the sound server cannot start: pulseaudio " +
                           server_.errorString().toStdString());
    const bool up = WaitUntil(
        [&] {
            if (server_.state() != QProcess::Running)
                return false;
            QProcess info;
            info.setProcessEnvironment(ToolEnvironment());
            info.start(QStringLiteral("pactl"),
                       {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sinks")});
            info.waitForFinished(3000);
            return info.exitCode() == 0 && info.readAllStandardOutput().contains("varmintix");
        },
        15s, 100ms);
    if (!up)
        throw DesktopError("the sound server cannot start:\n" + ServerLog().toStdString());
}

SoundServer::~SoundServer() {
    for (QProcess* process : {&recorder_, &server_}) {
        if (process->state() == QProcess::NotRunning)
            continue;
        process->terminate();
        if (!process->waitForFinished(5000)) {
            process->kill();
            process->waitForFinished();
        }
    }
}

QProcessEnvironment SoundServer::ClientEnvironment() const {
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + socket_);
    return environment;
}

QProcessEnvironment SoundServer::ToolEnvironment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(ClientEnvironment());
    return environment;
}

void SoundServer::StartRecording() {
    const QString file = folder_.filePath(QStringLiteral("monitor.raw"));
    recorder_.setProcessEnvironment(ToolEnvironment());
    recorder_.setStandardOutputFile(file);
    EndWithThisProcess(recorder_);
    recorder_.start(QStringLiteral("parec"),
                    {QStringLiteral("--latency-msec=10"), QStringLiteral("-d"),
                     QStringLiteral("varmintix.monitor"), QStringLiteral("--format=u8"),
                     QStringLiteral("--rate=%1").arg(RecordingRate),
                     QStringLiteral("--channels=1")});
    if (!recorder_.waitForStarted(5000))
        throw DesktopError("parec does not start: " + recorder_.errorString().toStdString());
    if (!WaitUntil([&] { return QFileInfo(file).size() > 0; }, 20s, 20ms))
        throw DesktopError("the recording of the sound server stays empty");
    recording_.start();
}

QByteArray SoundServer::StopRecording() {
    // One byte a sample; the monitor records silence too, so the file grows with the time.
    QFile file(folder_.filePath(QStringLiteral("monitor.raw")));
    const qint64 due = recording_.elapsed() * RecordingRate / 1000;
    WaitUntil([&] { return QFileInfo(file).size() >= due; }, 10s, 20ms);
    recorder_.terminate();
    recorder_.waitForFinished(5000);
    if (!file.open(QIODevice::ReadOnly))
        throw DesktopError("the recording cannot be read");
    return file.readAll();
}

QString SoundServer::ServerLog() {
    QFile log(folder_.filePath(QStringLiteral("server.log")));
    return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll())
                                         : QStringLiteral("(no log)");
}

} // namespace varmintix::e2e
