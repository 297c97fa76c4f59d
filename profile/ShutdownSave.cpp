/*
 * Saves options and scores in one edit, telling the score list what was stored only once Edit has
 * returned without throwing.
 */
#include "ShutdownSave.h"

namespace varmintix {

void SaveOptionsAndScores(IniFile& profile, const GameOptions& options, const OptionsAsRead& read,
                          HighScores& scores) {
    QList<QByteArray> savedScores;
    profile.Edit([&](IniDocument& document) {
        SaveOptions(options, document, read);
        savedScores = scores.WriteInto(document);
    });
    scores.Saved(savedScores);
}

} // namespace varmintix
