#include "Compositor.h"
#include "ReferenceLook.h"

#include "Assets.h"
#include "WindowFrame.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <linux/input-event-codes.h>

#include <optional>

namespace varmintix::e2e {
namespace {

using namespace std::chrono_literals;

// One shot in the gun: the second click on the landscape finds it empty.
constexpr char OneShotProfile[] = "[DogOptions]\n3=1\n";

constexpr QSize ClientSize(516, 506);
const QSize NormalFrame =
    ClientSize + QSize(2 * TWindowFrame::BorderWidth,
                       2 * TWindowFrame::BorderWidth + TWindowFrame::CaptionHeight);

// The real program, copied into a folder of its own, on the compositor.
class WaylandGame {
public:
    explicit WaylandGame(Compositor& compositor) : compositor_(compositor) {
        if (!folder_.isValid())
            throw DesktopError("no temporary folder");
        const QString program = folder_.filePath(QStringLiteral("varmintix"));
        if (!QFile::copy(QStringLiteral(VARMINTIX_BINARY), program))
            throw DesktopError("cannot copy " VARMINTIX_BINARY);
        QFile ini(ProfilePath());
        if (!ini.open(QIODevice::WriteOnly) || ini.write(OneShotProfile) < 0)
            throw DesktopError("cannot write the profile");
        ini.close();
        process_.setProcessEnvironment(compositor.ProgramEnvironment());
        process_.setWorkingDirectory(folder_.path());
        process_.setProcessChannelMode(QProcess::MergedChannels);
        EndWithThisProcess(process_);
        process_.start(program, {});
        if (!process_.waitForStarted(5000))
            throw DesktopError("the game does not start");
        try {
            window = compositor.FindWindow(QStringLiteral("Varmintix"), 30s);
        } catch (const DesktopError&) {
            process_.kill();
            process_.waitForFinished();
            throw DesktopError("the game shows no window; it printed:\n" + Output().toStdString());
        }
    }
    ~WaylandGame() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }

    static QRect ClientIn(QSize frame) {
        return {TWindowFrame::ClientPlace(frame, ClientSize), ClientSize};
    }
    // A place of the game's own client area on the output.
    QPoint OnOutput(QPoint inClient) const {
        return window.frame.topLeft() + ClientIn(window.frame.size()).topLeft() + inClient;
    }
    QPoint CloseBox() const {
        return window.frame.topLeft() +
               QPoint(window.frame.width() - TWindowFrame::BorderWidth - 10,
                      TWindowFrame::BorderWidth + TWindowFrame::CaptionHeight / 2);
    }

    bool WaitForExit(std::chrono::milliseconds timeout) {
        return process_.waitForFinished(int(timeout.count()));
    }
    int ExitCode() const { return process_.exitCode(); }
    QProcess::ExitStatus ExitStatus() const { return process_.exitStatus(); }
    QString Output() {
        output_ += QString::fromLocal8Bit(process_.readAll());
        return output_;
    }
    QString ProfilePath() const { return folder_.filePath(QStringLiteral("varmintix.ini")); }
    QByteArray Profile() const {
        QFile ini(ProfilePath());
        return ini.open(QIODevice::ReadOnly) ? ini.readAll() : QByteArray();
    }

    Toplevel window;

private:
    Compositor& compositor_;
    QTemporaryDir folder_;
    QProcess process_;
    QString output_;
};

// The pixels of an embedded cursor that are not clear, at that scale.
int InkOf(const char* cursor, int scale) {
    const QImage picture = assets::CursorPicture(cursor);
    int inked = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            inked += qAlpha(picture.pixel(x, y)) != 0;
    return inked * scale * scale;
}

class Wayland : public ::testing::Test {
protected:
    // Waits until the pointer over `place` shows the embedded cursor at that scale.
    static bool ShowsCursor(Compositor& compositor, QPoint place, const char* cursor, int scale) {
        return WaitUntil(
            [&] {
                compositor.MoveTo(place + QPoint(1, 0));
                compositor.MoveTo(place);
                const std::optional<PointerPicture> seen = compositor.Pointer();
                return seen && seen->size == QSize(32, 32) && seen->hotSpot == QPoint(15, 15) &&
                       seen->pixels == QSize(32, 32) * scale && seen->inked == InkOf(cursor, scale);
            },
            20s, 50ms);
    }

