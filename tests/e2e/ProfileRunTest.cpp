// The profile as the real program leaves it: runs under the private X server, driven with
// real clicks and keys, ended with a real close request, and the file read afterwards.

#include "Desktop.h"
#include "GameRun.h"
#include "ReferenceLook.h"

#include "Assets.h"
#include "Panel.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace varmintix::e2e {
namespace {

using namespace std::chrono_literals;

// Whether `part` appears somewhere in `whole`, pixel for pixel within the usual tolerance.
bool Contains(const QImage& whole, const QImage& part) {
    for (int y = 0; y + part.height() <= whole.height(); ++y)
        for (int x = 0; x + part.width() <= whole.width(); ++x)
            if (DifferentPixels(whole.copy(x, y, part.width(), part.height()), part) == 0)
                return true;
    return false;
}

const QByteArray DefaultOptions = "[DogOptions]\n1=60\n2=10\n3=50\n4=10\n5=10\n6=3\n";

class ProfileRun : public ::testing::Test {
protected:
    void SetUp() override { desktop = std::make_unique<Desktop>(); }
    void TearDown() override {
        if (HasFailure() && game)
            std::cerr << "The game printed:\n" << game->Output().toStdString() << '\n';
    }

    void Start(const GameRun::Setup& setup) {
        game.reset();
        game = std::make_unique<GameRun>(*desktop, setup);
    }
    void Start(std::optional<QByteArray> profile) {
        GameRun::Setup setup;
        setup.profile = std::move(profile);
        Start(setup);
    }

    // The close button, and the program's end; returns the profile it left.
    std::optional<QByteArray> CloseAndRead() { return CloseAndRead(*game); }
    std::optional<QByteArray> CloseAndRead(GameRun& run) {
        desktop->RequestClose(run.Window());
        const bool ended = run.WaitForExit(15s);
        EXPECT_TRUE(ended) << "the close request did not end the program";
        if (!ended)
            return std::nullopt;
        EXPECT_EQ(run.ExitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run.ExitCode(), 0);
        return run.Profile();
    }

