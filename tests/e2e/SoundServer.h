#pragma once

// A private PulseAudio server with one null sink, and a recording of what that sink plays.

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace varmintix::e2e {

class SoundServer {
public:
    static constexpr int RecordingRate = 11025;

    // Starts the server; throws DesktopError, saying why, when it cannot.
    SoundServer();
    ~SoundServer();
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    // What a client needs to reach the server, to add to its environment.
    QProcessEnvironment ClientEnvironment() const;

    // Records the sink's monitor (8-bit unsigned mono) until StopRecording; returns once the
    // recording has begun to arrive. StopRecording first lets a recorder that a busy machine
    // has held back catch up with the time gone by, so the last sound is not cut off.
    void StartRecording();
    QByteArray StopRecording();

private:
    QProcessEnvironment ToolEnvironment() const; // this process's, reaching the server
    QString ServerLog();

    QTemporaryDir folder_;
    QString socket_;
    QProcess server_;
    QProcess recorder_;
    QElapsedTimer recording_; // since the first bytes arrived
};

} // namespace varmintix::e2e
