// The score list: its fixed top entry, load and save through "High Scores", the high-score
// test, adding a line, and a list box following every change.

#include "HighScores.h"
#include "IniFile.h"
#include "ProfileError.h"
#include "ProfileFolder.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace varmintix {
namespace {

using testing::ProfileFolder;

// Shorthand for the entry expected at index 0 of each list below.
const QString Fixed = HighScores::FixedEntry;

// Builds the section as the game stores it: the whole score line is the key and the value stays
// empty, so "812 Ace" becomes "812 Ace=".
QByteArray Section(const QStringList& keys) {
    QByteArray text = "[High Scores]\n";
    for (const QString& key : keys)
        text += key.toUtf8() + "=\n";
    return text;
}

// Replaces the folder's file with just this section and loads it into a new list. A test that
// needs other content in the file must write it again afterwards.
HighScores LoadedFrom(const ProfileFolder& folder, const QStringList& keys) {
    folder.Write(Section(keys));
    HighScores scores;
    scores.LoadScores(folder.Store());
    return scores;
}

// Without a file the folder is left empty, which is the state before a first save. The expected
// lines include the fixed entry.
struct LoadCase {
    std::string name;
    std::optional<QByteArray> file;
    QStringList lines;
    friend void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }
};

class ScoreLoad : public ::testing::TestWithParam<LoadCase> {};

// Comparing the whole list catches a doubled fixed entry and a changed order as well as a missing
// line.
TEST_P(ScoreLoad, PutsTheFixedEntryOnTopOnce) {
    const ProfileFolder folder;
    if (GetParam().file)
        folder.Write(*GetParam().file);
    HighScores scores;
    scores.LoadScores(folder.Store());
    EXPECT_EQ(scores.Lines(), GetParam().lines);
}

// Only a first key spelled exactly like the fixed entry is folded into it: "28790 Quib" followed
// by "500 X" loads as the fixed entry and "500 X". The same text as second key stays as a line of
// its own, and so does "28790 quib", since case counts here. The entries are not sorted: 812, 640,
// 900 keep the order of the file.
INSTANTIATE_TEST_SUITE_P(Cases, ScoreLoad,
                         ::testing::Values(LoadCase{"NoFile", std::nullopt, {Fixed}},
                                           LoadCase{"NoSection", "[DogOptions]\n1=60\n", {Fixed}},
                                           LoadCase{"EmptySection", "[High Scores]\n", {Fixed}},
                                           LoadCase{
                                               "EntriesInFileOrder",
                                               "[High Scores]\n812 Ace=\n640 Rookie=\n900 Late=\n",
                                               {Fixed, "812 Ace", "640 Rookie", "900 Late"}},
                                           LoadCase{"FirstKeyIsTheFixedEntry",
                                                    "[High Scores]\n28790 Quib=\n500 X=\n",
                                                    {Fixed, "500 X"}},
                                           LoadCase{"FixedEntryComparedWithCase",
                                                    "[High Scores]\n28790 quib=\n",
                                                    {Fixed, "28790 quib"}},
                                           LoadCase{"EveryPartOfASectionPresentTwice",
                                                    "[High Scores]\n900 A=\n[DogOptions]\n1=60\n"
                                                    "[high scores]\n800 B=\n",
                                                    {Fixed, "900 A", "800 B"}},
                                           LoadCase{"FixedEntryFurtherDownIsAnEntry",
                                                    "[High Scores]\n100 A=\n28790 Quib=\n",
                                                    {Fixed, "100 A", "28790 Quib"}}),
                         [](const auto& info) { return info.param.name; });

// The file starts with the fixed entry as its first key, so the save has to leave out a line that
// was there before.
TEST(ScoreSave, NeverWritesTheFixedEntry) {
    const ProfileFolder folder;
    HighScores scores = LoadedFrom(folder, {"28790 Quib", "812 Ace"});
    IniFile ini = folder.Store();
    scores.SaveScores(ini);
    EXPECT_EQ(folder.Contents(), "[High Scores]\n812 Ace=\n");
}

