/*
 * Feeds WavePcm with WAVE files assembled in memory and with damaged copies of a real cue. Le,
 * Chunk, FmtChunk and Riff nest to build a file from the inside out, each adding its own length
 * field, so a test states just the field it wants to be odd. Rejection must come as an AssetError,
 * and accepted files must give samples that lie within the input buffer.
 */
#include "Assets.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using varmintix::assets::AssetError;
using varmintix::assets::Sound;
using varmintix::assets::WavePcm;

// Low byte first: 11025 is 0x2B11, so Le(11025, 2) gives 11 2B. At most four bytes make sense, as
// the shift must stay below 32.
QByteArray Le(uint32_t v, int bytes) {
    QByteArray out;
    for (int i = 0; i < bytes; ++i)
        out.append(char(v >> (8 * i)));
    return out;
}

// The id must have four characters. The length field leaves out the pad byte: a body of "abc" is
// recorded as 3 but takes 4 bytes, 12 with the chunk's header.
QByteArray Chunk(const char* id, const QByteArray& body) {
    QByteArray out = QByteArray(id, 4) + Le(uint32_t(body.size()), 4) + body;
    if (body.size() % 2)
        out.append('\0');
    return out;
}

// The defaults describe an ordinary 8-bit mono file at 11025 Hz, and a test overrides single
// fields. A negative blockAlign asks for the computed value; size is the length of the chunk's
// body.
struct Format {
    uint32_t tag = 1, channels = 1, rate = 11025, bits = 8;
    int blockAlign = -1; // worked out from channels and bits
    int size = 16;
};

QByteArray FmtChunk(const Format& f) {
    // Two channels of 16 bits give 4 bytes per frame, and so 44100 bytes per second.
    const uint32_t align = f.blockAlign >= 0 ? uint32_t(f.blockAlign) : f.channels * f.bits / 8;
    QByteArray body = Le(f.tag, 2) + Le(f.channels, 2) + Le(f.rate, 4) + Le(f.rate * align, 4) +
                      Le(align, 2) + Le(f.bits, 2);
    // The fields fill 16 bytes. A size of 14 cuts off the bits field, while 18 adds two zero
    // bytes.
    body.resize(f.size, '\0');
    return Chunk("fmt ", body);
}

// The size counts the WAVE tag and the chunks, but not the first 8 bytes.
QByteArray Riff(const QByteArray& chunks) {
    return "RIFF" + Le(uint32_t(4 + chunks.size()), 4) + "WAVE" + chunks;
}

// Six bytes are six 8-bit mono frames but one and a half frames of 16-bit stereo, which is why the
// stereo cases take 4 bytes for a whole frame and 5 for a broken one.
const QByteArray Samples = QByteArray("\x80\x90\xa0\x90\x80\x70", 6);

struct Malformed {
    const char* what;
    QByteArray bytes;
};

std::vector<Malformed> MalformedFiles() {
    const QByteArray good = Riff(FmtChunk({}) + Chunk("data", Samples));
    QByteArray notRiff = good;
    notRiff[0] = 'X';
    QByteArray notWave = good;
    notWave[8] = 'A';
    QByteArray runsPast = good;
    runsPast.chop(3); // the data chunk claims more than there is
    // The chunk's body starts at offset 44. Adding 0xfffffff0 in 32 bits wraps round to 28, which
    // looks like a valid end, so the bounds check must not overflow.
    QByteArray hugeChunk = Riff(FmtChunk({}) + "data" + Le(0xfffffff0u, 4) + Samples);
    QByteArray riffTooShort = good;
    // A RIFF size of 20 ends the file at offset 28, while the format body runs from 20 to 36.
    riffTooShort.replace(4, 4, Le(20, 4)); // ends inside the format chunk
    return {
        {"empty", QByteArray()},
        {"shorter than a header", QByteArray("RIFF\x04\0\0\0WAV", 11)},
        {"not RIFF", notRiff},
        {"not WAVE", notWave},
        {"chunk past the end", runsPast},
        {"chunk length near 4 GiB", hugeChunk},
        {"RIFF size cuts the format chunk", riffTooShort},
        {"no format chunk", Riff(Chunk("data", Samples))},
        {"no data chunk", Riff(FmtChunk({}))},
        {"format chunk too short", Riff(FmtChunk({.size = 14}) + Chunk("data", Samples))},
        {"not PCM", Riff(FmtChunk({.tag = 3}) + Chunk("data", Samples))},
        {"no channels", Riff(FmtChunk({.channels = 0}) + Chunk("data", Samples))},
        {"no sample rate", Riff(FmtChunk({.rate = 0}) + Chunk("data", Samples))},
        {"12-bit samples", Riff(FmtChunk({.bits = 12}) + Chunk("data", Samples))},
        {"frame size wrong", Riff(FmtChunk({.blockAlign = 3}) + Chunk("data", Samples))},
        {"data ends inside a frame",
         Riff(FmtChunk({.channels = 2, .bits = 16}) + Chunk("data", Samples.left(5)))},
    };
}

