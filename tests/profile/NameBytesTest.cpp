// Names are bytes first: a score line written in Windows-1252 by an older copy is shown as that
// text and written back byte for byte, beside names typed here, which are stored as UTF-8.

#include "HighScores.h"
#include "ProfileError.h"
#include "ProfileFolder.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace varmintix {
namespace {

using testing::ProfileFolder;

struct Typed {
    int32_t score;
    QString name;
};

struct NameBytesCase {
    std::string name;
    QByteArray file;
    std::optional<Typed> typed;
    QStringList shown; // after the add, before the save
    QByteArray saved;
    friend void PrintTo(const NameBytesCase& c, std::ostream* os) { *os << c.name; }
};

class NameBytes : public ::testing::TestWithParam<NameBytesCase> {};

TEST_P(NameBytes, AreShownAsTextAndSavedAsTheyWere) {
    const NameBytesCase& c = GetParam();
    const ProfileFolder folder;
    folder.Write(c.file);
    IniFile ini = folder.Store();
    HighScores scores;
    scores.LoadScores(ini);
    if (c.typed) {
        ASSERT_TRUE(scores.Qualifies(c.typed->score));
        ASSERT_TRUE(scores.AddEntry(c.typed->name));
    }
    EXPECT_EQ(scores.Lines(), c.shown);
    scores.SaveScores(ini);
    EXPECT_EQ(folder.Contents(), c.saved);
}

const QString Fixed = HighScores::FixedEntry;

INSTANTIATE_TEST_SUITE_P(
    Cases, NameBytes,
    ::testing::Values(
        NameBytesCase{"Windows1252BesideATypedName",
                      "[High Scores]\n900 J\xfcrgen=\n",
                      Typed{950, QString::fromUtf8("Zoë")},
                      {Fixed, QString::fromUtf8("950 Zoë"), QString::fromUtf8("900 Jürgen")},
                      "[High Scores]\n950 Zo\xc3\xab=\n900 J\xfcrgen=\n"},
        NameBytesCase{
            "TheCodePagesOwnLetters",
            "[High Scores]\n800 \x80uro \x8a\x9a=\n700 x\x81y=\n",
            std::nullopt,
            {Fixed, QString::fromUtf8("800 €uro Šš"), QString::fromUtf8("700 x\xc2\x81y")},
            "[High Scores]\n800 \x80uro \x8a\x9a=\n700 x\x81y=\n"},
        // Read as UTF-8 both would be "J\uFFFDrgen", one name, and one would be lost.
        NameBytesCase{"TwoNamesThatUtf8WouldMakeOne",
                      "[High Scores]\n900 J\xfcrgen=\n900 J\xe4rgen=\n",
                      std::nullopt,
                      {Fixed, QString::fromUtf8("900 Jürgen"), QString::fromUtf8("900 Järgen")},
                      "[High Scores]\n900 J\xfcrgen=\n900 J\xe4rgen=\n"},
        // The same name in either code page, as the player reads it, is one entry.
        NameBytesCase{"TheSameNameTypedIsOneEntry",
                      "[High Scores]\n900 J\xfcrgen=\n",
                      Typed{900, QString::fromUtf8("JÜRGEN")},
                      {Fixed, QString::fromUtf8("900 JÜRGEN"), QString::fromUtf8("900 Jürgen")},
                      "[High Scores]\n900 J\xc3\x9cRGEN=\n"},
        NameBytesCase{"ValidUtf8StaysUtf8",
                      "[High Scores]\n900 J\xc3\xbcrgen=\n",
                      std::nullopt,
                      {Fixed, QString::fromUtf8("900 Jürgen")},
                      "[High Scores]\n900 J\xc3\xbcrgen=\n"}),
    [](const auto& info) { return info.param.name; });

TEST(NameBytesScoreField, IsNamedInTheMessageAsThePlayerReadsIt) {
    const ProfileFolder folder;
    folder.Write("[High Scores]\n\xbd Half=\n");
    HighScores scores;
    scores.LoadScores(folder.Store());
    try {
        scores.Qualifies(10);
        ADD_FAILURE() << "the test ran through";
    } catch (const ProfileError& error) {
        EXPECT_EQ(QString::fromUtf8(error.what()),
                  QString::fromUtf8("'½' is not a valid integer value"));
    }
}

} // namespace
} // namespace varmintix
