#pragma once

#include "CueOutput.h"

#include <QAudioFormat>
#include <QBuffer>
#include <QObject>

#include <memory>

class QAudioSink;

namespace varmintix {

// The sound card, through Qt Multimedia. Plays straight from the resource bytes, full length.
// Without a sound device it plays nothing and says nothing.
class AudioSinkOutput final : public QObject, public CueOutput {
    Q_OBJECT

public:
    explicit AudioSinkOutput(QObject* parent = nullptr);
    ~AudioSinkOutput() override;

    void Play(const assets::PcmView& pcm) override;

private:
    QAudioFormat format_;
    QBuffer buffer_; // declared before the sink, which reads it until it stops
    std::unique_ptr<QAudioSink> sink_;
};

} // namespace varmintix