TEST(WavePcm, RejectsMalformedFilesWithAnAssetError) {
    for (const Malformed& m : MalformedFiles()) {
        // An exact-size copy, so reading past its end is caught by the sanitizer build.
        const std::vector<char> bytes(m.bytes.begin(), m.bytes.end());
        EXPECT_THROW(WavePcm(QByteArrayView(bytes.data(), qsizetype(bytes.size()))), AssetError)
            << m.what;
    }
}

// The format may come after the data, so the parser has to keep the samples until it knows how to
// check them. Bytes beyond the RIFF size must be ignored.
TEST(WavePcm, FindsTheFormatAndSamplesPastOtherChunks) {
    const struct {
        const char* what;
        QByteArray bytes;
        int channels, bits;
    } cases[] = {
        {"plain", Riff(FmtChunk({}) + Chunk("data", Samples)), 1, 8},
        {"odd-sized chunk first, with its pad byte",
         Riff(Chunk("LIST", "abc") + FmtChunk({}) + Chunk("data", Samples)), 1, 8},
        {"data before format", Riff(Chunk("data", Samples) + FmtChunk({})), 1, 8},
        {"longer format chunk", Riff(FmtChunk({.size = 18}) + Chunk("data", Samples)), 1, 8},
        {"16-bit stereo",
         Riff(FmtChunk({.channels = 2, .bits = 16}) + Chunk("data", Samples.left(4))), 2, 16},
        {"trailing bytes after the RIFF", Riff(FmtChunk({}) + Chunk("data", Samples)) + "junk", 1,
         8},
    };
    for (const auto& c : cases) {
        // The samples point into c.bytes, which must outlive pcm.
        const auto pcm = WavePcm(c.bytes);
        EXPECT_EQ(pcm.sampleRate, 11025) << c.what;
        EXPECT_EQ(pcm.channels, c.channels) << c.what;
        EXPECT_EQ(pcm.bitsPerSample, c.bits) << c.what;
        const QByteArray expected = c.bits == 16 ? Samples.left(4) : Samples;
        EXPECT_EQ(pcm.samples.toByteArray(), expected) << c.what;
        EXPECT_GE(pcm.samples.data(), c.bytes.constData()) << "a view into the file: " << c.what;
        EXPECT_LE(pcm.samples.data() + pcm.samples.size(), c.bytes.constData() + c.bytes.size())
            << c.what;
    }
}

TEST(WavePcm, NeverReadsOutsideACutOrDamagedFile) {
    const QByteArrayView real = Sound("EMPTY");
    // Every cut of the file, and every header byte set to 0x00 and 0xff.
    std::vector<std::vector<char>> variants;
    // Gives 65 cuts, from empty to 64 bytes, and needs a real file of at least that length.
    for (qsizetype n = 0; n <= 64; ++n)
        variants.emplace_back(real.begin(), real.begin() + n);
    variants.emplace_back(real.begin(), real.end() - 1);
    for (qsizetype i = 0; i < 44; ++i) {
        for (char value : {'\0', '\xff'}) {
            std::vector<char> damaged(real.begin(), real.end());
            // A byte that already has this value leaves the file intact, and such a variant should
            // parse.
            damaged[size_t(i)] = value;
            variants.push_back(std::move(damaged));
        }
    }
    int parsed = 0, rejected = 0;
    for (const std::vector<char>& v : variants) {
        try {
            const auto pcm = WavePcm(QByteArrayView(v.data(), qsizetype(v.size())));
            EXPECT_GE(pcm.samples.data(), v.data());
            EXPECT_LE(pcm.samples.data() + pcm.samples.size(), v.data() + v.size());
            ++parsed;
        } catch (const AssetError&) {
            ++rejected;
        }
    }
    // Some damage is harmless (a byte rate, say) and some fatal: both paths ran.
    EXPECT_GT(parsed, 0);
    // There are 66 cut files, these 65 and the one missing its last byte, plus 88 damaged ones.
    // The limit asks for at least as many rejections as there are cuts.
    EXPECT_GT(rejected, 65);
}

} // namespace
