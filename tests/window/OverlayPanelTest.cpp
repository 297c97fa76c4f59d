#include "WindowFixture.h"

#include "ListBox.h"

namespace varmintix::testing {
namespace {

// One overlay panel: the button that opens it, the panel, and its OK.
struct Overlay {
    const char* name;
    TBitBtn* TVorlanDogWindow::*open;
    TPanel* TVorlanDogWindow::*panel;
    TBitBtn* TVorlanDogWindow::*ok;
};

const std::array Overlays{
    Overlay{"options", &TVorlanDogWindow::ShowSetUp, &TVorlanDogWindow::SetUpPnl,
            &TVorlanDogWindow::SetUpDone},
    Overlay{"scores", &TVorlanDogWindow::Scores, &TVorlanDogWindow::RecordPnl,
            &TVorlanDogWindow::HighScoreDone},
};

class OverlayPanels : public WindowTest {
protected:
    TPanel* PanelOf(const Overlay& o) const { return (*window).*o.panel; }
    TBitBtn* Button(TBitBtn* TVorlanDogWindow::*which) const { return (*window).*which; }

    // Whatever takes a click at this point of the window lies on `panel`.
    bool Covers(const TPanel* panel, QPoint windowPos) const {
        const QWidget* top = window->childAt(windowPos);
        return top && (top == panel || panel->isAncestorOf(top));
    }
    bool PlayfieldEnabled() const {
        bool all = window->MainPnl->isEnabled() && window->BackGround->isEnabled();
        for (TImage* dog : window->Dogs())
            all = all && dog->isEnabled();
        return all;
    }
    bool NothingShot() const {
        return Model().Dead == 0 && Model().Miss == 0 &&
               Model().Shots == window->Options().NumShots();
    }
};

TEST_F(OverlayPanels, OpenOverADisabledPlayfieldWhileTheStripStaysUsable) {
    for (const Overlay& o : Overlays) {
        SCOPED_TRACE(o.name);
        OpenWindow();
        EXPECT_FALSE(IsShown(PanelOf(o))) << "hidden at start";
        ASSERT_TRUE(PlayfieldEnabled());

        Press(Button(o.open));
        TPanel* panel = PanelOf(o);
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->isVisible());
        EXPECT_TRUE(Covers(panel, CentreOf(panel))) << "the panel lies over the playfield";
        EXPECT_FALSE(PlayfieldEnabled());

        Press(window->StartGame);
        EXPECT_TRUE(window->Model().State().Running);
        Press(window->EndGameBtn);
        EXPECT_FALSE(window->Model().State().Running);
        Press(Button(o.open));
        EXPECT_TRUE(panel->isVisible()) << "opening an open panel changes nothing";

        Press(Button(o.ok));
        EXPECT_FALSE(panel->isVisible());
        EXPECT_TRUE(PlayfieldEnabled());
    }
}

// Under an open panel a game runs on: dogs pop up and escape, but nothing on the playfield
// counts as a shot, whether covered or not, and OK waits for the game's end.
TEST_F(OverlayPanels, AGameUnderAnOpenPanelTakesNoShotsAndOkWaitsForItsEnd) {
    for (const Overlay& o : Overlays) {
        SCOPED_TRACE(o.name);
        OpenWindow();
        Press(Button(o.open));
        TPanel* panel = PanelOf(o);
        Press(window->StartGame);
        ASSERT_TRUE(window->Model().State().Running);

        PopUp(1); // beside the panel
        PopUp(4); // under it
        EXPECT_FALSE(Covers(panel, CentreOf(Dog(1))));
        EXPECT_TRUE(Covers(panel, CentreOf(Dog(4))));
        ClickDog(1);
        ClickDog(4);
        ClickBareLandscape();
        EXPECT_TRUE(NothingShot());
        EXPECT_TRUE(Dog(1)->isVisible());

        Press(Button(o.ok));
        EXPECT_TRUE(panel->isVisible()) << "OK acted during the game";
        EXPECT_FALSE(PlayfieldEnabled());

        const int32_t escapesBefore = Model().Escape;
        clock.Advance(uint32_t(window->Options().MaxDogScore()) * 100 + 100);
        Tick();
        EXPECT_EQ(Model().Escape, escapesBefore + 2) << "the dogs escaped underneath";
        EXPECT_EQ(VisibleDogs(), 0);

        Press(window->EndGameBtn);
        EXPECT_FALSE(window->AddPnl->isVisible()) << "a game that cannot score never qualifies";
        Press(Button(o.ok));
        EXPECT_FALSE(panel->isVisible());
        EXPECT_TRUE(PlayfieldEnabled());
    }
}

// The scores panel lies on top, and it is the larger: the options panel is hidden under it.
TEST_F(OverlayPanels, WithBothOpenTheScoresPanelLiesOnTop) {
    Press(window->ShowSetUp);
    Press(window->Scores);
    EXPECT_TRUE(window->SetUpPnl->isVisible());
    EXPECT_TRUE(window->RecordPnl->isVisible());
    const QRect options(window->SetUpPnl->mapTo(window.get(), QPoint(0, 0)),
                        window->SetUpPnl->size());
    for (QPoint p : {options.topLeft(), options.topRight(), options.bottomLeft(),
                     options.bottomRight(), CentreOf(window->SetUpDone)})
        EXPECT_TRUE(Covers(window->RecordPnl, p)) << p.x() << "," << p.y();
}

// Either OK enables the playfield although the other panel stays open; a game then counts the
// shots on the part the open panel leaves free. The options OK lies under the scores panel, so
// it is pressed with Enter from the list.
TEST_F(OverlayPanels, EitherOkEnablesThePlayfieldWhileTheOtherPanelStaysOpen) {
    struct Case {
        const char* name;
        bool closeOptions;
        TPanel* TVorlanDogWindow::*stays;
    };
    const std::array cases{
        Case{"options OK", true, &TVorlanDogWindow::RecordPnl},
        Case{"scores OK", false, &TVorlanDogWindow::SetUpPnl},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenWindow();
        MakeActive();
        Press(window->ShowSetUp);
        Press(window->Scores);
        if (c.closeOptions) {
            Press(window->ScoreList);
            ASSERT_EQ(QApplication::focusWidget(), window->ScoreList);
            Key(Qt::Key_Return);
        } else {
            Press(window->HighScoreDone);
        }
        TPanel* open = (*window).*c.stays;
        EXPECT_EQ(window->SetUpPnl->isVisible(), !c.closeOptions);
        EXPECT_EQ(window->RecordPnl->isVisible(), c.closeOptions);
        EXPECT_TRUE(PlayfieldEnabled());

        Press(window->StartGame);
        PopUp(1);
        PopUp(4);
        ASSERT_FALSE(Covers(open, CentreOf(Dog(1))));
        ASSERT_TRUE(Covers(open, CentreOf(Dog(4))));
        ClickDog(4);
        EXPECT_EQ(Model().Shots, window->Options().NumShots()) << "a click on the panel shot";
        ClickDog(1);
        EXPECT_EQ(Model().Dead, 1);
        EXPECT_FALSE(Dog(1)->isVisible());
        EXPECT_TRUE(Dog(4)->isVisible());
        Press(window->EndGameBtn);
    }
}

} // namespace
} // namespace varmintix::testing
