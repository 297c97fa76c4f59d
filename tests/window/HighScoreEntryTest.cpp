#include "WindowFixture.h"

#include "ListBox.h"

#include <QLabel>
#include <QLineEdit>

namespace varmintix::testing {
namespace {

class HighScoreEntry : public WindowTest {
protected:
    QStringList Shown() const { return window->ScoreList->Lines(); }
    QString Line(int32_t score, const QString& name) const {
        return QString::number(score) + u' ' + name;
    }
    // Replaces the name with keys, as the player would.
    void TypeName(const QString& name) {
        Press(window->Edit1);
        ASSERT_EQ(QApplication::focusWidget(), window->Edit1);
        Key(Qt::Key_A, Qt::ControlModifier);
        Key(Qt::Key_Backspace);
        for (const QChar c : name) {
            if (c.unicode() < 0x80)
                QTest::keyClick(Handle(), char(c.unicode()));
            else // a key of a keyboard layout beyond ASCII
                QTest::sendKeyEvent(QTest::Click, window->Edit1, Qt::Key_unknown, QString(c), {});
        }
    }
    bool NameBoxOpen() const {
        return window->RecordPnl->isVisible() && window->AddPnl->isVisible() &&
               !window->MainPnl->isEnabled();
    }
};

TEST_F(HighScoreEntry, AQualifyingGameOpensTheScoresPanelWithTheNameBox) {
    MakeActive();
    const int32_t score = WinAGame();
    ASSERT_GT(score, 0);
    EXPECT_TRUE(NameBoxOpen());
    EXPECT_EQ(window->Edit1->text(), "Quib");
    EXPECT_EQ(Shown(), QStringList{"28790 Quib"});
    const QWidget* overLabel = window->childAt(CentreOf(window->Label13));
    EXPECT_TRUE(window->AddPnl->isAncestorOf(overLabel) || overLabel == window->AddPnl)
        << "the name box covers the label";
    EXPECT_EQ(QApplication::focusWidget(), window->StartGame) << "the focus did not stay";
    EXPECT_EQ(sound.cues.back(), cue::Win);
    EXPECT_EQ(Cell(window->AlivePnl), "0");
}

TEST_F(HighScoreEntry, AGameThatDoesNotQualifyOpensNothing) {
    struct Case {
        const char* name;
        QByteArray profile;
        bool shoot;
    };
    const std::array cases{
        Case{"a score of 0, with no entries", "", false},
        Case{"beaten by an entry", "[High Scores]\n99999 Best=\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteProfile(c.profile);
        OpenWindow();
        if (c.shoot) {
            WinAGame();
        } else {
            Press(window->StartGame);
            Press(window->EndGameBtn);
        }
        EXPECT_FALSE(window->Model().State().Running);
        EXPECT_FALSE(IsShown(window->RecordPnl));
        EXPECT_FALSE(IsShown(window->AddPnl));
        EXPECT_TRUE(window->MainPnl->isEnabled());
    }
}

// Add puts the line under the fixed entry and hides the box, so it works once; the name stays
// for the rest of the run, and a new run starts with "Quib" again.
TEST_F(HighScoreEntry, AddOnceHidesTheNameBoxAndTheLineStandsUnderTheFixedEntry) {
    WriteProfile("[High Scores]\n5 Low=\n");
    OpenWindow();
    MakeActive();
    const int32_t score = WinAGame();
    TypeName(QStringLiteral("Ace Pilot"));
    Press(window->AddHighScore);

    const QStringList expected{"28790 Quib", Line(score, "Ace Pilot"), "5 Low"};
    EXPECT_EQ(Shown(), expected);
    EXPECT_EQ(window->ScoreTable().Lines(), expected);
    EXPECT_FALSE(window->AddPnl->isVisible());
    EXPECT_TRUE(window->RecordPnl->isVisible()) << "the list stays open with the new line";
    Press(window->AddHighScore); // where the button was: the label now
    EXPECT_EQ(Shown(), expected);

    Press(window->HighScoreDone);
    const int32_t second = WinAGame();
    EXPECT_TRUE(NameBoxOpen()) << "an equal or better score qualifies again";
    EXPECT_EQ(window->Edit1->text(), "Ace Pilot") << "the name is kept for the run";
    Press(window->AddHighScore);
    EXPECT_EQ(Shown().value(1), Line(second, "Ace Pilot"));

    OpenWindow();
    Press(window->Scores);
    EXPECT_EQ(window->Edit1->text(), "Quib");
}

TEST_F(HighScoreEntry, OkWithoutAddAddsNothingAndTheChanceIsGone) {
    WinAGame();
    ASSERT_TRUE(NameBoxOpen());
    Press(window->HighScoreDone);
    EXPECT_FALSE(window->RecordPnl->isVisible());
    EXPECT_TRUE(window->MainPnl->isEnabled());
    EXPECT_EQ(Shown(), QStringList{"28790 Quib"});

    Press(window->Scores);
    EXPECT_TRUE(window->RecordPnl->isVisible());
    EXPECT_FALSE(window->AddPnl->isVisible()) << "Scores brought the name box back";
    EXPECT_EQ(Shown(), QStringList{"28790 Quib"});
}

TEST_F(HighScoreEntry, NamesAreAddedAsTyped) {
    struct Case {
        const char* name;
        QString typed;
    };
    const std::array cases{
        Case{"empty: the score and one blank", QString()},
        Case{"blanks kept, not trimmed", QStringLiteral("  Two  Blanks ")},
        Case{"beyond Latin-1", QStringLiteral("Zoë Ørsted")},
    };
    MakeActive();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t score = WinAGame();
        TypeName(c.typed);
        Press(window->AddHighScore);
        EXPECT_EQ(Shown().value(1), Line(score, c.typed));
        Press(window->HighScoreDone);
    }
}

// With 19 stored entries an Add makes 21 lines, all shown; the close stores the first 19
// entries and the list follows the cut.
TEST_F(HighScoreEntry, TheListShowsEveryLineAndTheCloseKeepsTwentyOfThem) {
    QByteArray profile = "[High Scores]\n";
    QStringList stored;
    for (int i = 19; i >= 1; --i) {
        stored.append(QStringLiteral("%1 P%2").arg(i * 10).arg(i));
        profile += stored.back().toUtf8() + "=\n";
    }
    WriteProfile(profile);
    OpenWindow();
    const int32_t score = WinAGame();
    ASSERT_GT(score, 190);
    Press(window->AddHighScore);
    const QStringList all = QStringList{"28790 Quib", Line(score, "Quib")} + stored;
    EXPECT_EQ(Shown(), all);

    ASSERT_TRUE(window->close());
    EXPECT_EQ(Shown(), all.mid(0, 20));
    EXPECT_EQ(window->ScoreTable().Lines(), all.mid(0, 20));
    QByteArray expected = "[High Scores]\n";
    for (const QString& line : all.mid(1, 19))
        expected += line.toUtf8() + "=\n";
    EXPECT_TRUE(ProfileBytes().endsWith(expected)) << ProfileBytes().toStdString();
}

// A game started under the open name box cannot score; Add afterwards still files the score
// that opened the box, not the 0 of the later game.
TEST_F(HighScoreEntry, AddFilesTheQualifyingScoreAfterAGamePlayedUnderTheNameBox) {
    enum class Ending { End, TimeLimit };
    for (const Ending ending : {Ending::End, Ending::TimeLimit}) {
        SCOPED_TRACE(ending == Ending::End ? "ended with End" : "ended by the time limit");
        OpenWindow();
        const int32_t score = WinAGame();
        Press(window->StartGame);
        PopUp(1);
        ClickDog(1);
        EXPECT_EQ(Model().Dead, 0);
        Press(window->AddHighScore);
        Press(window->HighScoreDone);
        EXPECT_TRUE(NameBoxOpen()) << "Add or OK acted during the game";
        EXPECT_EQ(Shown(), QStringList{"28790 Quib"});

        if (ending == Ending::End)
            Press(window->EndGameBtn);
        else
            Tick(241'000);
        ASSERT_FALSE(window->Model().State().Running);
        EXPECT_EQ(Model().Score, 0);
        EXPECT_TRUE(NameBoxOpen());

        Press(window->AddHighScore);
        EXPECT_EQ(Shown(), (QStringList{"28790 Quib", Line(score, "Quib")}));
    }
}

// The options OK (pressed with Enter from the name field: the first default button shown)
// enables the playfield under the open name box; a game there scores and qualifies anew.
TEST_F(HighScoreEntry, AGameOnThePlayfieldLeftFreeQualifiesLikeAnyOther) {
    MakeActive();
    const int32_t first = WinAGame();
    Press(window->ShowSetUp);
    Press(window->Edit1);
    Key(Qt::Key_Return);
    ASSERT_FALSE(window->SetUpPnl->isVisible());
    ASSERT_TRUE(window->MainPnl->isEnabled());
    ASSERT_TRUE(window->AddPnl->isVisible());

    // Dogs worth less than in the first game, so the two scores differ.
    window->Options().Field(GameOptions::MaxDogScoreOption).SetValue(40);
    Press(window->StartGame);
    ShootDogs(window->Options().NumDogs(), {1, 10});
    ASSERT_FALSE(window->Model().State().Running);
    const int32_t second = Model().Score;
    ASSERT_GT(second, 0);
    ASSERT_NE(second, first);
    EXPECT_TRUE(NameBoxOpen());
    Press(window->AddHighScore);
    EXPECT_EQ(Shown(), (QStringList{"28790 Quib", Line(second, "Quib")}));
}

// A score line that is no number (the file was edited) stops every game's end with its
// message: the panel does not open, and after the winning hit the cells are not shown and no
// cue plays. The line stays and is written back.
TEST_F(HighScoreEntry, AScoreLineThatIsNoNumberStopsTheEndOfEveryGame) {
    enum class Ending { WinningHit, End, TimeLimit };
    struct Case {
        const char* name;
        Ending ending;
    };
    const std::array cases{
        Case{"the winning hit", Ending::WinningHit},
        Case{"End", Ending::End},
        Case{"the time limit", Ending::TimeLimit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteProfile("[High Scores]\n812 Ace=\nabc Bob=\n");
        OpenWindow();
        sound.cues.clear();
        BoxCloser boxes(window->Guard());
        Press(window->StartGame);
        const int32_t dogs = window->Options().NumDogs();
        switch (c.ending) {
        case Ending::WinningHit:
            ShootDogs(dogs);
            break;
        case Ending::End:
            ShootDogs(2);
            Press(window->EndGameBtn);
            break;
        case Ending::TimeLimit:
            ShootDogs(2);
            // As the timer runs it: inside the failure guard.
            window->Guard().Run([&] { Tick(241'000); });
            break;
        }
        ASSERT_TRUE(boxes.WaitForBoxes(1));
        EXPECT_EQ(boxes.texts, std::vector<QString>{"'abc' is not a valid integer value."});
        EXPECT_FALSE(window->Model().State().Running);
        EXPECT_FALSE(IsShown(window->RecordPnl));
        EXPECT_TRUE(window->MainPnl->isEnabled());
        if (c.ending == Ending::WinningHit) {
            EXPECT_NE(Cell(window->AlivePnl), "0") << "the cells were shown";
            EXPECT_EQ(std::count(sound.cues.begin(), sound.cues.end(), cue::DeadDog), dogs - 1);
            EXPECT_EQ(std::count(sound.cues.begin(), sound.cues.end(), cue::Win), 0);
        }
        Tick();
        EXPECT_EQ(Cell(window->SleepPnl), "Sleeping");
        EXPECT_EQ(VisibleDogs(), 0);
        Press(window->Scores);
        EXPECT_EQ(Shown(), (QStringList{"28790 Quib", "812 Ace", "abc Bob"}));
    }
    ASSERT_TRUE(window->close());
    EXPECT_TRUE(ProfileBytes().contains("\nabc Bob=\n"));
}

} // namespace
} // namespace varmintix::testing