    static void ExpectNoProtocolTrouble(const QString& output) {
        for (const char* trouble : {"mmap failed", "rotocol error", "error 4", "xdg_surface",
                                    "fatal", "Could not create buffer"})
            EXPECT_FALSE(output.contains(QLatin1String(trouble))) << "the game printed:\n"
                                                                  << output.toStdString();
    }

    // Closes the game with its close box and checks that it saved its options on the way out.
    static void CloseAndExpectTheProfileSaved(Compositor& compositor, WaylandGame& game) {
        compositor.ClickAt(game.CloseBox());
        ASSERT_TRUE(game.WaitForExit(20s)) << "the close box did not end the program:\n"
                                           << game.Output().toStdString();
        EXPECT_EQ(game.ExitStatus(), QProcess::NormalExit);
        EXPECT_EQ(game.ExitCode(), 0);
        const QByteArray saved = game.Profile();
        for (const char* line : {"1=60", "2=10", "3=1", "4=10", "5=10", "6=3"})
            EXPECT_TRUE(saved.contains(line)) << line << " not saved in:\n" << saved.toStdString();
    }

    // The client area of a picture of the window shows the game as it draws itself.
    void ExpectTheGamesLook(const QImage& client) {
        const QImage expected = reference.Render();
        for (const char* part : {"BackGround", "StartGame", "StatsPnl", "SleepPnl"})
            EXPECT_EQ(DifferentPixels(client.copy(reference.PlaceOf(part)),
                                      expected.copy(reference.PlaceOf(part))),
                      0)
                << part << " is not drawn where and as the game draws it";
    }