    void Click(const char* component) const { Click(*game, component); }
    void Click(const GameRun& run, const char* component) const {
        run.ClickAt(reference.PlaceOf(component).center());
    }
    // Clicks into a text box and replaces its text by typing.
    void TypeInto(const char* component, const QString& text) const {
        TypeInto(*game, component, text);
    }
    void TypeInto(const GameRun& run, const char* component, const QString& text) const {
        Click(run, component);
        desktop->Xdotool(
            {QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("BackSpace")});
        if (!text.isEmpty())
            desktop->Xdotool(
                {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
    }

    // True once the screen shows the component as the reference renders it.
    bool Shows(const QImage& expected, const char* component,
               std::chrono::milliseconds timeout = 5s, int allowed = 0) const {
        return Shows(*game, expected, component, timeout, allowed);
    }
    bool Shows(const GameRun& run, const QImage& expected, const char* component,
               std::chrono::milliseconds timeout = 5s, int allowed = 0) const {
        const QRect where = reference.PlaceOf(component);
        return WaitUntil(
            [&] {
                return DifferentPixels(run.Look().copy(where), expected.copy(where)) <= allowed;
            },
            timeout);
    }

    // Games of one hit ended with End, until one ends with a score that opens the name box;
    // then the name typed into it and Add pressed.
    void AddAScore(const GameRun& run, const QString& name) {
        const QImage nameBox = reference.Render([](TVorlanDogWindow& w) {
            w.MainPnl->setEnabled(false);
            w.RecordPnl->show();
            w.AddPnl->show();
        });
        const QImage landscape =
            assets::Landscape().toImage().convertToFormat(QImage::Format_RGB32);
        const bool opened = WaitUntil(
            [&] {
                Click(run, "StartGame");
                std::optional<int> slot;
                WaitUntil([&] { return (slot = reference.DogUp(run.Look())).has_value(); }, 30s);
                if (slot) {
                    const QRect dog = reference.PlaceOf(("Dog" + std::to_string(*slot)).c_str());
                    run.ClickAt(dog.center());
                    WaitUntil(
                        [&] {
                            return DifferentPixels(run.Look().copy(dog),
                                                   landscape.copy(dog.translated(-2, -2))) == 0;
                        },
                        5s);
                }
                Click(run, "EndGameBtn");
                return Shows(run, nameBox, "AddPnl", 5s);
            },
            90s, 0ms);
        ASSERT_TRUE(opened) << "no game opened the name box";
        TypeInto(run, "Edit1", name);
        Click(run, "AddHighScore");
        const QImage added = reference.Render([](TVorlanDogWindow& w) { w.AddPnl->hide(); });
        // The reference as it was, for whatever is compared next.
        reference.Render([](TVorlanDogWindow& w) {
            w.RecordPnl->hide();
            w.MainPnl->setEnabled(true);
        });
        ASSERT_TRUE(Shows(run, added, "Label13")) << "Add did not hide the name box";
    }

    // Start, a miss, End, the options panel opened and closed: a short run.
    void PlayAShortGame() {
        Click("StartGame");
        const QImage awake = reference.Render(
            [](TVorlanDogWindow& w) { w.SleepPnl->SetCaption(QStringLiteral("Awake")); });
        ASSERT_TRUE(Shows(awake, "SleepPnl")) << "Start did not wake the game";
        game->ClickAt({40, 40});
        Click("EndGameBtn");
        const QImage asleep = reference.Render(
            [](TVorlanDogWindow& w) { w.SleepPnl->SetCaption(QStringLiteral("Sleeping")); });
        ASSERT_TRUE(Shows(asleep, "SleepPnl")) << "End did not put the game to sleep";
        Click("ShowSetUp");
        Click("SetUpDone");
    }

    ReferenceLook reference;
    std::unique_ptr<Desktop> desktop;
    std::unique_ptr<GameRun> game;
};

TEST_F(ProfileRun, AFirstRunWritesExactlyTheDefaultOptions) {
    Start(std::nullopt);
    PlayAShortGame();
    const std::optional<QByteArray> written = CloseAndRead();
    ASSERT_TRUE(written.has_value()) << "no profile was written";
    EXPECT_EQ(*written, DefaultOptions);
    EXPECT_FALSE(written->contains("High Scores"));
}

// Typed into the panel, stepped with an arrow, clamped by OK; the next run shows the values it
// read and writes them back unchanged.
TEST_F(ProfileRun, OptionsTypedInThePanelSurviveARestart) {
    Start(std::nullopt);
    Click("ShowSetUp");
    TypeInto("GameSpeedSpin", QStringLiteral("4"));
    TypeInto("NumShotsSpin", QStringLiteral("7"));
    TypeInto("NumDogsSpin", QStringLiteral("500")); // clamped to 100 when the field is left
    TypeInto("MissedSpin", QStringLiteral("25"));
    const QRect up = reference.PlaceOf("EscapeSpin");
    game->ClickAt({up.right() - 5, up.top() + 6}); // its up arrow
    Click("SetUpDone");
    const std::optional<QByteArray> first = CloseAndRead();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(*first, "[DogOptions]\n1=60\n2=100\n3=7\n4=11\n5=25\n6=4\n");

    Start(first);
    Click("ShowSetUp");
    const QImage panel = reference.Render([](TVorlanDogWindow& w) {
        const std::array<int, 6> values{60, 100, 7, 11, 25, 4};
        for (size_t i = 0; i < values.size(); ++i)
            w.Options().Field(GameOptions::Index(i)).SetValue(values[i]);
        w.MainPnl->setEnabled(false);
        w.SetUpPnl->show();
    });
    EXPECT_TRUE(Shows(panel, "SetUpPnl")) << "the panel does not show the stored options";
    Click("SetUpDone");
    EXPECT_EQ(CloseAndRead(), first) << "the second run changed the file";
}

TEST_F(ProfileRun, StoredOptionsOutOfRangeOrNoNumberAreClampedOrDefaulted) {
    Start(QByteArray("[DogOptions]\n1=5\n2=abc\n3=999\n4=-7\n5=0x20\n6=9\n"));
    EXPECT_EQ(CloseAndRead(), QByteArray("[DogOptions]\n1=20\n2=10\n3=50\n4=10\n5=32\n6=5\n"));
}

// Ten real hits win the game; the name box opens, a name is typed and Add pressed; the file
// then holds "<score> <name>" as the first entry, above the older one.
TEST_F(ProfileRun, AWonGameWithANameAddedIsStoredFirstUnderTheFixedEntry) {
    Start(QByteArray("[DogOptions]\n6=5\n[High Scores]\n5 Low=\n"));
    const QImage nameBox = reference.Render([](TVorlanDogWindow& w) {
        w.MainPnl->setEnabled(false);
        w.RecordPnl->show();
        w.AddPnl->show();
    });
    const QRect box = reference.PlaceOf("AddPnl");
    const QImage landscape = assets::Landscape().toImage().convertToFormat(QImage::Format_RGB32);
    Click("StartGame");
    // Shoots every dog that shows until the name box opens; a dog missed or escaped costs
    // points, not the test.
    const bool opened = WaitUntil(
        [&] {
            const QImage look = game->Look();
            if (DifferentPixels(look.copy(box), nameBox.copy(box)) == 0)
                return true;
            if (const std::optional<int> slot = reference.DogUp(look)) {
                const QRect dog = reference.PlaceOf(("Dog" + std::to_string(*slot)).c_str());
                game->ClickAt(dog.center());
                WaitUntil(
                    [&] {
                        return DifferentPixels(game->Look().copy(dog),
                                               landscape.copy(dog.translated(-2, -2))) == 0;
                    },
                    1s);
            }
            return false;
        },
        200s, 0ms);
    ASSERT_TRUE(opened) << "the name box did not open";
    const QImage won = game->Look();

    TypeInto("Edit1", QStringLiteral("Ace Pilot"));
    Click("AddHighScore");
    const QImage added = reference.Render([](TVorlanDogWindow& w) { w.AddPnl->hide(); });
    EXPECT_TRUE(Shows(added, "Label13")) << "Add did not hide the name box";

    const std::optional<QByteArray> written = CloseAndRead();
    ASSERT_TRUE(written.has_value());
    const qsizetype section = written->indexOf("[High Scores]\n");
    ASSERT_GE(section, 0) << written->toStdString();
    const QList<QByteArray> entries = written->mid(section).split('\n');
    ASSERT_GE(entries.size(), 3);
    const QByteArray first = entries[1];
    ASSERT_TRUE(first.endsWith(" Ace Pilot=")) << first.toStdString();
    const QByteArray score = first.left(first.indexOf(' '));
    EXPECT_GT(score.toInt(), 0);
    EXPECT_EQ(entries[2], "5 Low=");

    // The score filed is the one the winning hit showed.
    const QImage scoreShown = reference.Render(
        [&](TVorlanDogWindow& w) { w.ScorePnl->SetCaption(QString::fromLatin1(score)); });
    const QRect cell = reference.PlaceOf("ScorePnl");
    EXPECT_EQ(DifferentPixels(won.copy(cell), scoreShown.copy(cell)), 0) << score.toStdString();
}

// Neither the program's folder nor the configuration folder takes the profile: the close
// request shows "Unable to write to ..." in the failure box, OK ends the program, and no file
// is left behind.
TEST_F(ProfileRun, WithNowhereToWriteTheMessageShowsAndTheProgramStillEnds) {
    GameRun::Setup setup;
    setup.profile.reset();
    setup.readOnlyFolder = true;
    setup.readOnlyConfig = true;
    Start(setup);
    desktop->RequestClose(game->Window());

    QString box;
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (const QString& id : desktop->FindWindows(QStringLiteral("Varmintix")))
                if (id != game->Window())
                    box = id;
            return !box.isEmpty();
        },
        10s))
        << "no message box opened";
    EXPECT_FALSE(game->WaitForExit(300ms)) << "the program ended before the box was closed";

