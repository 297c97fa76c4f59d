#include "WindowFixture.h"

#include "ListBox.h"
#include "SpinEdit.h"

#include <QDir>
#include <QLineEdit>
#include <QSignalSpy>

namespace varmintix::testing {
namespace {

const QByteArray DefaultOptions = "[DogOptions]\n1=60\n2=10\n3=50\n4=10\n5=10\n6=3\n";

class StartupShutdown : public WindowTest {
protected:
    // What the options panel shows, opened with its button and closed again.
    QStringList FieldTexts() {
        Press(window->ShowSetUp);
        QStringList texts;
        for (const TSpinEdit* spin : window->OptionSpins())
            texts.append(spin->Editor()->text());
        Press(window->SetUpDone);
        return texts;
    }
    // What the scores panel's list shows, opened with its button and closed again.
    QStringList ListLines() {
        Press(window->Scores);
        const QStringList lines = window->ScoreList->Lines();
        Press(window->HighScoreDone);
        return lines;
    }
    // Start, a hit, a miss, End, the options panel opened and closed: what a short run does.
    void PlayAShortGame() {
        Press(window->StartGame);
        ShootDogs(3);
        ClickBareLandscape();
        Press(window->EndGameBtn);
        Tick();
        Press(window->ShowSetUp);
        Press(window->SetUpDone);
    }
};

TEST_F(StartupShutdown, AFirstRunKeepsTheDefaultsAndWritesOnlyTheOptions) {
    ASSERT_TRUE(ProfileBytes().isEmpty());
    EXPECT_EQ(FieldTexts(), (QStringList{"60", "10", "50", "10", "10", "3"}));
    EXPECT_EQ(ListLines(), QStringList{"28790 Quib"});
    PlayAShortGame();
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(ProfileBytes(), DefaultOptions);
}

// The start-up reads both sections: stored options are clamped into range or, when no
// number, left at their defaults; the list is the fixed entry over the file's lines in order.
TEST_F(StartupShutdown, StartUpShowsTheStoredScoresAndOptions) {
    WriteProfile("[High Scores]\n640 Rookie=\n812 Ace=\n"
                 "[DogOptions]\n1=5\n2=abc\n3=999\n4=0x14\n5=\n6=9\n");
    OpenWindow();
    EXPECT_EQ(FieldTexts(), (QStringList{"20", "10", "50", "20", "10", "5"}));
    const QStringList shown = ListLines();
    EXPECT_EQ(shown, (QStringList{"28790 Quib", "640 Rookie", "812 Ace"}));
    EXPECT_EQ(shown, window->ScoreTable().Lines());
}

// Each save adds its section at the end of a file that lacks it, so a new file shows the
// order of the saves: the options first, then the scores.
TEST_F(StartupShutdown, ClosingSavesTheOptionsThenTheScores) {
    window->Options().Field(GameOptions::GameSpeedOption).SetValue(5);
    const int32_t score = WinAGame();
    Press(window->AddHighScore);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(ProfileBytes(), "[DogOptions]\n1=60\n2=10\n3=50\n4=10\n5=10\n6=5\n"
                              "[High Scores]\n" +
                                  QByteArray::number(score) + " Quib=\n");
}

TEST_F(StartupShutdown, AGameStillRunningAtCloseIsAbandonedWithoutTheHighScoreTest) {
    QSignalSpy ended(window.get(), &TVorlanDogWindow::GameOver);
    Press(window->StartGame);
    ShootDogs(3);
    ASSERT_GT(Model().Score, 0);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(ended.count(), 0);
    EXPECT_TRUE(window->Model().State().Running) << "the game was ended";
    EXPECT_TRUE(!window->RecordPnl || !window->RecordPnl->isVisibleTo(window.get()))
        << "the scores panel opened";
    EXPECT_FALSE(window->ScoreTable().QualifyingScore().has_value());
    EXPECT_FALSE(window->Timer1->isActive()) << "a later tick could still end it";
    EXPECT_EQ(ProfileBytes(), DefaultOptions);
}

// Closing hands the focus away with the window, which is no leaving of the field: the number
// typed is saved as it stands and clamped when the next run loads it.
TEST_F(StartupShutdown, ANumberStillBeingTypedAtCloseIsSavedAsTypedAndClampedNextRun) {
    MakeActive();
    Press(window->ShowSetUp);
    Press(window->GameSpeedSpin->Editor());
    Key(Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Handle(), '9');
    ASSERT_EQ(QApplication::focusWidget(), window->GameSpeedSpin->Editor());
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(ProfileBytes().contains("\n6=9\n"));

    OpenWindow();
    EXPECT_EQ(FieldTexts().value(GameOptions::GameSpeedOption), "5");
}

// The profile cannot be written: its message is shown once, nothing more is tried, and the
// window closes when the box has been closed; no file and no temporary file are left.
TEST_F(StartupShutdown, AFailedSaveShowsItsMessageOnceAndTheWindowStillCloses) {
    QFile blocker(profileFolder.filePath(QStringLiteral("not-a-folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    profilePath = blocker.fileName() + QStringLiteral("/varmintix.ini");
    OpenWindow();
    WinAGame();
    Press(window->AddHighScore); // the scores would need a write too
    window->Options().Field(GameOptions::NumDogsOption).SetValue(40);

    BoxCloser boxes(window->Guard());
    EXPECT_FALSE(window->close()) << "closed before the player saw the failure";
    EXPECT_TRUE(window->isVisible());
    ASSERT_TRUE(boxes.WaitForBoxes(1));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 2000))
        << "the window stays after the box";
    QTest::qWait(50);
    EXPECT_EQ(boxes.texts, std::vector<QString>{"Unable to write to " + profilePath + "."});
    EXPECT_FALSE(window->Timer1->isActive());

    EXPECT_TRUE(window->close()) << "a later request is refused";
    QTest::qWait(50);
    EXPECT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(QDir(profileFolder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"not-a-folder"});
}

// The program cannot find its own file, so its profile has no place: nothing is read, the close
// says so once, nothing is written anywhere, and the window still closes.
TEST_F(StartupShutdown, AProfileWithNoPlaceIsReportedAtCloseAndNothingIsWritten) {
    const QStringList before = QDir::current().entryList(QDir::AllEntries | QDir::Hidden);
    profilePath.clear();
    OpenWindow();
    WinAGame();
    Press(window->AddHighScore);

    BoxCloser boxes(window->Guard());
    EXPECT_FALSE(window->close()) << "closed before the player saw the failure";
    ASSERT_TRUE(boxes.WaitForBoxes(1));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 10000))
        << "the window stays after the box";
    EXPECT_EQ(boxes.texts, std::vector<QString>{QString(IniFile::UnknownPlaceMessage) + "."});
    EXPECT_EQ(QDir::current().entryList(QDir::AllEntries | QDir::Hidden), before)
        << "something was written into the working folder";
}

// Two runs doing the same leave the same bytes: nothing drifts, and lines the game does not
// know stay where they were.
TEST_F(StartupShutdown, TheSameRunTwiceLeavesTheSameBytes) {
    const std::array<QByteArray, 2> starts{
        QByteArray(),
        QByteArray("; kept by hand\r\n[Other]\r\nx=1\r\n[High Scores]\r\n900 Ace=\r\n"
                   "[DogOptions]\r\n6=2\r\n"),
    };
    for (const QByteArray& start : starts) {
        SCOPED_TRACE(start.isEmpty() ? "no profile" : "a profile with foreign lines");
        if (start.isEmpty())
            QFile::remove(profilePath);
        else
            WriteProfile(start);
        OpenWindow();
        PlayAShortGame();
        ASSERT_TRUE(window->close());
        const QByteArray first = ProfileBytes();

        OpenWindow();
        PlayAShortGame();
        ASSERT_TRUE(window->close());
        EXPECT_EQ(ProfileBytes(), first);
        if (!start.isEmpty()) {
            EXPECT_TRUE(first.startsWith("; kept by hand\r\n[Other]\r\nx=1\r\n"));
            EXPECT_TRUE(first.contains("\r\n[High Scores]\r\n900 Ace=\r\n"));
            EXPECT_TRUE(first.contains("\r\n[DogOptions]\r\n6=2\r\n1=60\r\n2=10\r\n"))
                << first.toStdString();
        }
    }
}

} // namespace
} // namespace varmintix::testing
