#pragma once

// The all-time high-score list and the profile's section "High Scores".

#include "IniDocument.h"
#include "IniFile.h"

#include <QLatin1String>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

namespace varmintix {

// What changed in the list, so a list box can follow it line by line.
struct ScoreListChange {
    enum class Kind {
        Reset,    // the whole list was replaced: show Lines() anew
        Inserted, // `count` lines now stand at `first`
        Removed   // the `count` lines that stood at `first` are gone
    };
    Kind kind = Kind::Reset;
    int first = 0;
    int count = 0;
};

// The score list: line 0 is always the fixed entry "28790 Quib", which is shown but never
// compared, saved or moved; below it the entries players added, newest first. A line is the
// score in decimal, one blank and the name; its score field is its text before the first blank.
// In the profile each added line is a key with an empty value, in list order.
//
// Lines are kept as the bytes the file holds: one written in another code page (Windows-1252)
// is shown as ReadableText reads it and goes back to the file byte for byte; a name typed here
// is stored as UTF-8.
class HighScores {
public:
    static constexpr QLatin1String FixedEntry{"28790 Quib"};
    static constexpr QLatin1String Section{"High Scores"};
    static constexpr int SavedLineLimit = 20; // the fixed entry and 19 added lines

    HighScores();

    // The lines as the list shows them.
    QStringList Lines() const;

    // Called after every change of Lines(), whoever made it.
    void OnChanged(std::function<void(const ScoreListChange&)> listener) {
        listener_ = std::move(listener);
    }

    // Start-up: the keys of "High Scores" in file order, with the fixed entry put on top unless
    // the first key is exactly it. Never fails.
    void LoadScores(const IniFile& profile);
    void LoadScores(const IniDocument& profile);

    // The largest score field of an added line that is greater than `score`, or 0 when there is
    // none. Throws ProfileError "'<field>' is not a valid integer value" for a score field that
    // is no integer (the file was edited); that line stays in the list.
    int32_t BestScoreAbove(int32_t score) const;

    // The high-score test at the end of a game: whether `score` may be added, that is, it is
    // above 0 and no added line beats it. A qualifying score is kept for AddEntry; one that
    // does not qualify leaves an earlier qualifying score in place. Throws like BestScoreAbove.
    bool Qualifies(int32_t score);
    std::optional<int32_t> QualifyingScore() const { return qualifying_; }

    // Adds the line "<qualifying score> <name>" at position 1, directly below the fixed entry,
    // and uses up the qualifying score. Returns false, adding nothing, when no score qualified
    // since the last add. See StorableName for what happens to the name.
    bool AddEntry(const QString& name);

    // The name as it can be stored: a key cannot hold "=" or a line break, so each becomes a
    // blank, and the list shows what the file will read back.
    static QString StorableName(const QString& name);

    // Shutdown: the section is written anew, in one write, with the first 19 lines of the list
    // the profile holds now merged with the lines added here since the start (or the last
    // save): each of those, oldest first, goes directly above the first line whose score is
    // not above its own (a line whose score field is no integer is passed over), or at the end,
    // and a line of the same name (the file holds a name once) gives up its place to it.
    // Another copy of the game may have saved since this one started, and nothing it saved is
    // lost; with no other copy, the list holds what the file held, so every added line goes
    // directly below the fixed entry and the section is lines 1 to 19 in list order. The list
    // then becomes what was saved. Throws ProfileError "Unable to write to ..." and leaves the
    // file and the list as they were.
    void SaveScores(IniFile& profile);
    // The same on a document.
    void SaveScores(IniDocument& profile);
    // The save in two halves, to join other changes in one IniFile::Edit: WriteInto writes the
    // section into the document and returns the lines saved; Saved, once the write has gone
    // through, makes the list what was saved.
    QList<QByteArray> WriteInto(IniDocument& profile) const;
    void Saved(const QList<QByteArray>& lines);

private:
    QList<QByteArray> MergedWith(const IniDocument& profile) const;
    void Notify(ScoreListChange change) const;

    QList<QByteArray> lines_;
    qsizetype added_ = 0; // lines 1 to added_ were added here since the start or the last save
    std::optional<int32_t> qualifying_;
    std::function<void(const ScoreListChange&)> listener_;
};

} // namespace varmintix
