#include "SoundCues.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace varmintix {

QString SoundPluginFile(const QString& programFile) {
    return QFileInfo(programFile).dir().filePath(QStringLiteral(VARMINTIX_SOUND_PLUGIN_NAME));
}

SoundCardOutput::SoundCardOutput(QString pluginFile) : file_(std::move(pluginFile)) {}

// The output's code lives in the plugin, which stays loaded: Qt unloads no plugin on its own.
SoundCardOutput::~SoundCardOutput() = default;

void SoundCardOutput::Play(const assets::PcmView& pcm) {
    if (!output_)
        Load();
    if (*output_)
        (*output_)->Play(pcm);
}

void SoundCardOutput::Load() {
    plugin_.setFileName(file_);
    auto* factory = qobject_cast<CueOutputFactory*>(plugin_.instance());
    if (!factory) {
        output_.emplace();
        std::fprintf(stderr, "Varmintix plays no sound: %s: %s\n", qPrintable(file_),
                     qPrintable(plugin_.errorString()));
        return;
    }
    output_ = factory->CreateOutput();
}

void SoundCues::PlaySoundCue(std::string_view name) {
    const std::string_view kept = name.substr(0, NameBufferSize - 1);
    output_.Play(assets::WavePcm(assets::Sound(kept)));
}

} // namespace varmintix
