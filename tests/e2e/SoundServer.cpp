/*
 * Runs a private PulseAudio or PipeWire server whose only purpose is a null sink, and records what
 * is played into it. Home, sockets, logs and recordings lie in one temporary folder, and the
 * environment built in the constructor leads the daemons and the pactl calls there. The
 * constructor already starts the server; Stop and Start can then alternate, with clients finding
 * it at the same address. Recording needs a running server: parec writes raw samples to a file,
 * and Recorded picks up what has been added to it so far.
 */
#include "SoundServer.h"

#include "Desktop.h"

#include <QDir>
#include <QFileInfo>

#include <cstring>

namespace varmintix::e2e {

using namespace std::chrono_literals;

const char* NameOf(ServerKind kind) {
    return kind == ServerKind::PulseAudio ? "PulseAudio" : "PipeWire";
}

SoundServer::SoundServer(ServerKind kind) : kind_(kind) {
    if (!folder_.isValid())
        throw DesktopError("no temporary folder for the sound server");
    for (const char* sub : {"home", "runtime"}) {
        QDir().mkpath(folder_.filePath(QLatin1String(sub)));
        // XDG_RUNTIME_DIR is required to be open to its owner alone.
        QFile::setPermissions(folder_.filePath(QLatin1String(sub)),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QString runtime = folder_.filePath(QStringLiteral("runtime"));
    // PulseAudio is told its socket's path in Start. The PipeWire service chooses pulse/native
    // below the runtime folder itself, so here the path follows it.
    socket_ = kind == ServerKind::PulseAudio ? folder_.filePath(QStringLiteral("pulse.sock"))
                                             : runtime + QStringLiteral("/pulse/native");
    // Starts from the system's environment, which keeps PATH for finding the programs; the entries
    // below replace what would lead to the user's own settings and session.
    environment_ = QProcessEnvironment::systemEnvironment();
    environment_.insert(QStringLiteral("HOME"), folder_.filePath(QStringLiteral("home")));
    environment_.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment_.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + socket_);
    environment_.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                        QStringLiteral("unix:path=") + runtime + QStringLiteral("/bus"));
    // Left in place, these could lead the daemons to the machine's desktop or to another PipeWire
    // graph.
    for (const char* unwanted : {"DISPLAY", "WAYLAND_DISPLAY", "PIPEWIRE_REMOTE"})
        environment_.remove(QLatin1String(unwanted));
    try {
        Start();
    } catch (...) {
        // A constructor that throws runs no destructor, so the daemons already started are ended
        // here, in their proper order.
        Stop();
        throw;
    }
}

SoundServer::~SoundServer() {
    // The recorder is a client of the server, so it ends first.
    StopRecording();
    Stop();
}

QProcessEnvironment SoundServer::ClientEnvironment() const {
    // Only the address: the private home and session bus are for the server's side.
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + socket_);
    return environment;
}

QProcess& SoundServer::Daemon(const QString& program, const QStringList& arguments) {
    // Held by pointer, so the returned reference stays valid while the list grows, until Stop
    // clears it.
    auto& process = *daemons_.emplace_back(std::make_unique<QProcess>());
    process.setProcessEnvironment(environment_);
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The number of the start is part of the name, as in pulseaudio-1.log and pulseaudio-2.log, so
    // a restart does not overwrite the log of the run before.
    process.setStandardOutputFile(
        folder_.filePath(QStringLiteral("%1-%2.log").arg(program).arg(started_)));
    EndWithThisProcess(process);
    process.start(program, arguments);
    if (!process.waitForStarted(5000))
        throw DesktopError(QStringLiteral("the sound server cannot start: %1 %2")
                               .arg(program, process.errorString())
                               .toStdString());
    return process;
}

void SoundServer::Tool(const QStringList& pactlArguments) {
    RunTool(QStringLiteral("pactl"), pactlArguments, environment_);
}

