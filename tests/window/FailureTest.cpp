/*
 * Checks how an exception thrown in a handler reaches the player: its text is finished with a full
 * stop where needed and shown in a modal box, while the timer and the game carry on. The guard
 * catches the exception and returns first, and the box opens later from the event loop. The window
 * tests therefore set up a watcher beforehand, cause a failure, and wait for the watcher to
 * inspect and close the box.
 */
#include "WindowFixture.h"

#include "ApplicationTitle.h"
#include "HandlerGuard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QSignalSpy>

#include <stdexcept>

namespace varmintix::testing {
namespace {

TEST(FailureText, AppendsAFullStopWhenTheLastCharacterSortsAfterIt) {
    struct Case {
        const char* message;
        const char* shown;
    };
    // The cases follow character code order: '!', ')' and '-' come before '.', so nothing is
    // added, while '/', digits, '?' and letters come after it and get the stop, even where that
    // gives "Why?.".
    const std::array cases{
        Case{"Unable to write to /tmp/x.ini", "Unable to write to /tmp/x.ini."},
        Case{"Done.", "Done."},
        Case{"Ends in a slash/", "Ends in a slash/."},
        Case{"Why?", "Why?."},
        Case{"Stop!", "Stop!"},
        Case{"(aside)", "(aside)"},
        Case{"count -", "count -"},
        Case{"code 7", "code 7."},
        Case{"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FailureText(QString::fromUtf8(c.message)), QString::fromUtf8(c.shown))
            << c.message;
}

// What the failure's box looked like, and what happened while it was open.
struct BoxSeen {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QString timeCellWhileOpen;
    // Starts at -1 so that an expected 0 proves the click was really tried while the box was open.
    int32_t missesAfterClickWhileOpen = -1;
};

// Watches for a failure's box from before it can open: looks at it, lets `whileOpen` act
// while it is open, then closes it with OK.
class BoxWatcher {
public:
    explicit BoxWatcher(std::function<void(BoxSeen&)> whileOpen)
        : whileOpen_(std::move(whileOpen)) {
        // The timer also fires inside the box's own event loop, which is how the watcher gets to
        // run while the box is open. The connection ends with the timer, so it cannot outlive the
        // captured watcher.
        QObject::connect(&poll_, &QTimer::timeout, [this] { Look(); });
        poll_.start(10);
    }

    bool WaitClosed() {
        return closed_ || QTest::qWaitFor([this] { return closed_; }, 5000);
    }

    BoxSeen seen;

private:
    void Look() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // No modal widget yet, or one that is not a message box: keep polling.
        if (!box || closed_)
            return;
        // Must come before the callback, which may spin the event loop; a still running timer
        // would then enter this method again for the same box.
        poll_.stop();
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.buttons = box->standardButtons();
        whileOpen_(seen);
        closed_ = true;
        box->button(QMessageBox::Ok)->click();
    }

    std::function<void(BoxSeen&)> whileOpen_;
    QTimer poll_;
    bool closed_ = false;
};

using Failure = WindowTest;

TEST_F(Failure, AFailureInAHandlerIsShownInTheBoxWhileTicksGoOn) {
    Press(window->StartGame);
    // The timer decides when a tick runs, but game time moves only when the test advances the
    // clock.
    window->Timer1->start();              // real ticks on the fake clock
    sound.failNext = "Sound device lost"; // the miss's cue fails
    BoxWatcher watcher([&](BoxSeen& s) {
        const QString before = Cell(window->TimePnl);
        clock.Advance(3000);
        // A changed cell shows that a tick ran after the clock moved; 3000 ms must then read as 3.
        EXPECT_TRUE(QTest::qWaitFor([&] { return Cell(window->TimePnl) != before; }, 2000));
        s.timeCellWhileOpen = Cell(window->TimePnl);
        QTest::mouseClick(Handle(), Qt::LeftButton, {}, BareLandscapeInWindow());
        s.missesAfterClickWhileOpen = Model().Miss;
    });
    // Returns before the box is open, so the result has to be waited for.
    ClickBareLandscape();
    ASSERT_TRUE(watcher.WaitClosed()) << "no failure box opened";
    const BoxSeen& seen = watcher.seen;

    EXPECT_EQ(seen.title, ApplicationTitle(QCoreApplication::applicationFilePath()));
    EXPECT_EQ(seen.text, "Sound device lost.");
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(seen.timeCellWhileOpen, "3") << "the ticks went on while the box was open";
    EXPECT_EQ(seen.missesAfterClickWhileOpen, 0) << "the window took a click under the box";

    // Back in the event loop, the game goes on.
    window->Timer1->stop();
    // The count reaches 1 here, so neither the click whose cue failed nor the one under the box
    // was counted.
    ClickBareLandscape();
    EXPECT_EQ(Model().Miss, 1);
}

TEST_F(Failure, AFailureInsideTheTickShowsOnceAndLeavesTheTimerRunning) {
    QSignalSpy shown(&window->Guard(), &HandlerGuard::FailureShown);
    Press(window->StartGame);
    // The scripted source removes the number before it throws, so later ticks draw the fallback
    // and the failure happens just once.
    random.Push({3000}); // outside the pop-up draw's range
    BoxWatcher watcher([&](BoxSeen& s) {
        const QString before = Cell(window->TimePnl);
        clock.Advance(2000);
        EXPECT_TRUE(QTest::qWaitFor([&] { return Cell(window->TimePnl) != before; }, 2000));
        s.timeCellWhileOpen = Cell(window->TimePnl);
    });
    // Started only after the watcher exists, since the first tick to draw will fail.
    window->Timer1->start();
    ASSERT_TRUE(watcher.WaitClosed()) << "no failure box opened";
    const BoxSeen& seen = watcher.seen;
    EXPECT_EQ(seen.text, "scripted number outside [0, n)") << "no full stop after a bracket";
    EXPECT_EQ(seen.timeCellWhileOpen, "2");
    EXPECT_EQ(shown.count(), 1);
    // The failure must not stop the timer, or the game would freeze after the box is closed.
    EXPECT_TRUE(window->Timer1->isActive());
}

TEST(HandlerGuardRun, ReportsWhetherTheHandlerFinished) {
    QWidget owner;
    HandlerGuard guard(&owner, QStringLiteral("Title"));
    QSignalSpy shown(&guard, &HandlerGuard::FailureShown);
    int ran = 0;
    EXPECT_TRUE(guard.Run([&] { ++ran; }));
    EXPECT_FALSE(guard.Run([&] {
        ++ran;
        throw std::runtime_error("Unable to write to x.ini");
        ++ran;
    }));
    // One from each handler; the increment after the throw is not reached.
    EXPECT_EQ(ran, 2);

    // The box opens from the event loop, after the handler has returned.
    EXPECT_EQ(shown.count(), 0);
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->button(QMessageBox::Ok)->click();
    });
    closer.start(10);
    // Waits for both the signal and the closing of the box, so that no modal box outlives the
    // test.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return shown.count() == 1 && !QApplication::activeModalWidget(); }, 2000));
    // The signal's first argument is the finished text, with the stop already added.
    EXPECT_EQ(shown.front().front().toString(), "Unable to write to x.ini.");
}

} // namespace
} // namespace varmintix::testing