    // The message in the box's own label, looked for in the real box. The box's width depends
    // on the screen, so the label is laid out as wide as the real one, to wrap where it does.
    QMessageBox expected(QMessageBox::Critical, QStringLiteral("Varmintix"),
                         "Unable to write to " + game->ConfigProfilePath() + '.', QMessageBox::Ok);
    expected.show();
    // OK sits centred at the bottom of its box, in the game's style, however wide the box.
    const QAbstractButton* ok = expected.button(QMessageBox::Ok);
    const QPoint okCentre = ok->mapTo(&expected, ok->rect().center());
    const QPoint fromBottomMiddle(okCentre.x() - expected.width() / 2,
                                  expected.height() - okCentre.y());
    auto* label = expected.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr);
    const QRect where = desktop->Geometry(box);
    const int labelWidth = where.width() - (expected.width() - label->width());
    label->setFixedSize(labelWidth, label->heightForWidth(labelWidth));
    const QImage text = label->grab().toImage();
    const QImage shown = desktop->Screenshot().copy(where);
    EXPECT_TRUE(Contains(shown, text)) << "the box does not show the message";

    desktop->ClickAt(
        {where.center().x() + fromBottomMiddle.x(), where.bottom() - fromBottomMiddle.y()});
    ASSERT_TRUE(game->WaitForExit(10s)) << "the program did not end after the box";
    EXPECT_EQ(game->ExitStatus(), QProcess::NormalExit);
    EXPECT_EQ(game->ExitCode(), 0);
    EXPECT_FALSE(game->Profile().has_value()) << "a profile was written after all";
    const QStringList left = QDir(game->Folder()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(left, (QStringList{"varmintix"})) << "a temporary file was left";
}

