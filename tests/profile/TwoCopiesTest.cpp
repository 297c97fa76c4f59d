// Two copies of the game on one profile, each started before the other closed: whichever closes
// first, the file keeps the scores of both, each copy's changed options, and no option a copy
// left alone goes back to what that copy read.

#include "HighScores.h"
#include "OptionPersistence.h"
#include "ProfileFolder.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

namespace varmintix {
namespace {

using testing::ProfileFolder;

// One running copy: what it read at start-up and what the player did in it.
class Copy {
public:
    explicit Copy(const IniFile& profile) {
        const IniDocument stored = profile.Read();
        scores_.LoadScores(stored);
        read_ = LoadOptions(options_, stored);
    }
    void Set(GameOptions::Index option, int32_t value) { options_.Field(option).SetValue(value); }
    void Add(int32_t score, const QString& name) {
        ASSERT_TRUE(scores_.Qualifies(score)) << score;
        ASSERT_TRUE(scores_.AddEntry(name));
    }
    void Close(IniFile& profile) {
        SaveOptions(options_, profile, read_);
        scores_.SaveScores(profile);
    }

private:
    GameOptions options_;
    OptionsAsRead read_;
    HighScores scores_;
};

using Play = std::function<void(Copy&)>;

struct TwoCopiesCase {
    std::string name;
    QByteArray start;
    Play a;
    Play b;
    QByteArray aClosedFirst;
    QByteArray bClosedFirst;
    friend void PrintTo(const TwoCopiesCase& c, std::ostream* os) { *os << c.name; }
};

class TwoCopies : public ::testing::TestWithParam<std::tuple<TwoCopiesCase, bool>> {};

TEST_P(TwoCopies, LoseNothingWhicheverClosesFirst) {
    const auto& [c, aFirst] = GetParam();
    const ProfileFolder folder;
    folder.Write(c.start);
    IniFile profile = folder.Store();
    Copy a(profile);
    Copy b(profile);
    c.a(a);
    c.b(b);
    ASSERT_FALSE(HasFatalFailure());
    if (aFirst) {
        a.Close(profile);
        b.Close(profile);
    } else {
        b.Close(profile);
        a.Close(profile);
    }
    EXPECT_EQ(folder.Contents(), aFirst ? c.aClosedFirst : c.bClosedFirst);
}

const QByteArray Defaults = "[DogOptions]\n1=60\n2=10\n3=50\n4=10\n5=10\n6=3\n";

QByteArray FullList() {
    QByteArray list = "[High Scores]\n";
    for (int i = 0; i < 19; ++i)
        list += QByteArray::number(50 - i) + " P" + QByteArray::number(i) + "=\n";
    return list;
}

// The full list with `added` on top and as many of its lines as still fit.
QByteArray FullListAfter(const QByteArray& added) {
    QByteArray list = "[High Scores]\n" + added;
    for (int i = 0; i < 19 - added.count('\n'); ++i)
        list += QByteArray::number(50 - i) + " P" + QByteArray::number(i) + "=\n";
    return list;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TwoCopies,
    ::testing::Combine(
        ::testing::Values(
            // The case as players met it: the last one closed used to win everything.
            TwoCopiesCase{"EachChangedOptionAndBothScores", Defaults + "[High Scores]\n50 Old=\n",
                          [](Copy& a) {
                              a.Set(GameOptions::GameSpeedOption, 5);
                              a.Add(120, "AliceA");
                          },
                          [](Copy& b) {
                              b.Set(GameOptions::MissedOption, 30);
                              b.Add(120, "BobB");
                          },
                          "[DogOptions]\n1=60\n2=10\n3=50\n4=10\n5=30\n6=5\n"
                          "[High Scores]\n120 BobB=\n120 AliceA=\n50 Old=\n",
                          "[DogOptions]\n1=60\n2=10\n3=50\n4=10\n5=30\n6=5\n"
                          "[High Scores]\n120 AliceA=\n120 BobB=\n50 Old=\n"},
            TwoCopiesCase{"AHigherScoreStaysAboveALowerOne", Defaults + "[High Scores]\n50 Old=\n",
                          [](Copy& a) { a.Add(500, "Ace"); }, [](Copy& b) { b.Add(100, "Bo"); },
                          Defaults + "[High Scores]\n500 Ace=\n100 Bo=\n50 Old=\n",
                          Defaults + "[High Scores]\n500 Ace=\n100 Bo=\n50 Old=\n"},
            TwoCopiesCase{"AFullListKeepsBothNewScores", Defaults + FullList(),
                          [](Copy& a) { a.Add(120, "AliceA"); },
                          [](Copy& b) { b.Add(110, "BobB"); },
                          Defaults + FullListAfter("120 AliceA=\n110 BobB=\n"),
                          Defaults + FullListAfter("120 AliceA=\n110 BobB=\n")},
            // The file holds a name once; the line both added takes one place, not two.
            TwoCopiesCase{"TheSameLineFromBothIsOneLineAndNineteenStay", Defaults + FullList(),
                          [](Copy& a) { a.Add(120, "Quib"); }, [](Copy& b) { b.Add(120, "Quib"); },
                          Defaults + FullListAfter("120 Quib=\n"),
                          Defaults + FullListAfter("120 Quib=\n")},
            TwoCopiesCase{"BothChangeOneOptionTheLaterCloseWins", Defaults,
                          [](Copy& a) { a.Set(GameOptions::GameSpeedOption, 5); },
                          [](Copy& b) { b.Set(GameOptions::GameSpeedOption, 1); },
                          "[DogOptions]\n1=60\n2=10\n3=50\n4=10\n5=10\n6=1\n",
                          "[DogOptions]\n1=60\n2=10\n3=50\n4=10\n5=10\n6=5\n"},
            // Both read a value to clamp and keys to default; neither undoes the other's change.
            TwoCopiesCase{"ClampedAndMissingValuesDoNotUndoTheOthersChange", "[DogOptions]\n6=9\n",
                          [](Copy& a) { a.Set(GameOptions::NumDogsOption, 40); },
                          [](Copy& b) {
                              b.Set(GameOptions::MaxDogScoreOption, 30);
                              b.Set(GameOptions::GameSpeedOption, 2);
                          },
                          "[DogOptions]\n6=2\n1=30\n2=40\n3=50\n4=10\n5=10\n",
                          "[DogOptions]\n6=2\n1=30\n2=40\n3=50\n4=10\n5=10\n"}),
        ::testing::Bool()),
    [](const auto& info) {
        return std::get<0>(info.param).name + (std::get<1>(info.param) ? "_AFirst" : "_BFirst");
    });

// A copy alone saves what it shows, as if no other copy existed: its added lines directly
// below the fixed entry, newest first, then the lines it read, 19 in all.
TEST(OneCopy, SavesTheListAsItShowsIt) {
    const ProfileFolder folder;
    folder.Write(Defaults + FullList());
    IniFile profile = folder.Store();
    HighScores scores;
    scores.LoadScores(profile);
    int added = 0;
    for (int32_t score : {60, 60, 75}) {
        ASSERT_TRUE(scores.Qualifies(score));
        scores.AddEntry("N" + QString::number(++added));
    }
    const QStringList shown = scores.Lines().mid(0, HighScores::SavedLineLimit);
    scores.SaveScores(profile);
    EXPECT_EQ(scores.Lines(), shown);
    EXPECT_EQ(profile.IniReadSection("High Scores"), shown.mid(1));
}

} // namespace
} // namespace varmintix
