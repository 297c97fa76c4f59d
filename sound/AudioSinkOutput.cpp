#include "AudioSinkOutput.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QMediaDevices>

#include <algorithm>

namespace varmintix {

namespace {

QAudioFormat FormatOf(const assets::PcmView& pcm) {
    QAudioFormat format;
    format.setSampleRate(pcm.sampleRate);
    format.setChannelCount(pcm.channels);
    switch (pcm.bitsPerSample) {
    case 8:
        format.setSampleFormat(QAudioFormat::UInt8);
        break;
    case 16:
        format.setSampleFormat(QAudioFormat::Int16);
        break;
    case 32:
        format.setSampleFormat(QAudioFormat::Int32);
        break;
    default:
        break; // stays unknown: nothing is played
    }
    return format;
}

// A tenth of a second of sound. Set again before every start: the sound server hands back a
// smaller buffer on each restart otherwise, until cues fall silent.
qsizetype BufferBytes(const QAudioFormat& format) {
    return std::max<qsizetype>(format.bytesForDuration(100'000), 256);
}

} // namespace

AudioSinkOutput::AudioSinkOutput(QObject* parent) : QObject(parent) {}

AudioSinkOutput::~AudioSinkOutput() {
    if (sink_)
        sink_->stop();
}

void AudioSinkOutput::Play(const assets::PcmView& pcm) {
    const QAudioFormat format = FormatOf(pcm);
    if (!format.isValid())
        return;
    if (!sink_ || format != format_) {
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull())
            return; // no sound server: the game goes on silently
        if (sink_)
            sink_->stop();
        sink_ = std::make_unique<QAudioSink>(device, format);
        format_ = format;
    }
    // Stopping cuts the cue still playing. Never stop a sink merely gone idle: that cuts the
    // tail of the sound still in the server's buffer.
    sink_->stop();
    buffer_.close();
    buffer_.setData(QByteArray::fromRawData(pcm.samples.data(), pcm.samples.size()));
    buffer_.open(QIODevice::ReadOnly);
    sink_->setBufferSize(BufferBytes(format));
    sink_->start(&buffer_);
}

} // namespace varmintix
