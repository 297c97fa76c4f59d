#include "PulseAudioOutput.h"
#include "GameTypes.h"
#include "SilentSoundServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace varmintix::testing {
namespace {

using namespace std::chrono_literals;

assets::PcmView Cue(std::string_view name) {
    return assets::WavePcm(assets::Sound(name));
}

// What the output says, from whichever thread says it.
class Said {
public:
    std::function<void(const std::string&)> Sink() {
        return [this](const std::string& line) {
            const std::lock_guard lock(mutex_);
            lines_.push_back(line);
        };
    }
    std::vector<std::string> Lines() {
        const std::lock_guard lock(mutex_);
        return lines_;
    }
    // Waits until something was said; false when nothing was within the timeout.
    bool Wait(std::chrono::milliseconds timeout) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (Lines().empty()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

// Points the library at one server for the life of a test.
class ServerAddress {
public:
    explicit ServerAddress(const std::string& address) {
        if (const char* was = std::getenv("PULSE_SERVER"))
            previous_ = was;
        ::setenv("PULSE_SERVER", address.c_str(), 1);
    }
    ~ServerAddress() {
        if (previous_)
            ::setenv("PULSE_SERVER", previous_->c_str(), 1);
        else
            ::unsetenv("PULSE_SERVER");
    }

private:
    std::optional<std::string> previous_;
};

TEST(PulseAudioOutput, WithoutAServerSaysSoInTheGamesWords) {
    ServerAddress none("unix:/nonexistent/varmintix-test.sock");
    Said said;
    PulseAudioOutput output({"libpulse.so.0", said.Sink()});
    output.Play(Cue(cue::HereDog));
    ASSERT_TRUE(said.Wait(10s));
    EXPECT_EQ(said.Lines()[0],
              "Varmintix plays no sound: no sound server answers (Connection refused)");
}

// Each cue calls the server again, so cues come back as soon as one is there; its lack is said
// once all the same.
TEST(PulseAudioOutput, CuesCallAMissingServerAgainAndItIsSaidOnce) {
    SilentSoundServer hangingUp(SilentSoundServer::Answer::HangUp);
    ServerAddress address(hangingUp.Address());
    Said said;
    PulseAudioOutput output({"libpulse.so.0", said.Sink()});
    // A cue asked for while a call is still under way waits for that call's end instead.
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (hangingUp.Accepted() < 4 && std::chrono::steady_clock::now() < end) {
        output.Play(Cue(cue::Empty));
        std::this_thread::sleep_for(2ms);
    }
    ASSERT_GE(hangingUp.Accepted(), 4) << "the cues did not call the server again";
    // A call is made only once the one before has ended and been said to have failed.
    ASSERT_EQ(said.Lines().size(), 1u) << said.Lines()[1];
    EXPECT_EQ(said.Lines()[0].rfind("Varmintix plays no sound: no sound server answers (", 0), 0u)
        << said.Lines()[0];
}

TEST(PulseAudioOutput, WithoutTheLibrarySaysSoOnceNamingIt) {
    Said said;
    PulseAudioOutput output({"libvarmintix-no-such-sound.so.0", said.Sink()});
    output.Play(Cue(cue::HereDog));
    ASSERT_TRUE(said.Wait(10s));
    output.Play(Cue(cue::Win));
    output.Play(Cue(cue::Empty));
    ASSERT_EQ(said.Lines().size(), 1u);
    EXPECT_EQ(said.Lines()[0].rfind("Varmintix plays no sound: ", 0), 0u) << said.Lines()[0];
    EXPECT_NE(said.Lines()[0].find("libvarmintix-no-such-sound.so.0"), std::string::npos)
        << said.Lines()[0];
}

// A server that accepts the connection and never answers makes the library wait 30 s for its
// first reply. Neither the cues nor the output's end wait for it.
TEST(PulseAudioOutput, AServerThatNeverAnswersHoldsUpNeitherCuesNorTheEnd) {
    SilentSoundServer silent;
    ServerAddress address(silent.Address());
    Said said;
    auto output =
        std::make_unique<PulseAudioOutput>(PulseAudioOutput::Setup{"libpulse.so.0", said.Sink()});
    // On a thread of its own, so that one that waits fails the test instead of hanging it.
    const auto returnsAtOnce = [&](std::function<void()> call) {
        auto called = std::async(std::launch::async, std::move(call));
        if (called.wait_for(20s) == std::future_status::ready)
            return true;
        called.wait(); // as long as it takes: the output must not go while it is in use
        return false;
    };
    ASSERT_TRUE(returnsAtOnce([&] { output->Play(Cue(cue::HereDog)); }));
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (silent.Accepted() == 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(5ms);
    ASSERT_EQ(silent.Accepted(), 1) << "the cue never reached the server";
    EXPECT_TRUE(returnsAtOnce([&] {
        for (std::string_view name : {cue::Misses[0], cue::Misses[1], cue::Empty, cue::DeadDog})
            output->Play(Cue(name));
    })) << "a cue waits on the server";
    EXPECT_TRUE(returnsAtOnce([&] { output.reset(); })) << "the end waits on the server";
    EXPECT_EQ(silent.Accepted(), 1) << "one connection, however many cues";
    EXPECT_TRUE(said.Lines().empty()) << said.Lines()[0];
}

} // namespace
} // namespace varmintix::testing
