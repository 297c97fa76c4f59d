#include "HighScores.h"

#include "IntegerText.h"
#include "ProfileError.h"
#include "ReadableText.h"

#include <algorithm>
#include <string_view>

namespace varmintix {

namespace {

const QByteArray FixedLine(HighScores::FixedEntry.data(), HighScores::FixedEntry.size());

QByteArrayView ScoreField(QByteArrayView line) {
    const qsizetype blank = line.indexOf(' ');
    return blank < 0 ? line : line.first(blank);
}

std::optional<int32_t> ScoreOf(QByteArrayView line) {
    const QByteArrayView field = ScoreField(line);
    return ParseIntegerText(std::string_view(field.data(), static_cast<size_t>(field.size())));
}

} // namespace

HighScores::HighScores() : lines_{FixedLine} {}

QStringList HighScores::Lines() const {
    QStringList shown;
    shown.reserve(lines_.size());
    for (const QByteArray& line : lines_)
        shown.append(ReadableText(line));
    return shown;
}

void HighScores::LoadScores(const IniFile& profile) {
    LoadScores(profile.Read());
}

void HighScores::LoadScores(const IniDocument& profile) {
    QList<QByteArray> lines = profile.ReadSectionKeys(Section);
    if (lines.isEmpty() || lines.first() != FixedLine)
        lines.prepend(FixedLine);
    lines_ = std::move(lines);
    added_ = 0;
    Notify({ScoreListChange::Kind::Reset, 0, static_cast<int>(lines_.size())});
}

int32_t HighScores::BestScoreAbove(int32_t score) const {
    std::optional<int32_t> best;
    for (qsizetype i = 1; i < lines_.size(); ++i) {
        const std::optional<int32_t> value = ScoreOf(lines_[i]);
        if (!value)
            throw ProfileError(QStringLiteral("'%1' is not a valid integer value")
                                   .arg(ReadableText(ScoreField(lines_[i])))
                                   .toStdString());
        if (*value > score && (!best || *value > *best))
            best = value;
    }
    return best.value_or(0);
}

bool HighScores::Qualifies(int32_t score) {
    if (BestScoreAbove(score) >= score)
        return false;
    qualifying_ = score;
    return true;
}

QString HighScores::StorableName(const QString& name) {
    QString storable = name;
    for (QChar& c : storable)
        if (c == QLatin1Char('=') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    return storable;
}

bool HighScores::AddEntry(const QString& name) {
    if (!qualifying_)
        return false;
    // The score that qualified, not whatever the counter holds now: a game played meanwhile
    // under the open name box cannot score, and would otherwise file a 0 above higher lines.
    // Lines differing only in case are both shown; the file can hold such a key once, so the
    // later write of the save replaces the value of the earlier line and one line reads back.
    const QByteArray line = QByteArray::fromStdString(FormatIntegerText(*qualifying_)) + ' ' +
                            StorableName(name).toUtf8();
    qualifying_.reset();
    lines_.insert(1, line);
    ++added_;
    Notify({ScoreListChange::Kind::Inserted, 1, 1});
    return true;
}

QList<QByteArray> HighScores::MergedWith(const IniDocument& profile) const {
    QList<QByteArray> merged = profile.ReadSectionKeys(Section);
    if (!merged.isEmpty() && merged.first() == FixedLine)
        merged.removeFirst();
    for (qsizetype i = std::min(added_, lines_.size() - 1); i >= 1; --i) {
        const QByteArray& added = lines_[i];
        // The file holds a name once: an older line of it (this copy's own, saved before, or
        // another copy's) gives up its place rather than take one of the 19.
        merged.removeIf([&](const QByteArray& line) { return IniDocument::SameKey(line, added); });
        const int32_t score = ScoreOf(added).value_or(0);
        const auto below = std::find_if(merged.begin(), merged.end(), [&](const QByteArray& line) {
            const std::optional<int32_t> other = ScoreOf(line);
            return other && *other <= score;
        });
        merged.insert(below, added);
    }
    if (merged.size() >= SavedLineLimit)
        merged.resize(SavedLineLimit - 1);
    return merged;
}

QList<QByteArray> HighScores::WriteInto(IniDocument& profile) const {
    const QList<QByteArray> lines = MergedWith(profile);
    profile.EraseSection(Section);
    for (const QByteArray& line : lines)
        profile.WriteString(Section, line, QByteArray());
    return lines;
}

void HighScores::Saved(const QList<QByteArray>& lines) {
    added_ = 0;
    const QList<QByteArray> kept = lines_.first(std::min(lines_.size(), qsizetype{SavedLineLimit}));
    if (kept.sliced(1) != lines) {
        lines_ = QList<QByteArray>{FixedLine} + lines;
        Notify({ScoreListChange::Kind::Reset, 0, static_cast<int>(lines_.size())});
        return;
    }
    if (lines_.size() > kept.size()) {
        // The list as it was, cut at its end: a list box need only drop those lines.
        const int removed = static_cast<int>(lines_.size() - kept.size());
        lines_ = kept;
        Notify({ScoreListChange::Kind::Removed, SavedLineLimit, removed});
    }
}

void HighScores::SaveScores(IniFile& profile) {
    QList<QByteArray> saved;
    profile.Edit([&](IniDocument& document) { saved = WriteInto(document); });
    Saved(saved);
}

void HighScores::SaveScores(IniDocument& profile) {
    Saved(WriteInto(profile));
}

void HighScores::Notify(ScoreListChange change) const {
    if (listener_)
        listener_(change);
}

} // namespace varmintix
