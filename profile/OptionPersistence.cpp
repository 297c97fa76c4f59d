/*
 * Moves the option fields to and from the profile's entries. LoadOptions returns a record of what
 * it read, and SaveOptions compares against it to tell this copy's changes from another's. The
 * overloads taking an IniFile wrap the document ones in a single read or edit.
 */
#include "OptionPersistence.h"

#include "IntegerText.h"

namespace varmintix {

namespace {

QByteArray TextOf(const OptionField& field) {
    return QByteArray::fromStdString(FormatIntegerText(field.Value()));
}

} // namespace

OptionsAsRead LoadOptions(GameOptions& options, const IniFile& profile) {
    return LoadOptions(options, profile.Read());
}

OptionsAsRead LoadOptions(GameOptions& options, const IniDocument& profile) {
    OptionsAsRead read;
    for (size_t i = 0; i < read.size(); ++i) {
        OptionField& field = options.Fields()[i];
        const QString key = QString::fromStdString(field.Id());
        field.SetValue(profile.ReadInteger(OptionsSection, key, field.Value()));
        // Taken after SetValue: a stored 9 clamped to 5 is recorded as stored "9", loaded "5".
        read[i] = {profile.ReadValue(OptionsSection, key), TextOf(field)};
    }
    return read;
}

void SaveOptions(const GameOptions& options, IniFile& profile, const OptionsAsRead& read) {
    profile.Edit([&](IniDocument& document) { SaveOptions(options, document, read); });
}

void SaveOptions(const GameOptions& options, IniDocument& profile, const OptionsAsRead& read) {
    for (size_t i = 0; i < read.size(); ++i) {
        const OptionField& field = options.Fields()[i];
        const QString key = QString::fromStdString(field.Id());
        const QByteArray text = TextOf(field);
        // With that record and the field left alone, 5 is written while the file still holds 9; if
        // another copy has put 3 there, the 3 stays.
        const bool changedHere = text != read[i].loaded;
        if (changedHere || profile.ReadValue(OptionsSection, key) == read[i].stored)
            profile.WriteString(OptionsSection, key.toUtf8(), text);
    }
}

} // namespace varmintix