// The list is never loaded, so it holds the fixed entry alone. With nothing to store, the save
// removes even the empty header and leaves the other section as it was.
TEST(ScoreSave, OfTheFixedEntryAloneWritesNoSection) {
    const ProfileFolder folder;
    folder.Write("[DogOptions]\n1=60\n[High Scores]\n");
    HighScores scores;
    IniFile ini = folder.Store();
    scores.SaveScores(ini);
    EXPECT_EQ(folder.Contents(), "[DogOptions]\n1=60\n");
}

// A save after an add: the section written anew at the end, the other lines kept where they
// were. A second section written by hand is part of the list, saved into the one section:
// nothing the game does not show is deleted.
struct AddedSaveCase {
    std::string name;
    QByteArray file;
    // Must be at least as high as each score in the file, or the assertion before the add stops
    // the case.
    int32_t score;
    // The complete bytes of the file, so lines that moved or vanished outside the section show up
    // too.
    QByteArray saved;
    friend void PrintTo(const AddedSaveCase& c, std::ostream* os) { *os << c.name; }
};

class ScoreSaveAfterAnAdd : public ::testing::TestWithParam<AddedSaveCase> {};

TEST_P(ScoreSaveAfterAnAdd, WritesTheSectionAnewAtTheEndAndKeepsOtherLines) {
    const ProfileFolder folder;
    folder.Write(GetParam().file);
    HighScores scores;
    IniFile ini = folder.Store();
    scores.LoadScores(ini);
    // Qualifies is more than a check: it keeps the score that AddEntry then puts in front of the
    // name, so the add depends on this call.
    ASSERT_TRUE(scores.Qualifies(GetParam().score));
    scores.AddEntry("New");
    scores.SaveScores(ini);
    EXPECT_EQ(folder.Contents(), GetParam().saved);
}

// Only the header and the entry lines move. In the first case the comment and the blank line stay
// behind at the top, and the section returns after [DogOptions] with 900 above 812 and 640. In the
// second case the entries of both parts are joined in file order, 900 then 800, below the new 950,
// and the note that stood in the second part stays where it was.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScoreSaveAfterAnAdd,
    ::testing::Values(
        AddedSaveCase{"OneSection",
                      "[High Scores]\n; by hand\n812 Ace=\n640 Rookie=\n\n[DogOptions]\n1=60\n",
                      900,
                      "; by hand\n\n[DogOptions]\n1=60\n"
                      "[High Scores]\n900 New=\n812 Ace=\n640 Rookie=\n"},
        AddedSaveCase{"ASectionPresentTwiceIsMergedIntoOne",
                      "[High Scores]\n900 A=\n[DogOptions]\n1=60\n[high scores]\n800 B=\n; note\n",
                      950,
                      "[DogOptions]\n1=60\n; note\n[High Scores]\n950 New=\n900 A=\n800 B=\n"}),
    [](const auto& info) { return info.param.name; });

// The save goes to the file in one write; the file it makes is the one an erase followed by
// one write per line makes.
TEST(ScoreSave, GivesTheFileThatEraseThenOneWritePerLineGives) {
    // Holds a comment and a foreign section, so the two ways of saving are also compared in where
    // they leave other lines.
    const QByteArray start = "[High Scores]\n900 Old=\n; note\n[DogOptions]\n1=60\n";
    const ProfileFolder together;
    const ProfileFolder stepwise;
    together.Write(start);
    stepwise.Write(start);
    // This replaces the file with the section alone, so the start text is written back once the
    // list is in memory.
    HighScores scores = LoadedFrom(together, {"900 Old"});
    // With the fixed entry and "900 Old" this makes 27 lines, more than a save keeps, so the cut
    // takes part in the comparison.
    for (int i = 0; i < 25; ++i) {
        ASSERT_TRUE(scores.Qualifies(1000 + i));
        scores.AddEntry("P" + QString::number(i));
    }
    together.Write(start);
    IniFile step = stepwise.Store();
    step.IniEraseSection("High Scores");
    // Index 0 is the fixed entry, which is not stored. The loop writes "1024 P24" down to "1006
    // P6", and must run before SaveScores, which shortens the list it reads from.
    for (qsizetype i = 1; i < HighScores::SavedLineLimit; ++i)
        step.IniWriteString("High Scores", scores.Lines()[i], "");

    IniFile ini = together.Store();
    scores.SaveScores(ini);
    EXPECT_EQ(together.Contents(), stepwise.Contents());
}

