#include "WindowDescription.h"
#include "WindowFixture.h"

#include "ListBox.h"
#include "SpinEdit.h"

#include <QLabel>
#include <QLineEdit>

#include <set>

namespace varmintix::testing {
namespace {

// The two overlay panels and everything on them, by the names of the window's description.
std::vector<QString> PanelPartNames() {
    const std::set<std::string_view> panels{"SetUpPnl", "RecordPnl", "AddPnl"};
    std::vector<QString> names;
    for (const ComponentPlace& place : MainWindowPlaces) {
        if (panels.count(place.name) || panels.count(place.parent))
            names.push_back(QString::fromUtf8(place.name.data(), qsizetype(place.name.size())));
    }
    return names;
}

class LazyPanels : public WindowTest {
protected:
    // How many widgets of the window carry this name.
    qsizetype CountNamed(const QString& name) const {
        return window->findChildren<QWidget*>(name).size();
    }
    // Every panel part, as the window's members hold them.
    std::vector<QObject*> PanelMembers() const {
        const TVorlanDogWindow& w = *window;
        std::vector<QObject*> parts{w.SetUpPnl,  w.SetUpDone,    w.RecordPnl,     w.Label8,
                                    w.ScoreList, w.Label13,      w.HighScoreDone, w.AddPnl,
                                    w.Edit1,     w.AddHighScore, w.Label1,        w.Label2,
                                    w.Label3,    w.Label4,       w.Label5,        w.Label6};
        for (TSpinEdit* spin : w.OptionSpins())
            parts.push_back(spin);
        return parts;
    }
    // What Tab visits from the Scores button on, `length` stops in all.
    std::vector<QWidget*> TabChain(size_t length) {
        window->Scores->setFocus(Qt::TabFocusReason);
        std::vector<QWidget*> seen{QApplication::focusWidget()};
        for (size_t i = 1; i < length; ++i) {
            Key(Qt::Key_Tab);
            seen.push_back(QApplication::focusWidget());
        }
        return seen;
    }
    // A spin field takes the focus in its line edit.
    static std::vector<QWidget*> FocusOf(std::initializer_list<QWidget*> widgets) {
        std::vector<QWidget*> order;
        for (QWidget* w : widgets)
            order.push_back(w->focusProxy() ? w->focusProxy() : w);
        return order;
    }
};

// Start-up, ticks and a game that does not qualify need neither panel, so none is made.
TEST_F(LazyPanels, NoPanelPartExistsUntilOneIsNeeded) {
    const auto expectNone = [&] {
        for (const QString& name : PanelPartNames()) {
            SCOPED_TRACE(name.toStdString());
            EXPECT_EQ(CountNamed(name), 0);
            EXPECT_EQ(window->FindComponent(name), nullptr);
        }
        for (QObject* member : PanelMembers())
            EXPECT_EQ(member, nullptr);
    };
    // A colony that no score here can beat: the game below does not qualify.
    WriteProfile("[High Scores]\n99999 Best=\n");
    OpenWindow();
    ASSERT_FALSE(PanelPartNames().empty());
    EXPECT_NE(window->FindComponent(u"ShowSetUp"), nullptr) << "the strip is made at start";
    expectNone();

    Tick();
    Press(window->StartGame);
    ShootDogs(2);
    Press(window->Scores); // acts only between games
    Press(window->ShowSetUp);
    window->Options().Field(GameOptions::NumDogsOption).SetValue(20);
    Press(window->Reload);
    Press(window->EndGameBtn);
    Tick();
    ASSERT_FALSE(window->Model().State().Running);
    expectNone();
}

// The fields show the options as they stand at the first opening: loaded from the profile,
// or changed since; and they follow every later change of the options.
TEST_F(LazyPanels, TheFirstOptionsPressShowsTheOptionsAsTheyStandThen) {
    WriteProfile("[DogOptions]\n1=45\n2=30\n3=12\n4=0x19\n5=40\n6=2\n");
    OpenWindow();
    window->Options().Field(GameOptions::NumShotsOption).SetValue(9);
    Press(window->ShowSetUp);
    ASSERT_TRUE(IsShown(window->SetUpPnl));
    QStringList shown;
    for (const TSpinEdit* spin : window->OptionSpins())
        shown.append(spin->Editor()->text());
    EXPECT_EQ(shown, (QStringList{"45", "30", "9", "25", "40", "2"}));

    window->Options().Field(GameOptions::GameSpeedOption).SetValue(4);
    EXPECT_EQ(window->GameSpeedSpin->Editor()->text(), "4") << "the field is not bound live";
}

TEST_F(LazyPanels, TheFirstScoresPressShowsTheStoredScores) {
    WriteProfile("[High Scores]\n640 Rookie=\n812 Ace=\n");
    OpenWindow();
    Press(window->Scores);
    ASSERT_TRUE(IsShown(window->RecordPnl));
    EXPECT_EQ(window->ScoreList->Lines(), (QStringList{"28790 Quib", "640 Rookie", "812 Ace"}));
    EXPECT_FALSE(IsShown(window->AddPnl));
    EXPECT_FALSE(window->MainPnl->isEnabled());
    ASSERT_NE(window->SetUpPnl, nullptr) << "both panels are made together";
    EXPECT_FALSE(window->SetUpPnl->isVisibleTo(window.get()));
}

// A game end that qualifies is the first need: the panel opens with the name box, over the
// playfield, and the options panel opened after it still lies under it.
TEST_F(LazyPanels, AQualifyingGameEndMakesTheScoresPanelAndOpensItWithTheNameBox) {
    WriteProfile("[High Scores]\n5 Low=\n");
    OpenWindow();
    MakeActive();
    WinAGame();
    ASSERT_TRUE(IsShown(window->RecordPnl));
    EXPECT_TRUE(IsShown(window->AddPnl));
    EXPECT_TRUE(IsShown(window->Edit1));
    EXPECT_EQ(window->Edit1->text(), "Quib");
    EXPECT_EQ(window->ScoreList->Lines(), (QStringList{"28790 Quib", "5 Low"}));
    EXPECT_FALSE(window->MainPnl->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), window->StartGame) << "the focus did not stay";
    const QWidget* onTop = window->childAt(CentreOf(window->RecordPnl));
    EXPECT_TRUE(window->RecordPnl->isAncestorOf(onTop)) << "the panel is not over the playfield";

