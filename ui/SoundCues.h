#pragma once

#include "Assets.h"

#include <QAudioFormat>
#include <QBuffer>
#include <QObject>

#include <memory>
#include <string_view>

class QAudioSink;

namespace varmintix {

// Where the samples of a cue go. Play starts the samples at once and returns; a cue still
// playing is cut off. The samples are a view that outlives the output.
class CueOutput {
public:
    virtual ~CueOutput() = default;
    virtual void Play(const assets::PcmView& pcm) = 0;
};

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

// Plays embedded sounds by cue name, one at a time.
class SoundCues {
public:
    static constexpr size_t NameBufferSize = 80; // a cue name keeps at most 79 characters

    explicit SoundCues(CueOutput& output) : output_(output) {}

    // Finds the sound (without regard to case) and starts it; throws assets::AssetError for a
    // name that names no sound.
    void PlaySoundCue(std::string_view name);

private:
    CueOutput& output_;
};

} // namespace varmintix