TEST(ScoreSave, CutsTheListToTwentyLinesAndStoresNineteen) {
    const ProfileFolder folder;
    QStringList stored;
    // Nineteen entries from "1000 P0" down to "982 P18", which fill the list up to the limit
    // together with the fixed entry.
    for (int i = 0; i < 19; ++i)
        stored << QString::number(1000 - i) + " P" + QString::number(i);
    HighScores scores = LoadedFrom(folder, stored);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(scores.Qualifies(2000 + i));
        scores.AddEntry("New" + QString::number(i));
    }
    // One fixed entry, 19 stored and 3 new ones make 23; adding cuts nothing.
    ASSERT_EQ(scores.Lines().size(), 23) << "the list is shown whole until the save";

    IniFile ini = folder.Store();
    scores.SaveScores(ini);
    EXPECT_EQ(scores.Lines().size(), HighScores::SavedLineLimit);
    // Of the 20 lines left, the fixed entry and the three new scores take four, so 16 stored ones
    // remain, P0 to P15, and 1000 - 15 is 985.
    EXPECT_EQ(scores.Lines().back(), "985 P15");
    const QStringList kept = ini.IniReadSection("High Scores");
    // The file must hold what the list shows below the fixed entry, in the same order.
    EXPECT_EQ(kept, scores.Lines().mid(1));
    EXPECT_EQ(kept.size(), 19);
}

TEST(ScoreSave, ThatFailsKeepsTheWholeListAndAnyQualifyingScore) {
    const ProfileFolder folder;
    HighScores scores;
    // Twenty-two adds and the fixed entry make 23 lines, so a cut made before the write had
    // succeeded would be noticed.
    for (int i = 0; i < 22; ++i) {
        ASSERT_TRUE(scores.Qualifies(100 + i));
        scores.AddEntry("P");
    }
    // Leaves a score waiting for its name, to show that a failed save does not discard it.
    ASSERT_TRUE(scores.Qualifies(500));
    const QStringList before = scores.Lines();
    // The path lies in a folder that does not exist, so the file cannot be created there.
    IniFile nowhere([&] { return folder.Folder() + "/missing/varmintix.ini"; });
    EXPECT_THROW(scores.SaveScores(nowhere), ProfileError);
    EXPECT_EQ(scores.Lines(), before);
    EXPECT_EQ(scores.QualifyingScore(), 500);
}

struct BestCase {
    std::string name;
    QStringList entries;
    int32_t score;
    // The highest added score strictly above the tested one, or 0 when there is none.
    int32_t best;
    bool qualifies;
    friend void PrintTo(const BestCase& c, std::ostream* os) { *os << c.name; }
};

class ScoreTest : public ::testing::TestWithParam<BestCase> {};

// BestScoreAbove is asked first and Qualifies second, and both must agree: a score qualifies when
// it is above zero and nothing added beats it. A score that does not qualify must leave none
// waiting.
TEST_P(ScoreTest, ComparesWithTheAddedEntriesOnly) {
    const ProfileFolder folder;
    HighScores scores = LoadedFrom(folder, GetParam().entries);
    EXPECT_EQ(scores.BestScoreAbove(GetParam().score), GetParam().best);
    EXPECT_EQ(scores.Qualifies(GetParam().score), GetParam().qualifies);
    EXPECT_EQ(scores.QualifyingScore(),
              GetParam().qualifies ? std::optional<int32_t>(GetParam().score) : std::nullopt);
}

