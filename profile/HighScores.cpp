#include "HighScores.h"

#include "IntegerText.h"
#include "ProfileError.h"
#include "ReadableText.h"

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
    Notify({ScoreListChange::Kind::Inserted, 1, 1});
    return true;
}

void HighScores::WriteSection(IniDocument& profile) const {
    profile.EraseSection(Section);
    const qsizetype end = std::min<qsizetype>(lines_.size(), SavedLineLimit);
    for (qsizetype i = 1; i < end; ++i)
        profile.WriteString(Section, lines_[i], QByteArray());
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