    Press(window->ShowSetUp);
    ASSERT_TRUE(IsShown(window->SetUpPnl));
    EXPECT_TRUE(window->RecordPnl->isAncestorOf(window->childAt(CentreOf(window->SetUpDone))))
        << "the options panel came out on top";
}

// Tab runs through the strip and then the panel the first opening showed; a hidden panel is
// skipped.
TEST_F(LazyPanels, TheTabOrderIsRightAfterTheFirstOpening) {
    struct Case {
        const char* name;
        TBitBtn* TVorlanDogWindow::*open;
    };
    const std::array cases{Case{"Options first", &TVorlanDogWindow::ShowSetUp},
                           Case{"Scores first", &TVorlanDogWindow::Scores}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenWindow();
        MakeActive();
        Press((*window).*c.open);
        const TVorlanDogWindow& w = *window;
        if (c.open == &TVorlanDogWindow::ShowSetUp) {
            EXPECT_EQ(TabChain(13),
                      FocusOf({w.Scores, w.EndGameBtn, w.ShowSetUp, w.StartGame, w.Reload,
                               w.MaxDogScoreSpin, w.SetUpDone, w.NumDogsSpin, w.NumShotsSpin,
                               w.EscapeSpin, w.MissedSpin, w.GameSpeedSpin, w.Scores}));
        } else {
            EXPECT_EQ(TabChain(8), FocusOf({w.Scores, w.EndGameBtn, w.ShowSetUp, w.StartGame,
                                            w.Reload, w.HighScoreDone, w.ScoreList, w.Scores}));
        }
    }
}

// Every way to a panel after the first finds the same widgets: none is made twice, and what
// was typed into them stays.
TEST_F(LazyPanels, OpeningAgainAndAgainMakesThePanelsOnce) {
    MakeActive();
    Press(window->ShowSetUp);
    const std::vector<QObject*> first = PanelMembers();
    for (QObject* member : first)
        ASSERT_NE(member, nullptr);

    Press(window->SetUpDone);
    Press(window->Scores);
    Press(window->HighScoreDone);
    Press(window->ShowSetUp);
    Press(window->Scores);
    Press(window->HighScoreDone);
    Press(window->SetUpDone);
    window->BuildOverlayPanels();
    WinAGame();
    ASSERT_TRUE(IsShown(window->AddPnl));
    Press(window->AddHighScore);

    EXPECT_EQ(PanelMembers(), first);
    for (const QString& name : PanelPartNames()) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(CountNamed(name), 1);
    }
    EXPECT_EQ(window->ScoreList->Lines().size(), 2) << "the list was filled twice";
}

// A list longer than the profile keeps is cut at the close even when no panel ever showed it.
TEST_F(LazyPanels, TheCloseCutsALongListThatNoPanelShowed) {
    QByteArray profile = "[High Scores]\n";
    for (int i = 25; i >= 1; --i)
        profile += QByteArray::number(i) + " P" + QByteArray::number(i) + "=\n";
    WriteProfile(profile);
    OpenWindow();
    ASSERT_EQ(window->ScoreTable().Lines().size(), 26);
    ASSERT_TRUE(window->close());
    EXPECT_EQ(window->ScoreList, nullptr);
    EXPECT_EQ(window->ScoreTable().Lines().size(), 20);
    EXPECT_TRUE(ProfileBytes().endsWith("\n7 P7=\n")) << ProfileBytes().toStdString();
    EXPECT_FALSE(ProfileBytes().contains("\n6 P6=\n"));
}

} // namespace
} // namespace varmintix::testing