// With 812 as the best entry, 812 itself gives 0 and qualifies, while 700 gives 812 and does not.
// A score of 500 on an empty list qualifies although the fixed entry is higher. For the integer
// rule, "$20" is 32 and "0x10" is 16, so 17 is beaten by 32 only.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScoreTest,
    ::testing::Values(
        BestCase{"ZeroNeverQualifiesEvenWithNoEntries", {}, 0, 0, false},
        BestCase{"AnyScoreAboveZeroQualifiesWithNoEntries", {}, 1, 0, true},
        BestCase{"TheFixedEntryNeverBlocks", {}, 500, 0, true},
        BestCase{"BelowTheBest", {"812 Ace", "640 Rookie"}, 700, 812, false},
        BestCase{"EqualToTheBestQualifies", {"812 Ace", "640 Rookie"}, 812, 0, true},
        BestCase{"AboveTheBest", {"812 Ace", "640 Rookie"}, 813, 0, true},
        BestCase{"BelowEveryEntry", {"812 Ace", "640 Rookie"}, 5, 812, false},
        BestCase{"ScansEveryEntryNotJustTheFirst", {"640 A", "900 B", "700 C"}, 650, 900, false},
        BestCase{"ScoreFieldsByTheIntegerTextRule", {"$20 Hex", "0x10 Also"}, 17, 32, false},
        BestCase{"ALineWithoutABlankIsAllScoreField", {"300"}, 299, 300, false},
        BestCase{"AnEmptyNameStillHasItsScore", {"300 "}, 301, 0, true}),
    [](const auto& info) { return info.param.name; });

struct CorruptCase {
    std::string name;
    QString line;
    // The exact text of the exception, quoting the part of the line before the first blank.
    std::string message;
    friend void PrintTo(const CorruptCase& c, std::ostream* os) { *os << c.name; }
};

class ScoreCorrupt : public ::testing::TestWithParam<CorruptCase> {};

// The unreadable line stands between two good ones, and 900 is above both of those, so nothing
// else can keep the score from qualifying.
TEST_P(ScoreCorrupt, StopsTheTestWithTheFieldInTheMessageAndKeepsTheLine) {
    const ProfileFolder folder;
    HighScores scores = LoadedFrom(folder, {"812 Ace", GetParam().line, "640 Rookie"});
    try {
        scores.Qualifies(900);
        ADD_FAILURE() << "the test ran through";
    } catch (const ProfileError& error) {
        EXPECT_EQ(error.what(), GetParam().message);
    }
    // The exception must come before the score is kept, or a later AddEntry would store a score
    // that was never fully compared.
    EXPECT_FALSE(scores.QualifyingScore());
    EXPECT_THROW(scores.BestScoreAbove(0), ProfileError);

    // Saving copies lines without reading their scores, so the line that stops the test still gets
    // back into the file in its place.
    IniFile ini = folder.Store();
    scores.SaveScores(ini);
    EXPECT_EQ(ini.IniReadSection("High Scores"),
              (QStringList{"812 Ace", GetParam().line, "640 Rookie"}));
}

// A field is taken as a whole or refused, so "12abc" does not count as 12. Without a blank the
// whole line is the field, as with "Nobody". 2147483648 is one more than a 32-bit signed integer
// can hold.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScoreCorrupt,
    ::testing::Values(
        CorruptCase{"Letters", "abc Bob", "'abc' is not a valid integer value"},
        CorruptCase{"TrailingLetters", "12abc Bob", "'12abc' is not a valid integer value"},
        CorruptCase{"NoBlankAtAll", "Nobody", "'Nobody' is not a valid integer value"},
        CorruptCase{"Fraction", "1.5 X", "'1.5' is not a valid integer value"},
        CorruptCase{"TooLarge", "2147483648 Big", "'2147483648' is not a valid integer value"}),
    [](const auto& info) { return info.param.name; });

// An equal score qualifies and goes above the older one: "812 Bo" stands over "812 Ace".
TEST(ScoreAdd, PutsTheQualifyingScoreDirectlyBelowTheFixedEntry) {
    const ProfileFolder folder;
    HighScores scores = LoadedFrom(folder, {"812 Ace", "640 Rookie"});
    ASSERT_TRUE(scores.Qualifies(812));
    EXPECT_TRUE(scores.AddEntry("Bo"));
    EXPECT_EQ(scores.Lines(), (QStringList{Fixed, "812 Bo", "812 Ace", "640 Rookie"}));
}

