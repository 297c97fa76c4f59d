// The plugin the window loads on its first cue: the sound card's output.

#include "AudioSinkOutput.h"
#include "CueOutput.h"

#include <QObject>

namespace varmintix {

class SoundCardPlugin final : public QObject, public CueOutputFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VarmintixCueOutputFactory_iid)
    Q_INTERFACES(varmintix::CueOutputFactory)

public:
    std::unique_ptr<CueOutput> CreateOutput() override {
        return std::make_unique<AudioSinkOutput>();
    }
};

} // namespace varmintix

#include "SoundCardPlugin.moc"
