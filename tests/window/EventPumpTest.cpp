#include "WindowFixture.h"

#include "QtEventPump.h"
#include "SystemPorts.h"

#include <QApplication>
#include <QCloseEvent>

namespace varmintix::testing {
namespace {

// The machine's clock moved so that it wraps `wrapInMs` from now.
class WrappingClock final : public Clock {
public:
    explicit WrappingClock(uint32_t wrapInMs) : offset_(0u - real_.TickCount() - wrapInMs) {}
    uint32_t TickCount() override { return real_.TickCount() + offset_; }

private:
    SteadyClock real_;
    uint32_t offset_;
};

TEST(QtEventPumpWait, HandlesPendingEventsAndReturnsAtTheDeadline) {
    struct Case {
        const char* what;
        uint32_t wrapInMs; // 0: no wrap during the wait
        uint32_t waitMs;
    };
    const std::array cases{Case{"plain wait", 0, 30}, Case{"across the wrap", 3, 30},
                           Case{"a single millisecond", 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SteadyClock steady;
        WrappingClock wrapping(c.wrapInMs);
        Clock& clock = c.wrapInMs ? static_cast<Clock&>(wrapping) : steady;
        QtEventPump pump(clock);
        bool handled = false;
        QTimer::singleShot(0, [&] { handled = true; });
        const uint32_t t0 = clock.TickCount();
        EXPECT_TRUE(pump.WaitHandlingEvents(t0, c.waitMs));
        EXPECT_GE(clock.TickCount() - t0, c.waitMs);
        EXPECT_TRUE(handled);
    }
}

TEST(QtEventPumpWait, AWaitAlreadyPastItsDeadlineHandlesNothing) {
    SteadyClock clock;
    QtEventPump pump(clock);
    bool handled = false;
    QTimer::singleShot(0, [&] { handled = true; });
    EXPECT_TRUE(pump.WaitHandlingEvents(clock.TickCount() - 10, 5));
    EXPECT_FALSE(handled);
    QApplication::processEvents();
    EXPECT_TRUE(handled);
}

// Asks the window to close from inside the first pacing wait, then waits on the real pump.
class ClosingPump final : public EventPump {
public:
    explicit ClosingPump(Clock& clock) : real_(clock) {}
    bool WaitHandlingEvents(uint32_t t0, uint32_t ms) override {
        const bool first = waits++ == 0;
        if (first && window)
            QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
        // On a loaded machine the first 5 ms may be gone before the wait begins, and a wait
        // already over handles no events; give the close request time to arrive.
        const bool goOn = real_.WaitHandlingEvents(t0, first ? ms + 1000 : ms);
        results.push_back(goOn);
        return goOn;
    }

    QWidget* window = nullptr;
    int waits = 0;
    std::vector<bool> results;

private:
    QtEventPump real_;
};

class ClosedWindow : public TVorlanDogWindow {
public:
    using TVorlanDogWindow::TVorlanDogWindow;
    int closeRequests = 0;

protected:
    void closeEvent(QCloseEvent* event) override {
        ++closeRequests;
        TVorlanDogWindow::closeEvent(event);
    }
};

// The player closes the window while a tick waits: the tick finishes without its draw,
// then the event loop ends, and the window is still there to be destroyed by its owner.
TEST(QtEventPumpWait, ACloseRequestDuringTheWaitEndsTheProgramAfterTheTick) {
    SteadyClock clock;
    ScriptedRandom random;
    ClosingPump pump(clock);
    RecordingCueOutput sound;
    ClosedWindow window({clock, random, pump, sound});
    pump.window = &window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.ButtonsClick(window.StartGame);

    bool timedOut = false;
    QTimer::singleShot(5000, [&] {
        timedOut = true;
        QApplication::quit();
    });
    const int code = QApplication::exec();

    EXPECT_FALSE(timedOut) << "the event loop did not end after the close";
    EXPECT_EQ(code, 0);
    EXPECT_EQ(window.closeRequests, 1);
    EXPECT_FALSE(window.isVisible());
    ASSERT_EQ(pump.results.size(), 1u) << "one wait, then no further tick";
    EXPECT_FALSE(pump.results.front()) << "the wait reported the quitting application";
    EXPECT_TRUE(random.ranges.empty()) << "no draw after the quitting wait";
    EXPECT_TRUE(window.Model().State().Running) << "closing does not end the game";
}

} // namespace
} // namespace varmintix::testing