// A failed test leaves the waiting score alone, so the name typed later still goes with 950.
TEST(ScoreAdd, StoresTheScoreThatQualifiedNotALaterOne) {
    const ProfileFolder folder;
    HighScores scores = LoadedFrom(folder, {"900 Ace", "500 Low"});
    ASSERT_TRUE(scores.Qualifies(950));
    // a game played under the open name box cannot score and does not qualify
    EXPECT_FALSE(scores.Qualifies(0));
    EXPECT_TRUE(scores.AddEntry("Kim"));
    EXPECT_EQ(scores.Lines(), (QStringList{Fixed, "950 Kim", "900 Ace", "500 Low"}));
}

// There is room for one waiting score, and a new qualifying one overwrites it: 300 is lost and
// only 450 gets the name.
TEST(ScoreAdd, ALaterQualifyingScoreReplacesTheEarlierOne) {
    HighScores scores;
    ASSERT_TRUE(scores.Qualifies(300));
    ASSERT_TRUE(scores.Qualifies(450));
    EXPECT_TRUE(scores.AddEntry("Lee"));
    EXPECT_EQ(scores.Lines(), (QStringList{Fixed, "450 Lee"}));
}

// A successful add uses up the waiting score, so a second add without another qualifying game
// returns false and changes nothing.
TEST(ScoreAdd, AddsOnlyOncePerQualifyingGame) {
    HighScores scores;
    EXPECT_FALSE(scores.AddEntry("Early")) << "nothing qualified yet";
    ASSERT_TRUE(scores.Qualifies(300));
    EXPECT_TRUE(scores.AddEntry("Once"));
    EXPECT_FALSE(scores.AddEntry("Twice"));
    EXPECT_EQ(scores.Lines(), (QStringList{Fixed, "300 Once"}));
    EXPECT_FALSE(scores.QualifyingScore());
}

// The line shown and the line read back are kept apart because the file drops blanks at the end of
// a key.
struct NameCase {
    std::string name;
    QString typed;
    QString line;     // what the list shows
    QString readBack; // what the next start reads from the file
    friend void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }
};

class ScoreName : public ::testing::TestWithParam<NameCase> {};

// A second list loads the saved file, so what the next start shows is checked and not just what
// memory holds.
TEST_P(ScoreName, IsShownAsTheFileWillHoldIt) {
    const ProfileFolder folder;
    HighScores scores;
    ASSERT_TRUE(scores.Qualifies(600));
    ASSERT_TRUE(scores.AddEntry(GetParam().typed));
    EXPECT_EQ(scores.Lines().at(1), GetParam().line);

    IniFile ini = folder.Store();
    scores.SaveScores(ini);
    HighScores next;
    next.LoadScores(ini);
    EXPECT_EQ(next.Lines(), (QStringList{Fixed, GetParam().readBack}));
}

// An equals sign has to go because it would end the key: "600 A=B" would read back as "600 A".
// Each line break character becomes its own blank, so "\r\n" gives two. " Al " is shown as "600
// Al " and loses only its last blank in the file. A bracketed name opens no section, as the score
// stands before it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScoreName,
    ::testing::Values(NameCase{"Plain", "Quib", "600 Quib", "600 Quib"},
                      NameCase{"BlanksInside", "Big  Al", "600 Big  Al", "600 Big  Al"},
                      NameCase{"EqualsSignBecomesABlank", "A=B", "600 A B", "600 A B"},
                      NameCase{"LineBreaksBecomeBlanks", "x\ny\r\nz", "600 x y  z", "600 x y  z"},
                      NameCase{"EmptyNameIsTheScoreAndOneBlank", "", "600 ", "600"},
                      NameCase{"BlanksAtTheEndDoNotSurviveTheFile", " Al ", "600  Al ", "600  Al"},
                      NameCase{"LooksLikeASection", "[High Scores]", "600 [High Scores]",
                               "600 [High Scores]"},
                      NameCase{"BeyondAscii", QStringLiteral(u"J\u00fcrgen \u00c5"),
                               QStringLiteral(u"600 J\u00fcrgen \u00c5"),
                               QStringLiteral(u"600 J\u00fcrgen \u00c5")}),
    [](const auto& info) { return info.param.name; });