void SoundServer::Start() {
    ++started_;
    // Asks the server itself, since a socket file may exist before anyone answers on it. True when
    // `pactl info` succeeds and its output contains the given text.
    const auto up = [&](const QString& sinkState) {
        QProcess info;
        info.setProcessEnvironment(environment_);
        info.start(QStringLiteral("pactl"), {QStringLiteral("info")});
        info.waitForFinished(3000);
        return info.exitCode() == 0 && info.readAllStandardOutput().contains(sinkState.toUtf8());
    };
    if (kind_ == ServerKind::PulseAudio) {
        // No configuration of the machine's: only the null sink and the socket.
        Daemon(QStringLiteral("pulseaudio"),
               {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
                QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--system=false"),
                QStringLiteral("--disallow-exit"), QStringLiteral("--log-target=stderr"),
                QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=varmintix"),
                QStringLiteral("-L"),
                QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + socket_});
    } else {
        // Headless, as a desktop session starts it: a session bus of its own, the graph, the
        // session manager that links streams to sinks, the PulseAudio service. What a server
        // stopped before may have left goes first, so that what is waited for is new.
        const QString bus = folder_.filePath(QStringLiteral("runtime/bus"));
        const QString graph = folder_.filePath(QStringLiteral("runtime/pipewire-0"));
        for (const QString& left : {bus, graph, graph + QStringLiteral(".lock")})
            QFile::remove(left);
        Daemon(QStringLiteral("dbus-daemon"),
               {QStringLiteral("--session"), QStringLiteral("--nofork"),
                QStringLiteral("--address=") +
                    environment_.value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"))});
        if (!WaitUntil([&] { return QFileInfo::exists(bus); }, 60s, 20ms))
            throw DesktopError("the sound server's session bus does not start:\n" +
                               Logs().toStdString());
        // The other two give up at once when the graph's socket is not there yet.
        Daemon(QStringLiteral("pipewire"), {});
        if (!WaitUntil([&] { return QFileInfo::exists(graph); }, 60s, 20ms))
            throw DesktopError("the sound server's graph does not start:\n" + Logs().toStdString());
        for (const char* program : {"wireplumber", "pipewire-pulse"})
            Daemon(QLatin1String(program), {});
        // Any answer will do here: the sink is loaded only after this, so its name cannot be
        // waited for yet.
        if (!WaitUntil([&] { return up(QStringLiteral("Server Name")); }, 60s, 100ms))
            throw DesktopError("the sound server does not answer:\n" + Logs().toStdString());
        // PulseAudio gets its null sink on the command line above; here a server that already
        // answers has to be asked for it.
        Tool({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
              QStringLiteral("sink_name=varmintix")});
        // Refused until the session manager has made its settings: asked again until then.
        const bool chosen = WaitUntil(
            [&] {
                QProcess choose;
                choose.setProcessEnvironment(environment_);
                choose.start(QStringLiteral("pactl"),
                             {QStringLiteral("set-default-sink"), QStringLiteral("varmintix")});
                // The exit code counts only once pactl has finished, so a call that takes longer
                // than 3 s is a failed try.
                return choose.waitForFinished(3000) && choose.exitCode() == 0;
            },
            60s, 100ms);
        if (!chosen)
            throw DesktopError("the sound server takes no default sink:\n" + Logs().toStdString());
    }
    // Waited for with both kinds: a client that names no sink plays into the default one, and that
    // must be the sink that is recorded.
    if (!WaitUntil([&] { return up(QStringLiteral("Default Sink: varmintix")); }, 60s, 100ms))
        throw DesktopError(std::string("the sound server cannot start:\n") + Logs().toStdString());
}

void SoundServer::Stop() {
    // Last started, first ended: with PipeWire the PulseAudio service and the session manager go
    // before the graph and the bus they use. Each gets 5 s to end by itself before it is killed.
    for (auto process = daemons_.rbegin(); process != daemons_.rend(); ++process) {
        (*process)->terminate();
        if (!(*process)->waitForFinished(5000)) {
            (*process)->kill();
            (*process)->waitForFinished();
        }
    }
    // Start appends to this list, so it has to be empty before the server is started again.
    daemons_.clear();
}

void SoundServer::StartRecording() {
    // Before the clearing below, because stopping reads the rest of the old recording into
    // `recorded_`.
    StopRecording();
    recorded_.clear();
    partial_.clear();
    const QString file = folder_.filePath(QStringLiteral("monitor-%1.raw").arg(started_));
    // A second recording within the same start has the same file name; old content would end the
    // wait for the first bytes at once.
    QFile::remove(file);
    recorder_.setProcessEnvironment(environment_);
    recorder_.setStandardOutputFile(file);
    EndWithThisProcess(recorder_);
    // A sink's monitor is the source that repeats what is played into it. Format and channel count
    // match the int16_t samples that Recorded takes from the file.
    recorder_.start(QStringLiteral("parec"),
                    {QStringLiteral("--latency-msec=10"), QStringLiteral("-d"),
                     QStringLiteral("varmintix.monitor"), QStringLiteral("--format=s16le"),
                     QStringLiteral("--rate=%1").arg(RecordingRate),
                     QStringLiteral("--channels=1")});
    if (!recorder_.waitForStarted(5000))
        throw DesktopError("parec does not start: " + recorder_.errorString().toStdString());
    // Returns only when samples are arriving, so that a sound played right after this call is not
    // missed.
    if (!WaitUntil([&] { return QFileInfo(file).size() > 0; }, 60s, 20ms))
        throw DesktopError("the recording of the sound server stays empty");
    recordingFile_.setFileName(file);
    if (!recordingFile_.open(QIODevice::ReadOnly))
        throw DesktopError("the recording cannot be read");
}

const std::vector<int16_t>& SoundServer::Recorded() {
    if (recordingFile_.isOpen()) {
        // The file stays open while parec writes, so each call reads just what was added since the
        // last.
        partial_ += recordingFile_.readAll();
        // A read may end in the middle of a sample: 5 bytes give 2 samples, and the odd byte waits
        // in `partial_` for the next call.
        const qsizetype samples = partial_.size() / 2;
        const size_t at = recorded_.size();
        recorded_.resize(at + size_t(samples));
        // Copies the bytes as they lie, which takes a little-endian machine for parec's s16le.
        std::memcpy(recorded_.data() + at, partial_.constData(), size_t(samples) * 2);
        partial_.remove(0, samples * 2);
    }
    // A reference to the growing vector: a later call may move its samples, so spans and pointers
    // into it do not last.
    return recorded_;
}

void SoundServer::StopRecording() {
    if (recorder_.state() != QProcess::NotRunning) {
        recorder_.terminate();
        if (!recorder_.waitForFinished(5000)) {
            recorder_.kill();
            recorder_.waitForFinished();
        }
    }
    // Read once more after the recorder has ended, for its last bytes, and before the file is
    // closed. Later calls of Recorded return what has been gathered.
    Recorded();
    recordingFile_.close();
}

QString SoundServer::Logs() const {
    QString logs;
    // Takes in the logs of earlier starts too, as each start writes files of its own.
    for (const QFileInfo& log : QDir(folder_.path()).entryInfoList({QStringLiteral("*.log")})) {
        QFile file(log.filePath());
        if (file.open(QIODevice::ReadOnly))
            logs += log.fileName() + QStringLiteral(":\n") + QString::fromLocal8Bit(file.readAll());
    }
    return logs.isEmpty() ? QStringLiteral("(no log)") : logs;
}

} // namespace varmintix::e2e
