#include "OptionPersistence.h"

namespace varmintix {

void LoadOptions(GameOptions& options, const IniFile& profile) {
    LoadOptions(options, profile.Read());
}

void LoadOptions(GameOptions& options, const IniDocument& profile) {
    for (OptionField& field : options.Fields()) {
        const QString key = QString::fromStdString(field.Id());
        field.SetValue(profile.ReadInteger(OptionsSection, key, field.Value()));
    }
}

void SaveOptions(const GameOptions& options, IniFile& profile) {
    profile.Edit([&](IniDocument& document) { SaveOptions(options, document); });
}

void SaveOptions(const GameOptions& options, IniDocument& profile) {
    for (const OptionField& field : options.Fields())
        profile.WriteInteger(OptionsSection, QString::fromStdString(field.Id()), field.Value());
}

} // namespace varmintix