// A system-wide install: the program's folder is read-only, so the profile goes to the
// player's configuration folder, made by the first save.
TEST_F(ProfileRun, AReadOnlyProgramFolderKeepsTheProfileInTheConfigurationFolder) {
    GameRun::Setup setup;
    setup.profile.reset();
    setup.readOnlyFolder = true;
    Start(setup);
    PlayAShortGame();
    const std::optional<QByteArray> beside = CloseAndRead();
    EXPECT_FALSE(beside.has_value()) << "a profile appeared beside the program";
    QFile config(game->ConfigProfilePath());
    ASSERT_TRUE(config.open(QIODevice::ReadOnly)) << "no profile in the configuration folder";
    EXPECT_EQ(config.readAll(), DefaultOptions);
}

// A folder name that is not UTF-8 (here Latin-1 "run-café"): the profile beside the program is
// read and written, whichever folder the program is started from, and nothing lands there.
class ProfileInAByteNamedFolder : public ProfileRun, public ::testing::WithParamInterface<bool> {};

TEST_P(ProfileInAByteNamedFolder, IsReadAndWrittenBesideTheProgram) {
    GameRun::Setup setup;
    setup.profile = QByteArray("[DogOptions]\n6=4\n");
    setup.programFolder = "run-caf\xe9";
    setup.startInProgramFolder = GetParam();
    Start(setup);
    EXPECT_EQ(CloseAndRead(), QByteArray("[DogOptions]\n6=4\n1=60\n2=10\n3=50\n4=10\n5=10\n"))
        << "the stored speed was not read, or the profile went elsewhere";
    if (!GetParam()) {
        EXPECT_TRUE(QDir(game->StartFolder())
                        .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            << "the game wrote into the folder it was started from";
    }
}

INSTANTIATE_TEST_SUITE_P(StartedFrom, ProfileInAByteNamedFolder, ::testing::Bool(),
                         [](const auto& info) {
                             return info.param ? "InsideItsFolder" : "AnotherFolder";
                         });

// Two copies of the program on one profile, both started before either closes, each adding a
// score through its name box: closed one after the other, the file holds both scores.
TEST_F(ProfileRun, TwoCopiesOnOneProfileEachAddingAScoreKeepBoth) {
    Start(QByteArray(GameRun::FastProfile));
    GameRun::Setup besideIt;
    besideIt.besides = game.get();
    GameRun second(*desktop, besideIt);
    // No window manager places them: the second goes beside the first while the first plays,
    // then over it.
    second.MoveTo({game->Geometry().right() + 1, game->Geometry().top()});
    AddAScore(*game, QStringLiteral("AliceA"));
    second.MoveTo(game->Geometry().topLeft());
    AddAScore(second, QStringLiteral("BobB"));

    ASSERT_TRUE(CloseAndRead(*game).has_value());
    const std::optional<QByteArray> written = CloseAndRead(second);
    ASSERT_TRUE(written.has_value());
    const QList<QByteArray> lines = written->split('\n');
    const auto holds = [&](const QByteArray& name) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const QByteArray& line) { return line.endsWith(" " + name + "="); });
    };
    EXPECT_TRUE(written->contains("[High Scores]\n")) << written->toStdString();
    EXPECT_TRUE(holds("AliceA")) << written->toStdString();
    EXPECT_TRUE(holds("BobB")) << written->toStdString();
}

// The same short run twice, the second from what the first left: not a byte changes, and lines
// the game does not know stay.
TEST_F(ProfileRun, ASecondRunLeavesTheProfileAsTheFirstDid) {
    Start(QByteArray("; kept by hand\n[Other]\nx=1\n[DogOptions]\n6=5\n"
                     "[High Scores]\n900 Ace=\n640 Rookie=\n"));
    PlayAShortGame();
    const std::optional<QByteArray> first = CloseAndRead();
    ASSERT_TRUE(first.has_value());
    EXPECT_TRUE(first->startsWith("; kept by hand\n[Other]\nx=1\n"));
    EXPECT_TRUE(first->contains("[High Scores]\n900 Ace=\n640 Rookie=\n"));

    Start(first);
    PlayAShortGame();
    EXPECT_EQ(CloseAndRead(), first);
}

} // namespace
} // namespace varmintix::e2e