// The list tells the two spellings apart but the file does not: "600 BOB" is written first, and
// "600 bob" then finds that line, which keeps its spelling.
TEST(ScoreAdd, LinesDifferingOnlyInCaseReadBackOnce) {
    const ProfileFolder folder;
    HighScores scores;
    ASSERT_TRUE(scores.Qualifies(600));
    scores.AddEntry("bob");
    ASSERT_TRUE(scores.Qualifies(600));
    scores.AddEntry("BOB");
    EXPECT_EQ(scores.Lines(), (QStringList{Fixed, "600 BOB", "600 bob"}));

    IniFile ini = folder.Store();
    scores.SaveScores(ini);
    EXPECT_EQ(folder.Contents(), "[High Scores]\n600 BOB=\n");
}

// A byte order mark is skipped only at the start of a file. Here it stands on the second line, so
// it is an ordinary key and must survive.
TEST(ScoreSave, WritesBackAKeyMadeOfAByteOrderMark) {
    const ProfileFolder folder;
    folder.Write("[High Scores]\n\xEF\xBB\xBF=\n500 X=\n");
    IniFile ini = folder.Store();
    HighScores scores;
    scores.LoadScores(ini);
    EXPECT_EQ(scores.Lines(), (QStringList{Fixed, QStringLiteral(u"\uFEFF"), "500 X"}));
    scores.SaveScores(ini);
    EXPECT_EQ(folder.Contents(), "[High Scores]\n\xEF\xBB\xBF=\n500 X=\n");
}

// A list box that applies every notification, as the window's list does.
class FollowingList {
public:
    // The copy is taken before the callback is set, so both start equal. The callback holds this
    // object's address, so the object must not be moved or copied and must outlive the last
    // notification.
    explicit FollowingList(HighScores& scores) : scores_(scores), shown_(scores.Lines()) {
        scores.OnChanged([this](const ScoreListChange& change) { Apply(change); });
    }
    const QStringList& Shown() const { return shown_; }
    int Changes() const { return changes_; }

private:
    void Apply(const ScoreListChange& change) {
        ++changes_;
        switch (change.kind) {
        case ScoreListChange::Kind::Reset:
            shown_ = scores_.Lines();
            break;
        case ScoreListChange::Kind::Inserted:
            // The new lines are read from the score list by position, so the notification has to
            // arrive after the list has changed. Going upwards keeps each insert at its final
            // index.
            for (int i = 0; i < change.count; ++i)
                shown_.insert(change.first + i, scores_.Lines().at(change.first + i));
            break;
        case ScoreListChange::Kind::Removed:
            // Only positions are needed here; the removed lines may already be gone from the score
            // list.
            shown_.remove(change.first, change.count);
            break;
        }
    }

    HighScores& scores_;
    QStringList shown_;
    int changes_ = 0;
};

TEST(ScoreListChanges, LetAListBoxFollowLineByLine) {
    const ProfileFolder folder;
    QStringList stored;
    for (int i = 0; i < 19; ++i)
        stored << QString::number(500 - i) + " P";
    // The file is written by hand because the follower has to be in place before the load, whose
    // notification is counted.
    folder.Write(Section(stored));
    IniFile ini = folder.Store();

    HighScores scores;
    FollowingList list(scores);
    scores.LoadScores(ini);
    EXPECT_EQ(list.Shown(), scores.Lines());
    // Comparing after every add finds a wrong notification at once, before a later one could hide
    // it.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(scores.Qualifies(900 + i));
        scores.AddEntry("N");
        EXPECT_EQ(list.Shown(), scores.Lines());
    }
    // The list stands at 23 lines, so this save removes the last three and reports them in one
    // notification.
    scores.SaveScores(ini);
    EXPECT_EQ(list.Shown(), scores.Lines());
    EXPECT_EQ(list.Changes(), 5) << "load, three adds, one cut";

    // A score of 1 is beaten by 902 and adds nothing, and the list already has 20 lines, so the
    // second save has nothing to cut.
    scores.Qualifies(1);
    scores.SaveScores(ini);
    EXPECT_EQ(list.Changes(), 5) << "a test or a save that changes no line tells nothing";
}

} // namespace
} // namespace varmintix
