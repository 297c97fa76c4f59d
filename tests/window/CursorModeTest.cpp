/*
 * Checks which cursor the playfield and the dogs carry, first by setting modes by name and then by
 * running a game. Expected cursors come from the window's own table, whose entries are first
 * compared with the arrow shape and freshly built game cursors. Sound cues are checked too, since
 * a mode change can play one.
 */
#include "WindowFixture.h"

namespace varmintix::testing {
namespace {

using Cursors = WindowTest;

TEST_F(Cursors, TheTableHoldsTheArrowTheSightAndTheCartridge) {
    const CursorTable& table = window->ScreenCursors();
    EXPECT_EQ(table.Entry(DefaultCursorEntry).shape(), Qt::ArrowCursor);
    // The expected pictures must be built at the window's own scale, or they would not match the
    // table's on a high density screen.
    const int scale = CursorScale(window->devicePixelRatioF());
    EXPECT_TRUE(
        SameCursor(table.Entry(SightCursorEntry), GameCursor(assets::SightCursorName, scale)));
    EXPECT_TRUE(
        SameCursor(table.Entry(ReloadCursorEntry), GameCursor(assets::ReloadCursorName, scale)));
    // Rules out both entries holding the same picture.
    EXPECT_FALSE(SameCursor(table.Entry(SightCursorEntry), table.Entry(ReloadCursorEntry)));
}

TEST_F(Cursors, EachModeGivesThePlayfieldAndEveryDogItsCursor) {
    struct Case {
        const char* mode;
        int entry;
        std::vector<std::string_view> cues;
    };
    // Only Reload brings a cue. The arrow comes last, so it has to replace a game cursor and
    // cannot pass just by being the initial state.
    const std::array cases{
        Case{"Sight", SightCursorEntry, {}},
        Case{"Reload", ReloadCursorEntry, {cue::Empty}},
        Case{"Default", DefaultCursorEntry, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // The recorder keeps cues across passes; without this the Empty cue from Reload would fail
        // the Default case.
        sound.cues.clear();
        window->SetCursorMode(c.mode);
        const QCursor expected = window->ScreenCursors().Entry(c.entry);
        EXPECT_TRUE(SameCursor(window->BackGround->cursor(), expected));
        for (TImage* dog : window->Dogs())
            EXPECT_TRUE(SameCursor(dog->cursor(), expected));
        EXPECT_EQ(sound.cues, c.cues);
        // Nowhere else: the rest of the window keeps its usual cursors.
        for (const QWidget* other :
             {static_cast<QWidget*>(window.get()), static_cast<QWidget*>(window->MainPnl),
              static_cast<QWidget*>(window->Panel1), static_cast<QWidget*>(window->StartGame)})
            EXPECT_FALSE(other->testAttribute(Qt::WA_SetCursor))
                << other->objectName().toStdString();
    }
}

TEST_F(Cursors, AnyOtherModeNameOnlyHandsThePlayfieldCursorToTheDogs) {
    window->SetCursorMode("Sight");
    // Gives one dog a cursor that differs from the playfield's, so that the handover to the dogs
    // can be seen.
    Dog(3)->setCursor(Qt::WaitCursor);
    // Mode names match exactly: other letter case or a trailing space is not recognised, leaves
    // the playfield's cursor alone and plays no cue.
    for (const char* mode : {"sight", "RELOAD", "Reload ", ""}) {
        SCOPED_TRACE(mode);
        window->SetCursorMode(mode);
        const QCursor sight = window->ScreenCursors().Entry(SightCursorEntry);
        EXPECT_TRUE(SameCursor(window->BackGround->cursor(), sight));
        EXPECT_TRUE(SameCursor(Dog(3)->cursor(), sight));
    }
    EXPECT_TRUE(sound.cues.empty());
}

TEST_F(Cursors, TheGameSetsTheSightOnStartAndTheArrowWhenIdle) {
    const QCursor sight = window->ScreenCursors().Entry(SightCursorEntry);
    Press(window->StartGame);
    EXPECT_TRUE(SameCursor(window->BackGround->cursor(), sight));
    EXPECT_TRUE(SameCursor(Dog(10)->cursor(), sight));
    Tick();
    EXPECT_TRUE(SameCursor(window->BackGround->cursor(), sight)) << "a game keeps the sight";
    Press(window->EndGameBtn);
    // The arrow is expected only once a tick has run after the game was ended.
    Tick();
    // The arrow is a built-in Qt shape, so comparing shapes is enough; the sight needs the full
    // comparison.
    EXPECT_EQ(window->BackGround->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(Dog(10)->cursor().shape(), Qt::ArrowCursor);
}

} // namespace
} // namespace varmintix::testing
