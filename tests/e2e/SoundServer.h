#pragma once

// A private sound server with one null sink, PulseAudio itself or PipeWire with its PulseAudio
// service, and a recording of what that sink plays.

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>
#include <vector>

namespace varmintix::e2e {

enum class ServerKind { PulseAudio, PipeWire };
const char* NameOf(ServerKind kind);

class SoundServer {
public:
    static constexpr int RecordingRate = 11025; // the cues' own rate

    // Starts the server; throws DesktopError, saying why, when it cannot.
    explicit SoundServer(ServerKind kind);
    ~SoundServer();
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    ServerKind Kind() const { return kind_; }
    // What a client needs to reach the server, to add to its environment.
    QProcessEnvironment ClientEnvironment() const;

    // The server goes away (its clients see the connection end), and comes back on the same
    // socket. A recording ends with the server.
    void Stop();
    void Start();

    // Records the sink's monitor as signed 16-bit mono samples; returns once the recording
    // has begun to arrive.
    void StartRecording();
    // Everything recorded so far.
    const std::vector<int16_t>& Recorded();
    void StopRecording();

private:
    QProcess& Daemon(const QString& program, const QStringList& arguments);
    void Tool(const QStringList& pactlArguments);
    QString Logs() const;

    ServerKind kind_;
    QTemporaryDir folder_;
    QString socket_;
    QProcessEnvironment environment_; // the daemons' and the tools'
    std::vector<std::unique_ptr<QProcess>> daemons_;
    int started_ = 0; // how many times the server was started, for the log files' names
    QProcess recorder_;
    QFile recordingFile_;
    std::vector<int16_t> recorded_;
    QByteArray partial_; // an odd byte not yet a sample
};

} // namespace varmintix::e2e
