/*
 * Feeds raw PCM bytes to WidenedCues::Of and checks the 16-bit samples, rate and channels it hands
 * back, or the null it gives for a format it refuses. The caching test compares returned pointers,
 * because the address of a kept cue is its identity. Every test builds its own WidenedCues, so no
 * cue kept by one can answer for another.
 */
#include "WidenedCues.h"
#include "GameTypes.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace varmintix::testing {
namespace {

// The view points into the caller's vector, so the vector must outlive it.
assets::PcmView Pcm(const std::vector<char>& bytes, int bits, int channels = 1, int rate = 11025) {
    return {QByteArrayView(bytes.data(), qsizetype(bytes.size())), rate, channels, bits};
}

// 128 is the silence of an 8-bit cue and must come out as 0: a stream of anything else
// between cues is heard.
TEST(WidenedCues, EightBitSamplesBecomeSixteenBitsAroundTrueSilence) {
    const std::vector<char> bytes{char(0x80), char(0x81), char(0x7f), char(0x00), char(0xff)};
    WidenedCues widened;
    const WidenedCue* cue = widened.Of(Pcm(bytes, 8));
    ASSERT_NE(cue, nullptr);
    // Each sample is (byte - 128) * 256: 0x81 gives 256, 0x00 gives -32768 and 0xff gives 127 *
    // 256 = 32512.
    EXPECT_EQ(cue->samples, (std::vector<int16_t>{0, 256, -256, -32768, 32512}));
    EXPECT_EQ(cue->rate, 11025);
    EXPECT_EQ(cue->channels, 1);
}

TEST(WidenedCues, SixteenBitSamplesAreTakenAsTheyAreEvenAtAnOddAddress) {
    // The leading 0 is only padding that shifts the samples by one byte. The rest are low byte
    // first: 0x34 0x12 is 0x1234.
    const std::vector<char> bytes{0, 0x34, 0x12, char(0xff), char(0xff), 0x00, char(0x80)};
    WidenedCues widened;
    const WidenedCue* cue = widened.Of({QByteArrayView(bytes.data() + 1, 6), 22050, 1, 16});
    ASSERT_NE(cue, nullptr);
    EXPECT_EQ(cue->samples, (std::vector<int16_t>{0x1234, -1, -32768}));
    EXPECT_EQ(cue->rate, 22050);
}

TEST(WidenedCues, APartFrameAtTheEndIsLeftOut) {
    const std::vector<char> bytes{char(0x80), char(0x90), char(0xa0)};
    WidenedCues widened;
    const WidenedCue* cue = widened.Of(Pcm(bytes, 8, 2));
    ASSERT_NE(cue, nullptr);
    // Two channels take two bytes a frame, so 0xa0 has no partner and is dropped; 0x90 is 144 -
    // 128 = 16 above silence.
    EXPECT_EQ(cue->samples, (std::vector<int16_t>{0, 16 * 256}));
    EXPECT_EQ(cue->channels, 2);
}

TEST(WidenedCues, FormatsNoServerIsGivenPlayNothing) {
    // Twelve bytes split evenly into 3-byte and 4-byte samples, so a part frame cannot be the
    // cause of a null.
    const std::vector<char> bytes(12, char(0x80));
    struct Case {
        const char* what;
        int bits, channels, rate;
    };
    for (const Case& c : {Case{"24 bits", 24, 1, 11025}, Case{"32 bits", 32, 1, 11025},
                          Case{"no channels", 8, 0, 11025}, Case{"no rate", 8, 1, 0}}) {
        WidenedCues widened;
        EXPECT_EQ(widened.Of(Pcm(bytes, c.bits, c.channels, c.rate)), nullptr) << c.what;
    }
}

// Each embedded cue costs its widening once, on its first play; later plays reuse it.
TEST(WidenedCues, EachCueIsWidenedOnceAndKept) {
    WidenedCues widened;
    const assets::PcmView win = assets::WavePcm(assets::Sound(cue::Win));
    const WidenedCue* first = widened.Of(win);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->samples.size(), size_t(win.samples.size()));
    EXPECT_EQ(widened.Of(assets::WavePcm(assets::Sound("win"))), first);
    const WidenedCue* other = widened.Of(assets::WavePcm(assets::Sound(cue::Empty)));
    EXPECT_NE(other, first);
    EXPECT_EQ(widened.Of(win), first) << "a second cue moved the first";
}

} // namespace
} // namespace varmintix::testing
