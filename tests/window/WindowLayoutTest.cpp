/*
 * Checks how the main window looks and is wired before play: its fixed size, the place of each
 * described component, what lies on top of what, the tab order, the idle picture, the timer and
 * the seeding. Most tests only read the window that the fixture has opened with its timer stopped,
 * so nothing changes behind their backs. The timer tests start that timer again or build a window
 * of their own. Positions are compared either with the table in MainWindowPlaces or with pixels
 * grabbed from the window.
 */
#include "WindowDescription.h"
#include "WindowFixture.h"

#include <QImage>
#include <QLabel>
#include <QScreen>

namespace varmintix::testing {
namespace {

using WindowLayout = WindowTest;

TEST_F(WindowLayout, ClientAreaIsFixedWithOnlyTheCloseButton) {
    EXPECT_EQ(window->size(), QSize(516, 506));
    EXPECT_EQ(window->minimumSize(), QSize(516, 506));
    EXPECT_EQ(window->maximumSize(), QSize(516, 506));
    EXPECT_EQ(window->windowTitle(), "Varmintix");
    EXPECT_EQ(window->objectName(), "VorlanDogWindow");
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    // Minimum and maximum are the same size, so Qt holds any resize to 516 x 506.
    window->resize(800, 600);
    EXPECT_EQ(window->size(), QSize(516, 506));
}

TEST_F(WindowLayout, IsCentredOnTheScreenWhenFirstShown) {
    const QRect screen = window->screen()->availableGeometry();
    // QRect::center() rounds to whole pixels, so the two centres may differ by one pixel along one
    // axis, but not along both.
    EXPECT_LE((window->frameGeometry().center() - screen.center()).manhattanLength(), 1);
}

TEST_F(WindowLayout, EveryComponentSitsWhereTheDescriptionPlacesIt) {
    // The overlay panels are made when first opened.
    Press(window->ShowSetUp);
    Press(window->Scores);
    for (const ComponentPlace& place : MainWindowPlaces) {
        SCOPED_TRACE(std::string(place.name));
        // The search goes through all levels of children. The name is a string view, so its length
        // is passed along instead of relying on a closing zero.
        const auto* component =
            window->findChild<QWidget*>(QString::fromUtf8(place.name.data(), place.name.size()));
        ASSERT_NE(component, nullptr);
        const QWidget* parent = component->parentWidget();
        // An empty parent name in the table stands for the window itself.
        if (place.parent.empty()) {
            EXPECT_EQ(parent, window.get());
        } else {
            EXPECT_EQ(parent->objectName().toStdString(), place.parent);
        }
        // The table measures from a panel's client origin, Qt from the panel's outer corner. With
        // a client origin of (2, 2), a place at (0, 0) is expected at (2, 2). Under a parent that
        // is no TPanel the two agree and the origin stays (0, 0).
        QPoint origin;
        if (const auto* panel = qobject_cast<const TPanel*>(parent))
            origin = panel->ClientOrigin();
        const QPoint at = origin + QPoint(place.left, place.top);
        // Such a component has no fixed size in the table; it must be exactly as large as its size
        // hint, and the table's height is not looked at.
        if (place.width == SizedToText)
            EXPECT_EQ(component->geometry(), QRect(at, component->sizeHint()));
        else
            EXPECT_EQ(component->geometry(), QRect(at, QSize(place.width, place.height)));
    }
}

TEST_F(WindowLayout, LandscapeFillsThePlayfieldAndTheStripFillsTheRest) {
    EXPECT_EQ(window->BackGround->Picture().size(), QSize(512, 384));
    // QRect::bottom() is the last row inside the rectangle, so one more is the first row below it.
    // The two panels must meet with no gap and no overlap, and the strip must end at the window's
    // lower edge.
    EXPECT_EQ(window->MainPnl->geometry().bottom() + 1, window->Panel1->geometry().top());
    EXPECT_EQ(window->Panel1->geometry().bottom() + 1, window->height());
}

// At each burrow, the shown dog takes what lies under the cursor, its whole 11 x 12
// rectangle; hidden, the landscape does.
TEST_F(WindowLayout, DogsLieAboveTheLandscape) {
    for (int slot = 1; slot <= DogSlotCount; ++slot) {
        SCOPED_TRACE(slot);
        TImage* dog = Dog(slot);
        const QPoint topLeft = dog->mapTo(window.get(), QPoint(0, 0));
        // The last pixel of an 11 x 12 picture lies at offset (10, 11), one less than its width
        // and height.
        const std::array corners{topLeft, topLeft + QPoint(10, 0), topLeft + QPoint(0, 11),
                                 topLeft + QPoint(10, 11)};
        // childAt() passes over hidden widgets, so a dog that is down leaves the click to the
        // landscape.
        for (QPoint p : corners)
            EXPECT_EQ(window->childAt(p), window->BackGround);
        dog->show();
        for (QPoint p : corners)
            EXPECT_EQ(window->childAt(p), dog);
        // Offset 11 is the first column to the right of the dog, where the landscape takes over
        // again.
        EXPECT_EQ(window->childAt(topLeft + QPoint(11, 0)), window->BackGround);
        dog->hide();
    }
}

TEST_F(WindowLayout, EachDogHasItsOwnDogHeadPicture) {
    std::vector<qint64> keys;
    for (TImage* dog : window->Dogs()) {
        EXPECT_EQ(dog->Picture().size(), QSize(11, 12));
        EXPECT_EQ(dog->Picture().toImage(), assets::DogHead().toImage());
        // Copies of one QPixmap share their data and their cache key, so different keys show that
        // each dog holds a pixmap of its own although the images are equal.
        keys.push_back(dog->Picture().cacheKey());
    }
    // Sorting brings equal keys next to each other, so finding no equal neighbours means there are
    // no duplicates at all.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end());
}

TEST_F(WindowLayout, CounterCellsRunLeftToRightUnderTheirCaptions) {
    struct Column {
        QLabel* label;
        const char* caption;
        TPanel* cell;
    };
    const std::array columns{
        Column{window->AliveLbl, "Alive", window->AlivePnl},
        Column{window->DeadLbl, "Dead", window->DeadPnl},
        Column{window->Label7, "Escape", window->EscapePnl},
        Column{window->MissLbl, "Miss", window->MissPnl},
        Column{window->ShotsLbl, "Shots", window->ShotsPnl},
        Column{window->TimeLbl, "Time", window->TimePnl},
        Column{window->ScoreLbl, "Score", window->ScorePnl},
    };
    // Starts left of any valid position, so the first cell passes; each later cell must lie
    // further right than the one before it.
    int previousLeft = -1;
    for (const Column& column : columns) {
        SCOPED_TRACE(column.caption);
        EXPECT_EQ(column.label->text(), column.caption);
        EXPECT_TRUE(column.label->alignment().testFlag(Qt::AlignHCenter));
        EXPECT_EQ(column.label->x(), column.cell->x());
        EXPECT_LT(column.label->geometry().bottom(), column.cell->y());
        EXPECT_GT(column.cell->x(), previousLeft);
        previousLeft = column.cell->x();
        EXPECT_EQ(Cell(column.cell), "0");
        EXPECT_EQ(column.cell->TextColour(), QColor(Qt::red));
    }
    EXPECT_EQ(Cell(window->SleepPnl), "Sleeping");
}

TEST_F(WindowLayout, TabRunsThroughTheCommandButtonsInStripOrder) {
    const std::array<QWidget*, 5> order{window->Scores, window->EndGameBtn, window->ShowSetUp,
                                        window->StartGame, window->Reload};
    for (size_t i = 0; i + 1 < order.size(); ++i) {
        QWidget* next = order[i]->nextInFocusChain();
        // The focus chain is a ring through all the widgets of the window, including panels and
        // labels that Tab passes over. Only the focus policy is tested here, so a hidden widget
        // that accepts focus would still count as the next stop.
        while (next->focusPolicy() == Qt::NoFocus)
            next = next->nextInFocusChain();
        EXPECT_EQ(next, order[i + 1]) << order[i]->objectName().toStdString();
    }
    EXPECT_EQ(window->Scores->text(), "Scores");
    EXPECT_EQ(window->EndGameBtn->text(), "End");
    EXPECT_EQ(window->ShowSetUp->text(), "Options");
    EXPECT_TRUE(window->StartGame->text().isEmpty());
    EXPECT_FALSE(window->StartGame->icon().isNull());
    EXPECT_FALSE(window->Reload->icon().isNull());
}

// What the player sees before the first game: the landscape on top, the black strip with
// red writing below.
TEST_F(WindowLayout, IdleLookIsLandscapeOverABlackStrip) {
    // Both images are brought to the same format, so that the comparison below is about pixels
    // alone.
    const QImage shown = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage landscape = assets::Landscape().toImage().convertToFormat(QImage::Format_RGB32);
    // The landscape starts 2 pixels in from the top and left: 516 less 2 on either side leaves its
    // 512.
    EXPECT_EQ(shown.copy(2, 2, 512, 384), landscape);

    const QRect strip = window->Panel1->geometry();
    EXPECT_EQ(shown.pixelColor(strip.left() + 10, strip.bottom() - 10), QColor(Qt::black));
    // The cell's geometry is relative to the strip; moving it by the strip's corner gives its
    // place in the grabbed picture.
    const QRect status = window->SleepPnl->geometry().translated(strip.topLeft());
    int red = 0;
    for (int y = status.top(); y <= status.bottom(); ++y)
        for (int x = status.left(); x <= status.right(); ++x)
            red += shown.pixelColor(x, y) == QColor(Qt::red) ? 1 : 0;
    EXPECT_GT(red, 20) << "no red writing in the status cell";
}

TEST_F(WindowLayout, TimerTicksEvery20MsForTheLifeOfTheWindow) {
    // The fixture stops the timer of its own window, so a new one is needed to see the state the
    // constructor leaves.
    TVorlanDogWindow fresh(Ports(), MakeSetup());
    EXPECT_TRUE(fresh.Timer1->isActive());
    EXPECT_EQ(fresh.Timer1->interval(), 20);
    EXPECT_EQ(fresh.Timer1->timerType(), Qt::PreciseTimer);
}

// Only a tick can undo what is set here by hand, so the idle look coming back shows that the
// timer runs the tick; and it goes on doing so.
TEST_F(WindowLayout, FirstTicksFindNoGameAndLeaveTheWindowIdle) {
    window->Timer1->start();
    // The second round shows that the timer repeats and does not fire just once.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        window->SleepPnl->SetCaption(QStringLiteral("Awake"));
        Dog(3)->show();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return Cell(window->SleepPnl) == "Sleeping" && VisibleDogs() == 0; }, 10'000))
            << "no tick ran";
    }
    EXPECT_EQ(window->BackGround->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(sound.cues.empty());
    // A tick without a game returns without waiting on the pump, so the idle window stays
    // responsive.
    EXPECT_EQ(pump.waits, 0);
}

// While a game runs every tick waits and draws; the timer alone brings them.
TEST_F(WindowLayout, TheTimerRunsTheGameTickWhileAGameRuns) {
    Press(window->StartGame);
    window->Timer1->start();
    // Nothing here calls the tick or moves the clock by hand, so three waits can only come from
    // the timer.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pump.waits >= 3; }, 10'000));
    EXPECT_GE(random.ranges.size(), 3u);
}

TEST_F(WindowLayout, CreationSeedsTheRandomSourceOnceFromTheClock) {
    // Comparing the whole list, not just its last entry, also proves that there was only one
    // seeding.
    EXPECT_EQ(random.seeds, std::vector<uint32_t>{StartTime});
    EXPECT_FALSE(window->Model().State().Running);
    EXPECT_EQ(window->Model().State().PaceDelay, 5);
}

TEST_F(WindowLayout, ComponentsAreFoundByNameWithoutRegardToCase) {
    EXPECT_EQ(window->FindComponent(u"DOG7"), Dog(7));
    // Names are matched whole: "dog10" must not stop at Dog1, and the unknown Dog11 gives null.
    EXPECT_EQ(window->FindComponent(u"dog10"), Dog(10));
    EXPECT_EQ(window->FindComponent(u"sleeppnl"), window->SleepPnl);
    EXPECT_EQ(window->FindComponent(u"Dog11"), nullptr);
}

} // namespace
} // namespace varmintix::testing
