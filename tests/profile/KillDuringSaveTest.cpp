// Children save the profile over and over, one copy or two at once, and are killed at random
// moments: whatever moment the kills land on, the file must be one of the wholes the saves
// produce, one after another in some order, never a mix of two writes, never empty.

#include "HighScores.h"
#include "IniFile.h"
#include "OptionPersistence.h"
#include "ProfileFolder.h"
#include "ShutdownSave.h"

#include <QDir>
#include <QFile>

#include <algorithm>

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

// A save of a whole state, or of a part of it, as it changes a file's bytes.
using Step = std::function<QByteArray(const QByteArray&)>;

Step SaveStep(const ProfileState& state, bool options, bool scores) {
    return [state, options, scores](const QByteArray& bytes) {
        ProfileState copy = state; // each save merges the same lines anew
        IniDocument document(bytes);
        if (options)
            SaveOptions(copy.options, document);
        if (scores)
            copy.scores.SaveScores(document);
        return document.Bytes();
    };
}

// Every file that `steps`, taken in any order and any number of times, make of `start`.
std::vector<QByteArray> Reachable(const QByteArray& start, const std::vector<Step>& steps) {
    constexpr size_t Limit = 1000;
    std::vector<QByteArray> found{start};
    for (size_t next = 0; next < found.size() && found.size() < Limit; ++next) {
        for (const Step& step : steps) {
            QByteArray made = step(found[next]);
            if (std::find(found.begin(), found.end(), made) == found.end())
                found.push_back(std::move(made));
        }
    }
    EXPECT_LT(found.size(), Limit) << "the saves never settle";
    return found;
}

// One way the program may save, and the saves it is made of.
struct SaveWay {
    std::string name;
    std::function<void(IniFile&, ProfileState)> save;
    std::function<std::vector<Step>(const ProfileState&)> steps;
};

const std::vector<SaveWay>& SaveWays() {
    static const std::vector<SaveWay> ways{
        {"OptionsAndScoresInOneWrite",
         [](IniFile& ini, ProfileState state) {
             SaveOptionsAndScores(ini, state.options, {}, state.scores);
         },
         [](const ProfileState& state) { return std::vector<Step>{SaveStep(state, true, true)}; }},
        {"OptionsThenScores",
         [](IniFile& ini, ProfileState state) {
             SaveOptions(state.options, ini);
             state.scores.SaveScores(ini);
         },
         [](const ProfileState& state) {
             return std::vector<Step>{SaveStep(state, true, false), SaveStep(state, false, true)};
         }},
    };
    return ways;
}

// A child that saves `state` over and over until it is killed.
pid_t StartSaving(const ProfileFolder& folder, const SaveWay& way,
                  const std::vector<ProfileState>& states) {
    const pid_t child = ::fork();
    if (child == 0) {
        try {
            IniFile childIni = folder.Store();
            for (;;)
                for (const ProfileState& state : states)
                    way.save(childIni, state);
        } catch (...) {
        }
        ::_exit(3);
    }
    return child;
}

struct KillCase {
    size_t way;
    bool twoCopies; // one child saving A then B, or two children, one saving A, one B, at once
};

class KillDuringSave : public ::testing::TestWithParam<KillCase> {};

TEST_P(KillDuringSave, LeavesOneWholeFileEveryTime) {
    constexpr int Kills = 200;
    const SaveWay& way = SaveWays()[GetParam().way];
    const bool twoCopies = GetParam().twoCopies;
    const ProfileFolder folder;
    const ProfileState stateA = MakeState(20, 5, "Alpha");
    const ProfileState stateB = MakeState(80, 19, "Bravo");
    const QByteArray a = SaveStep(stateA, true, true)(ForeignLines(2000));
    std::vector<Step> steps = way.steps(stateA);
    for (Step& step : way.steps(stateB))
        steps.push_back(std::move(step));
    const std::vector<QByteArray> wholes = Reachable(a, steps);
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
        std::vector<pid_t> children;
        if (twoCopies) {
            children.push_back(StartSaving(folder, way, {stateA}));
            children.push_back(StartSaving(folder, way, {stateB}));
        } else {
            children.push_back(StartSaving(folder, way, {stateB, stateA}));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        if (kill % 2 == 1)
            std::reverse(children.begin(), children.end());
        for (const pid_t child : children) {
            ASSERT_GE(child, 0);
            ::kill(child, SIGKILL);
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status)) << "a saving child stopped by itself";
        }

        const QByteArray now = folder.Contents();
        ASSERT_FALSE(now.isEmpty()) << "empty after kill " << kill;
        const auto found = std::find(wholes.begin(), wholes.end(), now);
        ASSERT_NE(found, wholes.end()) << "kill " << kill << " left a file of " << now.size()
                                       << " bytes that no save produces";
        ++seen[found - wholes.begin()];

        // A kill between naming the new file and renaming it over the old one leaves the
        // named temporary file behind; it is harmless, and cleared here so it cannot pile up.
        // A lock left by a killed child stays: the next children must break it.
        QStringList leftovers =
            QDir(folder.Folder()).entryList({"varmintix.ini.*"}, QDir::Files | QDir::Hidden);
        leftovers.removeAll(QStringLiteral("varmintix.ini.lock"));
        strayFiles += static_cast<int>(leftovers.size());
        for (const QString& leftover : leftovers)
            QFile::remove(folder.Folder() + "/" + leftover);
    }

    EXPECT_GE(seen.size(), 2u) << "the kills never caught a save between two others";
    std::string figures;
    for (const auto& [index, times] : seen)
        figures += "whole " + std::to_string(index) + ": " + std::to_string(times) + "  ";
    RecordProperty("wholes_possible", static_cast<int>(wholes.size()));
    RecordProperty("wholes_seen", figures);
    RecordProperty("stray_temporary_files", strayFiles);
    std::cout << way.name << (twoCopies ? ", two copies" : ", one copy") << ": " << Kills
              << " kills, " << wholes.size() << " wholes possible, " << figures
              << "stray temporary files " << strayFiles << ", save round "
              << std::chrono::duration<double, std::milli>(round).count() << " ms\n";
}

INSTANTIATE_TEST_SUITE_P(Ways, KillDuringSave,
                         ::testing::Values(KillCase{0, false}, KillCase{1, false},
                                           KillCase{0, true}, KillCase{1, true}),
                         [](const auto& info) {
                             return SaveWays()[info.param.way].name +
                                    (info.param.twoCopies ? "_TwoCopiesAtOnce" : "_OneCopy");
                         });

} // namespace
} // namespace varmintix
