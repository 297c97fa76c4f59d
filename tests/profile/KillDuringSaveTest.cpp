// A child saves the profile over and over and is killed at random moments: whatever moment
// the kill lands on, the file must be one of the wholes the saves produce, never a mix of two
// writes, never empty.

#include "HighScores.h"
#include "IniFile.h"
#include "OptionPersistence.h"
#include "ProfileFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace varmintix {
namespace {

using testing::ProfileFolder;

struct ProfileState {
    GameOptions options;
    HighScores scores;
};

ProfileState MakeState(int32_t dogs, int entries, const QString& name) {
    ProfileState state;
    state.options.Field(GameOptions::NumDogsOption).SetValue(dogs);
    state.options.Field(GameOptions::GameSpeedOption).SetValue(dogs % 5 + 1);
    for (int i = 0; i < entries; ++i) {
        state.scores.Qualifies(100 + i);
        state.scores.AddEntry(name + QString::number(i));
    }
    return state;
}

QByteArray ForeignLines(int count) {
    QByteArray text = "; kept by every save\n[Foreign]\n";
    for (int i = 0; i < count; ++i)
        text += "key" + QByteArray::number(i) + " = some value " + QByteArray::number(i) + "\n";
    return text;
}

// One way the program may save: given the file's store (or a document, to work out the
// wholes the file may hold) and the state to save.
struct SaveWay {
    std::string name;
    std::function<void(IniFile&, ProfileState)> save;
    // The files the saves pass through, from `start` saving B then A.
    std::function<std::vector<QByteArray>(const QByteArray&, const ProfileState&,
                                          const ProfileState&)>
        wholes;
};

QByteArray Saved(QByteArray bytes, ProfileState state, bool options, bool scores) {
    IniDocument document(std::move(bytes));
    if (options)
        SaveOptions(state.options, document);
    if (scores)
        state.scores.SaveScores(document);
    return document.Bytes();
}

const std::vector<SaveWay>& SaveWays() {
    static const std::vector<SaveWay> ways{
        {"OptionsAndScoresInOneWrite",
         [](IniFile& ini, ProfileState state) {
             ini.Edit([&](IniDocument& document) {
                 SaveOptions(state.options, document);
                 state.scores.SaveScores(document);
             });
         },
         [](const QByteArray& a, const ProfileState& stateA, const ProfileState& stateB) {
             const QByteArray b = Saved(a, stateB, true, true);
             EXPECT_EQ(Saved(b, stateA, true, true), a) << "saving A again must give A";
             return std::vector<QByteArray>{a, b};
         }},
        {"OptionsThenScores",
         [](IniFile& ini, ProfileState state) {
             SaveOptions(state.options, ini);
             state.scores.SaveScores(ini);
         },
         [](const QByteArray& a, const ProfileState& stateA, const ProfileState& stateB) {
             const QByteArray optionsB = Saved(a, stateB, true, false);
             const QByteArray b = Saved(optionsB, stateB, false, true);
             const QByteArray optionsA = Saved(b, stateA, true, false);
             EXPECT_EQ(Saved(optionsA, stateA, false, true), a) << "saving A again must give A";
             return std::vector<QByteArray>{a, optionsB, b, optionsA};
         }},
    };
    return ways;
}

class KillDuringSave : public ::testing::TestWithParam<size_t> {};

TEST_P(KillDuringSave, LeavesOneWholeFileEveryTime) {
    constexpr int Kills = 300;
    const SaveWay& way = SaveWays()[GetParam()];
    const ProfileFolder folder;
    const ProfileState stateA = MakeState(20, 5, "Alpha");
    const ProfileState stateB = MakeState(80, 19, "Bravo");
    const QByteArray a = Saved(ForeignLines(2000), stateA, true, true);
    const std::vector<QByteArray> wholes = way.wholes(a, stateA, stateB);
    folder.Write(a);

    // Kill moments spread over a few save rounds, whatever this machine's speed.
    IniFile ini = folder.Store();
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i) {
        way.save(ini, stateB);
        way.save(ini, stateA);
    }
    const auto round = (std::chrono::steady_clock::now() - started) / 5;
    std::mt19937 random(20240611u);
    std::uniform_int_distribution<long long> delayMicros(
        0, std::max<long long>(
               50, 3 * std::chrono::duration_cast<std::chrono::microseconds>(round).count()));

    std::map<qsizetype, int> seen; // index into wholes -> times found
    int strayFiles = 0;
    for (int kill = 0; kill < Kills; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            try {
                IniFile childIni = folder.Store();
                for (;;) {
                    way.save(childIni, stateB);
                    way.save(childIni, stateA);
                }
            } catch (...) {
            }
            ::_exit(3);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself";

        const QByteArray now = folder.Contents();
        ASSERT_FALSE(now.isEmpty()) << "empty after kill " << kill;
        const auto found = std::find(wholes.begin(), wholes.end(), now);
        ASSERT_NE(found, wholes.end()) << "kill " << kill << " left a file of " << now.size()
                                       << " bytes that no save produces";
        ++seen[found - wholes.begin()];

        // A kill between naming the new file and renaming it over the old one leaves the
        // named temporary file behind; it is harmless, and cleared here so it cannot pile up.
        const QStringList leftovers =
            QDir(folder.Folder()).entryList({"varmintix.ini.*"}, QDir::Files | QDir::Hidden);
        strayFiles += static_cast<int>(leftovers.size());
        for (const QString& leftover : leftovers)
            QFile::remove(folder.Folder() + "/" + leftover);
    }

    EXPECT_GE(seen.size(), 2u) << "the kills never caught the child between two saves";
    std::string figures;
    for (const auto& [index, times] : seen)
        figures += "whole " + std::to_string(index) + ": " + std::to_string(times) + "  ";
    RecordProperty("wholes_seen", figures);
    RecordProperty("stray_temporary_files", strayFiles);
    std::cout << way.name << ": " << Kills << " kills, " << figures << "stray temporary files "
              << strayFiles << ", save round "
              << std::chrono::duration<double, std::milli>(round).count() << " ms\n";
}

INSTANTIATE_TEST_SUITE_P(Ways, KillDuringSave, ::testing::Range<size_t>(0, 2),
                         [](const auto& info) { return SaveWays()[info.param].name; });

} // namespace
} // namespace varmintix
