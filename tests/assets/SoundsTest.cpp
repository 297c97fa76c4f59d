/*
 * Checks the embedded cue sounds as files, as audio and as lookups. A parameterized suite runs
 * over the Cues table: it reads the WAVE header by hand, compares it with what WavePcm reports,
 * examines the samples, and confirms that Sound returns a view on the resource itself. Two plain
 * tests then cover the set as a whole and names that must fail.
 */
#include "Assets.h"
#include "UnknownName.h"

#include <QByteArray>
#include <QResource>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <string_view>

namespace {

namespace cue = varmintix::cue;
using varmintix::assets::AssetError;
using varmintix::assets::Sound;
using varmintix::assets::WavePcm;

struct Cue {
    std::string_view name;
    double seconds;
};

// The cues and their lengths as the game's sound table gives them.
constexpr Cue Cues[] = {
    {cue::HereDog, 0.61},   {cue::DeadDog, 0.79},   {cue::Win, 0.47},       {cue::Misses[0], 0.36},
    {cue::Misses[1], 0.65}, {cue::Misses[2], 0.58}, {cue::Misses[3], 0.62}, {cue::Empty, 0.16},
};

uint32_t Le16(const char* p) {
    return uint32_t(uint8_t(p[0])) | uint32_t(uint8_t(p[1])) << 8;
}
uint32_t Le32(const char* p) {
    return Le16(p) | Le16(p + 2) << 16;
}

class EmbeddedSound : public ::testing::TestWithParam<Cue> {};

TEST_P(EmbeddedSound, IsAWholeCanonicalWaveOfTheRightFormatAndLength) {
    const Cue cue = GetParam();
    const QByteArrayView wave = Sound(cue.name);
    // The canonical header is 44 bytes, and the last field read by hand, the data size at offset
    // 40, ends exactly there.
    ASSERT_GE(wave.size(), 44);
    const char* p = wave.data();
    EXPECT_EQ(std::string(p, 4), "RIFF");
    // The RIFF size leaves out its own tag and size field, so n sample bytes after a 44-byte
    // header give 36 + n.
    EXPECT_EQ(Le32(p + 4), uint32_t(wave.size() - 8)) << "RIFF size must cover the whole file";
    EXPECT_EQ(std::string(p + 8, 4), "WAVE");
    EXPECT_EQ(std::string(p + 12, 4), "fmt ");
    EXPECT_EQ(Le32(p + 16), 16u);
    EXPECT_EQ(Le16(p + 20), 1u) << "PCM";
    EXPECT_EQ(Le16(p + 22), 1u) << "mono";
    EXPECT_EQ(Le32(p + 24), 11025u) << "sample rate";
    EXPECT_EQ(Le32(p + 28), 11025u) << "bytes per second";
    EXPECT_EQ(Le16(p + 32), 1u) << "block align";
    EXPECT_EQ(Le16(p + 34), 8u) << "bits per sample";
    EXPECT_EQ(std::string(p + 36, 4), "data");

    const auto pcm = WavePcm(wave);
    EXPECT_EQ(pcm.sampleRate, 11025);
    EXPECT_EQ(pcm.channels, 1);
    EXPECT_EQ(pcm.bitsPerSample, 8);
    EXPECT_EQ(qsizetype(Le32(p + 40)), pcm.samples.size());
    // The samples must be a view that starts right after the header, not a copy.
    EXPECT_EQ(pcm.samples.data(), p + 44);
    // The tolerance of 0.02 seconds is about 220 samples: a cue of 0.61 seconds may have roughly
    // 6505 to 6946.
    EXPECT_NEAR(double(pcm.samples.size()) / 11025.0, cue.seconds, 0.02);
}

TEST_P(EmbeddedSound, StartsAndEndsOnSilenceWithoutClippingAndIsAudible) {
    const auto pcm = WavePcm(Sound(GetParam().name));
    // 8-bit PCM is unsigned with silence at 128, so the bytes must not be read as plain char.
    const auto* s = reinterpret_cast<const uint8_t*>(pcm.samples.data());
    const qsizetype n = pcm.samples.size();
    // Also keeps the indices of the fade check in range: with i up to 10 it reads back to s[n -
    // 11].
    ASSERT_GT(n, 100);
    EXPECT_NEAR(s[0], 128, 1) << "a jump at the start clicks";
    EXPECT_NEAR(s[n - 1], 128, 1) << "a jump at the end clicks";
    int loudest = 0;
    for (qsizetype i = 0; i < n; ++i) {
        ASSERT_GT(s[i], 0) << "clipped at sample " << i;
        ASSERT_LT(s[i], 255) << "clipped at sample " << i;
        loudest = std::max(loudest, std::abs(int(s[i]) - 128));
    }
    EXPECT_GT(loudest, 60) << "should reach at least half of full scale";
    // The first and last millisecond only fade: no step between neighbouring samples there.
    for (qsizetype i = 1; i < 11; ++i) {
        // The limit of 12 applies to each pair of neighbours, from the start forwards and from the
        // end backwards.
        EXPECT_LE(std::abs(int(s[i]) - int(s[i - 1])), 12) << "at sample " << i;
        EXPECT_LE(std::abs(int(s[n - i]) - int(s[n - 1 - i])), 12) << "at sample " << n - i;
    }
}

TEST_P(EmbeddedSound, IsFoundInAnyLetterCaseAsAViewOnTheResource) {
    const std::string upper(GetParam().name);
    std::string lower, mixed;
    // A name ABCD gives abcd in lower and AbCd in mixed.
    for (size_t i = 0; i < upper.size(); ++i) {
        lower += char(std::tolower(uint8_t(upper[i])));
        mixed += i % 2 ? lower.back() : upper[i];
    }
    const QByteArrayView view = Sound(upper);
    const QResource resource(QString(":/varmintix/sounds/%1.wav").arg(upper.c_str()));
    ASSERT_TRUE(resource.isValid());
    // Sound can return the program's own bytes only if they are stored uncompressed; compressed
    // data would have to be unpacked into a buffer first.
    EXPECT_EQ(resource.compressionAlgorithm(), QResource::NoCompression);
    EXPECT_EQ(static_cast<const void*>(view.data()), static_cast<const void*>(resource.data()))
        << "the bytes must be the program's own, not a copy";
    EXPECT_EQ(view.size(), resource.size());
    EXPECT_EQ(Sound(lower).data(), view.data());
    EXPECT_EQ(Sound(mixed).data(), view.data());
}

INSTANTIATE_TEST_SUITE_P(AllCues, EmbeddedSound, ::testing::ValuesIn(Cues),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EmbeddedSounds, AreEightDifferentSounds) {
    std::set<QByteArray> distinct;
    // The samples are compared by content, so one recording embedded under two names would leave
    // the set too small.
    for (const Cue& cue : Cues)
        distinct.insert(WavePcm(Sound(cue.name)).samples.toByteArray());
    EXPECT_EQ(distinct.size(), std::size(Cues));
}

// Stray spaces, an added extension, a folder in front and a doubled name must all fail, so a
// lookup has to match the whole name and not a part of it or a path.
TEST(EmbeddedSounds, UnknownNameFailsCleanlyNamingIt) {
    varmintix::assets::ExpectEachUnknownNameFailsNamingIt(
        [](const char* name) { return Sound(name); },
        {"", "DOG", "DOG5", "DOG0", "HEREDOG ", " WIN", "WIN.wav", "../sounds/WIN", "sounds/WIN",
         "SIGHT", "HEREDOGHEREDOG"});
}

} // namespace