    ReferenceLook reference;
};

TEST_F(Wayland, TheWindowOpensInTheGamesFrameAndEachCursorModeShowsItsPictureAtTheOutputsScale) {
    for (const int scale : {1, 2}) {
        SCOPED_TRACE(::testing::Message() << "output scale " << scale);
        Compositor compositor(scale);
        WaylandGame game(compositor);
        EXPECT_EQ(game.window.frame.size(), NormalFrame);
        EXPECT_FALSE(game.window.maximized);

        const QPoint landscape =
            game.OnOutput(reference.PlaceOf("BackGround").topLeft() + QPoint(40, 40));
        EXPECT_TRUE(WaitUntil(
            [&] {
                compositor.MoveTo(landscape);
                const std::optional<PointerPicture> arrow = compositor.Pointer();
                return arrow && arrow->size == QSize(24, 24) &&
                       arrow->pixels == QSize(24, 24) * scale && arrow->inked > 0;
            },
            20s, 50ms))
            << "no arrow over the playfield before the game";

        compositor.ClickAt(game.OnOutput(reference.PlaceOf("StartGame").center()));
        EXPECT_TRUE(ShowsCursor(compositor, landscape, "SIGHT", scale)) << "no sight";
        // Far enough apart not to be a double click, in the sky where no dog comes up.
        compositor.ClickAt(landscape);                  // the one shot, a miss
        compositor.ClickAt(landscape + QPoint(100, 0)); // the gun is empty
        EXPECT_TRUE(ShowsCursor(compositor, landscape, "RELOAD", scale)) << "no cartridge";

        CloseAndExpectTheProfileSaved(compositor, game);
        ExpectNoProtocolTrouble(game.Output());
    }
}

// A compositor whose shell puts every window full screen: the frame fills the output, the game
// keeps its size in the middle of it, plays, and closes as usual.
TEST_F(Wayland, AFullScreenRequestOfTheCompositorLeavesTheGameAtItsSize) {
    Compositor compositor(1, Compositor::Shell::Kiosk);
    WaylandGame game(compositor);
    const QSize output = Compositor::OutputSize;
    EXPECT_TRUE(WaitUntil(
        [&] {
            game.window = compositor.FindWindow(QStringLiteral("Varmintix"), 5s);
            return game.window.fullscreen && game.window.frame.size() == output;
        },
        20s))
        << "the shell did not put the window full screen";
    QImage shown;
    EXPECT_TRUE(WaitUntil(
        [&] {
            shown = compositor.Picture(QStringLiteral("Varmintix"));
            return shown.size() == output;
        },
        20s));
    ExpectTheGamesLook(shown.copy(WaylandGame::ClientIn(output)));

    compositor.ClickAt(game.OnOutput(reference.PlaceOf("StartGame").center()));
    EXPECT_TRUE(ShowsCursor(
        compositor, game.OnOutput(reference.PlaceOf("BackGround").topLeft() + QPoint(40, 40)),
        "SIGHT", 1))
        << "the game does not play";

    CloseAndExpectTheProfileSaved(compositor, game);
    ExpectNoProtocolTrouble(game.Output());
}

// Weston's desktop shell maximises the window that has the keyboard on Super+Shift+M, and gives
// it its own size back on the same keys. The game stays as it is, centred in the larger frame.
TEST_F(Wayland, AMaximiseOfTheCompositorLeavesTheGameAsItIsAndItsOwnSizeComesBack) {
    for (const int scale : {1, 2}) {
        SCOPED_TRACE(::testing::Message() << "output scale " << scale);
        Compositor compositor(scale);
        WaylandGame game(compositor);
        const QPoint place = game.window.frame.topLeft();
        const auto maximise = [&] { compositor.PressKeys({KEY_LEFTMETA, KEY_LEFTSHIFT, KEY_M}); };
        const auto waitForWindow = [&](bool maximized) {
            return WaitUntil(
                [&] {
                    game.window = compositor.FindWindow(QStringLiteral("Varmintix"), 5s);
                    return game.window.maximized == maximized &&
                           (game.window.frame.size() == NormalFrame) != maximized;
                },
                20s);
        };
        // What the window shows once it has been drawn at its new size, in buffer pixels.
        const auto picture = [&] {
            QImage shown;
            WaitUntil(
                [&] {
                    shown = compositor.Picture(QStringLiteral("Varmintix"));
                    return shown.size() == game.window.frame.size() * scale;
                },
                20s);
            return shown;
        };
        const auto inPixels = [&](QRect inUnits) {
            return QRect(inUnits.topLeft() * scale, inUnits.size() * scale);
        };
        const auto clientOf = [&](const QImage& shown) {
            return shown.copy(inPixels(WaylandGame::ClientIn(shown.size() / scale)));
        };
        // The keyboard comes with a click on the landscape, where it changes nothing between
        // games.
        compositor.ClickAt(
            game.OnOutput(reference.PlaceOf("BackGround").topLeft() + QPoint(40, 40)));

        maximise();
        ASSERT_TRUE(waitForWindow(true))
            << "weston did not maximise the window; the game printed:\n"
            << game.Output().toStdString();
        EXPECT_GT(game.window.frame.width(), NormalFrame.width());
        EXPECT_GT(game.window.frame.height(), NormalFrame.height());
        const QImage maximized = picture();

        maximise();
        ASSERT_TRUE(waitForWindow(false)) << "the window did not get its own size back";
        EXPECT_EQ(game.window.frame.topLeft(), place) << "nor its place";
        const QImage normal = picture();
        EXPECT_EQ(clientOf(maximized), clientOf(normal))
            << "the game is not shown as it is, centred in the maximised frame";
        if (scale == 1)
            ExpectTheGamesLook(clientOf(normal));
        // Either way the frame is the game's: the caption runs along its top, the title at one
        // end and the close box at the other.
        const QRect title =
            inPixels({0, 0, 100, TWindowFrame::BorderWidth + TWindowFrame::CaptionHeight});
        EXPECT_EQ(maximized.copy(title), normal.copy(title)) << "no title";
        EXPECT_EQ(maximized.copy(title.translated(maximized.width() - title.width(), 0)),
                  normal.copy(title.translated(normal.width() - title.width(), 0)))
            << "no close box at the end of the caption";

        CloseAndExpectTheProfileSaved(compositor, game);
        ExpectNoProtocolTrouble(game.Output());
    }
}

} // namespace
} // namespace varmintix::e2e
