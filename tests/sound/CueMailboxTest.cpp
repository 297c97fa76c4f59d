/*
 * Checks how cues and the request to quit pass through a mailbox to a thread sleeping on its
 * descriptor. Posting or quitting makes the descriptor readable, and draining quiets it again.
 * Taking hands over the waiting cue once, whereas a request to quit shows in every later take.
 */
#include "CueMailbox.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include <poll.h>

namespace varmintix::testing {
namespace {

using namespace std::chrono_literals;

// Polling reads nothing, so asking leaves the ring in place. A timeout of 0 returns at once;
// running out of time and a poll error both give false.
bool Rung(const CueMailbox& mailbox, int timeoutMs = 0) {
    pollfd wake{mailbox.WakeDescriptor(), POLLIN, 0};
    return ::poll(&wake, 1, timeoutMs) == 1;
}

// The tests tell cues apart by address, so both live at namespace scope and outlast each mailbox.
const WidenedCue First{{1}, 11025, 1};
const WidenedCue Second{{2}, 11025, 1};

TEST(CueMailbox, OnlyTheLatestCueIsTakenAndOnlyOnce) {
    CueMailbox mailbox;
    EXPECT_FALSE(mailbox.Take().cue.has_value());
    mailbox.Post({&First, {}});
    mailbox.Post({&Second, {}});
    const CueMailbox::Mail mail = mailbox.Take();
    ASSERT_TRUE(mail.cue.has_value());
    EXPECT_EQ(mail.cue->cue, &Second) << "a cue not yet taken is cut by the next";
    EXPECT_FALSE(mail.quit);
    EXPECT_FALSE(mailbox.Take().cue.has_value());
}

TEST(CueMailbox, PostingAndQuittingRingUntilDrained) {
    CueMailbox mailbox;
    EXPECT_FALSE(Rung(mailbox));
    mailbox.Post({&First, {}});
    EXPECT_TRUE(Rung(mailbox));
    mailbox.Drain();
    EXPECT_FALSE(Rung(mailbox));
    mailbox.Quit();
    EXPECT_TRUE(Rung(mailbox));
    EXPECT_TRUE(mailbox.Take().quit);
    EXPECT_TRUE(mailbox.Take().quit) << "quitting stays asked";
}

// The sound thread sleeps on the descriptor: a cue posted from another thread wakes it.
TEST(CueMailbox, ACuePostedFromAnotherThreadWakesTheOneWaiting) {
    CueMailbox mailbox;
    auto woken = std::async(std::launch::async, [&] { return Rung(mailbox, 60'000); });
    std::this_thread::sleep_for(10ms); // most often the wait has begun by now; either way
    mailbox.Post({&First, {}});
    ASSERT_EQ(woken.wait_for(30s), std::future_status::ready);
    EXPECT_TRUE(woken.get());
    EXPECT_EQ(mailbox.Take().cue->cue, &First);
}

} // namespace
} // namespace varmintix::testing
