#pragma once

#include "Assets.h"
#include "CueOutput.h"

#include <QPluginLoader>
#include <QString>

#include <memory>
#include <optional>
#include <string_view>

namespace varmintix {

// The sound plugin's file for the program at `programFile`: beside it.
QString SoundPluginFile(const QString& programFile);

// The sound card, through the sound plugin, loaded on the first cue. A plugin that cannot be
// loaded is reported once on the standard error; the game then goes on without sound, as it
// does on a machine without a sound server.
class SoundCardOutput final : public CueOutput {
public:
    explicit SoundCardOutput(QString pluginFile);
    ~SoundCardOutput() override;

    void Play(const assets::PcmView& pcm) override;

private:
    void Load();

    QString file_;
    QPluginLoader plugin_;
    std::optional<std::unique_ptr<CueOutput>> output_; // empty until the first cue; null: none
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
