#include "HighScores.h"

#include "IntegerText.h"
#include "ProfileError.h"

#include <string>

namespace varmintix {

namespace {

QString ScoreField(const QString& line) {
    const qsizetype blank = line.indexOf(QLatin1Char(' '));
    return blank < 0 ? line : line.left(blank);
}

} // namespace

HighScores::HighScores() : lines_{QString(FixedEntry)} {}

void HighScores::LoadScores(const IniFile& profile) {
    LoadScores(profile.Read());
}

void HighScores::LoadScores(const IniDocument& profile) {
    QStringList lines = profile.ReadSection(Section);
    if (lines.isEmpty() || lines.first() != FixedEntry)
        lines.prepend(QString(FixedEntry));
    lines_ = std::move(lines);
    Notify({ScoreListChange::Kind::Reset, 0, static_cast<int>(lines_.size())});
}

int32_t HighScores::BestScoreAbove(int32_t score) const {
    std::optional<int32_t> best;
    for (qsizetype i = 1; i < lines_.size(); ++i) {
        const QString field = ScoreField(lines_[i]);
        const std::optional<int32_t> value = ParseIntegerText(field.toStdString());
        if (!value)
            throw ProfileError(
                QStringLiteral("'%1' is not a valid integer value").arg(field).toStdString());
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
    const QString line = QString::fromStdString(FormatIntegerText(*qualifying_)) +
                         QLatin1Char(' ') + StorableName(name);
    qualifying_.reset();
    lines_.insert(1, line);
    Notify({ScoreListChange::Kind::Inserted, 1, 1});
    return true;
}

void HighScores::WriteSection(IniDocument& profile) const {
    profile.EraseSection(Section);
    const qsizetype end = std::min<qsizetype>(lines_.size(), SavedLineLimit);
    for (qsizetype i = 1; i < end; ++i)
        profile.WriteString(Section, lines_[i], QString());
}

void HighScores::CutToSavedLines() {
    if (lines_.size() <= SavedLineLimit)
        return;
    const int removed = static_cast<int>(lines_.size()) - SavedLineLimit;
    lines_.erase(lines_.begin() + SavedLineLimit, lines_.end());
    Notify({ScoreListChange::Kind::Removed, SavedLineLimit, removed});
}

void HighScores::SaveScores(IniFile& profile) {
    profile.Edit([&](IniDocument& document) { WriteSection(document); });
    CutToSavedLines();
}

void HighScores::SaveScores(IniDocument& profile) {
    WriteSection(profile);
    CutToSavedLines();
}

void HighScores::Notify(ScoreListChange change) const {
    if (listener_)
        listener_(change);
}

} // namespace varmintix
