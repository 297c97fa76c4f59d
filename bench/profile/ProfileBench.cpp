// What a save costs on a profile the player has filled with lines of their own, against the
// floor of rewriting the same file once, and how reads and writes grow with the file.
// Run from the folder the profile would live in to measure that disk (the files go into the
// temporary folder unless VARMINTIX_BENCH_DIR names another).

#include "HighScores.h"
#include "IniFile.h"
#include "OptionPersistence.h"
#include "ShutdownSave.h"

#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace varmintix {
namespace {

QString BenchFolder() {
    const char* chosen = std::getenv("VARMINTIX_BENCH_DIR");
    return chosen ? QString::fromLocal8Bit(chosen) : QDir::tempPath();
}

QByteArray ForeignProfile(int lines) {
    QByteArray text = "; the player's own notes\n[Player Notes]\n";
    text.reserve(lines * 24);
    for (int i = 0; i < lines; ++i)
        text += "note" + QByteArray::number(i) + " = something " + QByteArray::number(i) + "\n";
    return text;
}

struct ShutdownState {
    GameOptions options;
    HighScores scores;
};

ShutdownState MakeState(int32_t dogs, const QString& name) {
    ShutdownState state;
    state.options.Field(GameOptions::NumDogsOption).SetValue(dogs);
    for (int i = 0; i < 19; ++i) {
        state.scores.Qualifies(100 + i);
        state.scores.AddEntry(name + QString::number(i));
    }
    return state;
}

class ProfileOnDisk {
public:
    explicit ProfileOnDisk(const QByteArray& bytes)
        : dir_(BenchFolder() + "/varmintix-bench-XXXXXX"), path_(dir_.path() + "/varmintix.ini") {
        QSaveFile file(path_);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            std::abort();
    }
    IniFile Store() const {
        return IniFile([path = path_] { return path; });
    }
    const QString& Path() const { return path_; }

private:
    QTemporaryDir dir_;
    QString path_;
};

constexpr int ForeignLines = 100000;

// The floor: one whole-file write of the same size through QSaveFile.
void BM_RewriteTheFileOnce(benchmark::State& state) {
    const QByteArray bytes = ForeignProfile(ForeignLines);
    const ProfileOnDisk profile(bytes);
    for (auto _ : state) {
        QSaveFile file(profile.Path());
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_RewriteTheFileOnce)->Unit(benchmark::kMillisecond)->UseRealTime();

enum class SaveWay { OneWrite, OptionsThenScores, OperationByOperation };

// Six options and 19 score lines into a profile with 100 000 foreign lines. The saved state
// alternates, so that every save changes the file.
void BM_ShutdownSave(benchmark::State& state) {
    const auto way = static_cast<SaveWay>(state.range(0));
    const ProfileOnDisk profile(ForeignProfile(ForeignLines));
    const ShutdownState states[2] = {MakeState(20, "Alpha"), MakeState(80, "Bravo")};
    IniFile ini = profile.Store();
    int turn = 0;
    for (auto _ : state) {
        ShutdownState s = states[turn++ % 2];
        switch (way) {
        case SaveWay::OneWrite:
            ini.Edit([&](IniDocument& document) {
                SaveOptions(s.options, document);
                s.scores.SaveScores(document);
            });
            break;
        case SaveWay::OptionsThenScores:
            SaveOptions(s.options, ini);
            s.scores.SaveScores(ini);
            break;
        case SaveWay::OperationByOperation:
            for (const OptionField& field : s.options.Fields())
                ini.IniWriteInteger(OptionsSection, QString::fromStdString(field.Id()),
                                    field.Value());
            ini.IniEraseSection(HighScores::Section);
            for (qsizetype i = 1; i < s.scores.Lines().size(); ++i)
                ini.IniWriteString(HighScores::Section, s.scores.Lines()[i], QString());
            break;
        }
    }
}
BENCHMARK(BM_ShutdownSave)
    ->ArgName("way")
    ->Arg(static_cast<int>(SaveWay::OneWrite))
    ->Arg(static_cast<int>(SaveWay::OptionsThenScores))
    ->Arg(static_cast<int>(SaveWay::OperationByOperation))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The merging shutdown save with a full list, as the window makes it (options, then scores,
// in one write under the lock, merged into the file as it is then): the file holds 19 entries and
// this copy adds one above them. Two copies, each started from the same file, take turns, so that
// every save changes the file: each puts its own line back on top and its options back.
// Against one QSaveFile rewrite of a file of that size.
QByteArray FullProfile() {
    IniDocument document;
    ShutdownState full = MakeState(10, "Player");
    SaveOptions(full.options, document);
    full.scores.SaveScores(document);
    return document.Bytes();
}

struct RunningCopy {
    GameOptions options;
    OptionsAsRead read;
    HighScores scores;
};

RunningCopy StartCopy(const IniFile& ini, int32_t dogs, const QString& name) {
    RunningCopy copy;
    const IniDocument stored = ini.Read();
    copy.scores.LoadScores(stored);
    copy.read = LoadOptions(copy.options, stored);
    copy.options.Field(GameOptions::NumDogsOption).SetValue(dogs);
    copy.scores.Qualifies(1000);
    copy.scores.AddEntry(name);
    return copy;
}

void BM_ShutdownSaveOrdinaryProfile(benchmark::State& state) {
    const ProfileOnDisk profile(FullProfile());
    IniFile ini = profile.Store();
    const RunningCopy copies[2] = {StartCopy(ini, 20, "Alpha"), StartCopy(ini, 80, "Bravo")};
    int turn = 0;
    for (auto _ : state) {
        RunningCopy copy = copies[turn++ % 2];
        SaveOptionsAndScores(ini, copy.options, copy.read, copy.scores);
    }
    if (ini.IniReadSection(HighScores::Section).size() != HighScores::SavedLineLimit - 1)
        state.SkipWithError("the list is not full");
}
BENCHMARK(BM_ShutdownSaveOrdinaryProfile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RewriteOrdinaryProfileOnce(benchmark::State& state) {
    const QByteArray bytes = FullProfile();
    const ProfileOnDisk profile(bytes);
    for (auto _ : state) {
        QSaveFile file(profile.Path());
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_RewriteOrdinaryProfileOnce)->Unit(benchmark::kMillisecond)->UseRealTime();

// Start-up reads of the same profile.
void BM_StartupLoad(benchmark::State& state) {
    const ProfileOnDisk profile(ForeignProfile(ForeignLines));
    const IniFile ini = profile.Store();
    for (auto _ : state) {
        GameOptions options;
        HighScores scores;
        scores.LoadScores(ini);
        LoadOptions(options, ini);
        benchmark::DoNotOptimize(scores.Lines().size());
    }
}
BENCHMARK(BM_StartupLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

QByteArray KeysInOneSection(int64_t count) {
    QByteArray text = "[S]\n";
    for (int64_t i = 0; i < count; ++i)
        text += "key" + QByteArray::number(i) + "=" + QByteArray::number(i) + "\n";
    return text;
}

// Growth with the file, in memory: each should be linear.
void BM_ListSection(benchmark::State& state) {
    const IniDocument document(KeysInOneSection(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(document.ReadSection("S").size());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ListSection)->RangeMultiplier(10)->Range(1000, 1000000)->Complexity(benchmark::oN);

void BM_AppendToSection(benchmark::State& state) {
    const IniDocument start(KeysInOneSection(state.range(0)));
    for (auto _ : state) {
        IniDocument document = start;
        document.WriteInteger("s", "new key", 1);
        benchmark::DoNotOptimize(document.Bytes().size());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_AppendToSection)->RangeMultiplier(10)->Range(1000, 1000000)->Complexity(benchmark::oN);

void BM_ReadPastOneLongLine(benchmark::State& state) {
    const IniDocument document("[S]\nk=" + QByteArray(state.range(0), 'x') + "\n[T]\nn=5\n");
    for (auto _ : state)
        benchmark::DoNotOptimize(document.ReadInteger("T", "n", 0));
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadPastOneLongLine)
    ->RangeMultiplier(8)
    ->Range(1 << 15, 1 << 24)
    ->Complexity(benchmark::oN);

} // namespace
} // namespace varmintix

BENCHMARK_MAIN();
