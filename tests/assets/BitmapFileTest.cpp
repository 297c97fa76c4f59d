/*
 * Tests the bitmap decoder from two sides. The embedded bitmaps are compared with what Qt reads
 * from the same bytes, and a tiny bitmap built in memory covers row order and refusals. Each
 * damage case changes a fresh copy of that tiny file, so the offsets in the table depend on the
 * layout TinyBitmap writes.
 */
#include "BitmapFile.h"

#include <QImage>
#include <QResource>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

namespace {

using varmintix::assets::DecodeBitmap;

// A missing resource gives an empty array, which the caller's assertion reports by name.
QByteArray ResourceBytes(const QString& path) {
    const QResource resource(path);
    return resource.isValid() ? resource.uncompressedData() : QByteArray();
}

const char* const EmbeddedBitmaps[] = {
    "pictures/Landscape", "pictures/DOGHEAD",    "pictures/Start", "pictures/Reload",
    "pictures/CheckMark", "pictures/MAINICON",   "cursors/SIGHT",  "cursors/SIGHT-mask",
    "cursors/RELOAD",     "cursors/RELOAD-mask",
};

// Qt's own bitmap reader is the reference: every pixel, in every embedded bitmap.
TEST(DecodeBitmap, GivesEveryEmbeddedBitmapPixelForPixelAsQtReadsIt) {
    for (const char* name : EmbeddedBitmaps) {
        const QByteArray bytes = ResourceBytes(QString(":/varmintix/%1.bmp").arg(name));
        ASSERT_FALSE(bytes.isEmpty()) << name;
        const QImage reference = QImage::fromData(bytes, "BMP");
        ASSERT_FALSE(reference.isNull()) << name;
        const std::optional<QImage> decoded = DecodeBitmap(bytes);
        ASSERT_TRUE(decoded) << name;
        // The format is checked by itself, because the pixel comparison below converts both images
        // to RGB32 and would hide a difference.
        const bool twoColours = reference.colorCount() == 2;
        EXPECT_EQ(decoded->format(), twoColours ? QImage::Format_Mono : QImage::Format_RGB32)
            << name;
        EXPECT_EQ(decoded->convertToFormat(QImage::Format_RGB32),
                  reference.convertToFormat(QImage::Format_RGB32))
            << name;
    }
}

// A 3 x 2 bitmap of 4 bits a pixel, written by hand; `edit` damages it.
QByteArray TinyBitmap(bool topDown = false) {
    QByteArray b;
    // Bitmap fields are little-endian: the low byte goes first, whatever the host's order.
    const auto put16 = [&](uint32_t v) { b.append(char(v & 0xFF)).append(char(v >> 8 & 0xFF)); };
    const auto put32 = [&](uint32_t v) { put16(v & 0xFFFF), put16(v >> 16); };
    // File header, info header and three colours of four bytes: the pixels start at byte 66, and
    // two rows of four bytes make the file 74 bytes long.
    const uint32_t offset = 14 + 40 + 4 * 3;
    b.append("BM");
    put32(offset + 2 * 4), put32(0), put32(offset);
    // A negative height marks rows stored from the top down; -2 is written as its unsigned bit
    // pattern.
    put32(40), put32(3), put32(topDown ? uint32_t(-2) : 2u), put16(1), put16(4);
    put32(0), put32(8), put32(2835), put32(2835), put32(3), put32(0);
    for (QRgb c : {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)})
        b.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c))).append('\0');
    // First stored row: 0 1 2, second: 2 1 0 (padded to four bytes).
    b.append("\x01\x20\0\0", 4).append("\x21\x00\0\0", 4);
    return b;
}

TEST(DecodeBitmap, ReadsRowsBottomUpOrTopDownAsTheHeightSays) {
    const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), blue = qRgb(0, 0, 255);
    for (const bool topDown : {false, true}) {
        const std::optional<QImage> image = DecodeBitmap(TinyBitmap(topDown));
        ASSERT_TRUE(image) << topDown;
        ASSERT_EQ(image->size(), QSize(3, 2));
        // Bottom-up, the row stored first is the lower one, y = 1.
        const int first = topDown ? 0 : 1; // the first stored row
        EXPECT_EQ(image->pixel(0, first), red);
        EXPECT_EQ(image->pixel(1, first), green);
        EXPECT_EQ(image->pixel(2, first), blue);
        // The other stored row holds the indices 2 1 0, so it runs from blue to red.
        EXPECT_EQ(image->pixel(0, 1 - first), blue);
        EXPECT_EQ(image->pixel(2, 1 - first), red);
    }
}

struct Damage {
    const char* what;
    std::function<void(QByteArray&)> apply;
};

void Set32(QByteArray& b, int at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = char(v >> (8 * i) & 0xFF);
}

// Offsets into the file: 10 is where the pixels start, 18 the width, 22 the height, 28 the bits a
// pixel, 30 the compression and 46 the number of colours. Four bits hold 16 colours, so 17 is too
// many; 16 would need a table up to byte 118 of 74. Pixels at 60 would overlap the table, which
// ends at 66. The last case sets the first pixel byte to 0x31, whose index 3 is past the three
// colours 0 to 2.
const Damage Damages[] = {
    {"empty", [](QByteArray& b) { b.clear(); }},
    {"not a bitmap", [](QByteArray& b) { b[0] = 'P'; }},
    {"cut inside the header", [](QByteArray& b) { b.truncate(30); }},
    {"cut inside the pixels", [](QByteArray& b) { b.chop(1); }},
    {"24 bits a pixel", [](QByteArray& b) { b[28] = 24; }},
    {"run-length compressed", [](QByteArray& b) { b[30] = 2; }},
    {"no width", [](QByteArray& b) { Set32(b, 18, 0); }},
    {"a huge width", [](QByteArray& b) { Set32(b, 18, 0x7FFFFFFF); }},
    {"a huge height", [](QByteArray& b) { Set32(b, 22, 0x80000001); }},
    {"more colours than the depth holds", [](QByteArray& b) { Set32(b, 46, 17); }},
    {"a colour table beyond the file", [](QByteArray& b) { Set32(b, 46, 16); }},
    {"pixels before the colour table ends", [](QByteArray& b) { Set32(b, 10, 60); }},
    {"pixels beyond the file", [](QByteArray& b) { Set32(b, 10, 0xFFFFFFF0); }},
    {"a colour index beyond the table", [](QByteArray& b) { b[b.size() - 8] = char(0x31); }},
};

TEST(DecodeBitmap, RefusesDamagedBytes) {
    // The undamaged bitmap must decode, or the refusals below would prove nothing about the
    // damage.
    ASSERT_TRUE(DecodeBitmap(TinyBitmap()));
    for (const Damage& d : Damages) {
        QByteArray bytes = TinyBitmap();
        d.apply(bytes);
        EXPECT_FALSE(DecodeBitmap(bytes)) << d.what;
    }
}

} // namespace
