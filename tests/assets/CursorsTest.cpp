/*
 * Tests the two cursor pictures by their pixels rather than against stored images. CursorPixels
 * sorts each pixel into a Look, and the tests then check general properties of both cursors, the
 * geometry of each shape, and the error for unknown names. The shape tests scan the whole 32 x 32
 * picture and look at neighbours, relying on pixels outside it counting as transparent.
 */
#include "Assets.h"
#include "UnknownName.h"

#include <QImage>

#include <gtest/gtest.h>

#include <string>

namespace {

using varmintix::assets::AssetError;
using varmintix::assets::CursorHotSpot;
using varmintix::assets::CursorPicture;

// What a cursor pixel shows: opaque black, opaque white, fully transparent, or anything else
// (a grey, a half-transparent pixel), which the picture must not have.
enum class Look { Transparent, White, Black, Undefined };

struct CursorPixels {
    QImage picture;

    explicit CursorPixels(const QImage& cursor) : picture(cursor) {}

    Look at(int x, int y) const {
        // Lets callers ask for neighbours of an edge pixel without checking bounds themselves.
        if (x < 0 || y < 0 || x >= 32 || y >= 32)
            return Look::Transparent;
        const QRgb pixel = picture.pixel(x, y);
        // The whole value must be zero: a pixel with no alpha but some colour left in it counts as
        // Undefined.
        if (pixel == 0u)
            return Look::Transparent;
        if (pixel == 0xFF000000u)
            return Look::Black;
        if (pixel == 0xFFFFFFFFu)
            return Look::White;
        return Look::Undefined;
    }
    int count(Look look) const {
        int n = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                n += at(x, y) == look;
        return n;
    }
};

// One cursor under two spellings, since the lookup must ignore case.
struct CursorName {
    const char* name;
    const char* otherCase;
};

class GameCursor : public ::testing::TestWithParam<CursorName> {};

TEST_P(GameCursor, IsA32PixelPictureWithAlphaAndOnlyBlackWhiteAndClearPixels) {
    EXPECT_EQ(CursorHotSpot, QPoint(15, 15));
    for (const char* name : {GetParam().name, GetParam().otherCase}) {
        const QImage cursor = CursorPicture(name);
        ASSERT_EQ(cursor.size(), QSize(32, 32)) << name;
        EXPECT_TRUE(cursor.hasAlphaChannel()) << name;
        const CursorPixels pixels(cursor);
        EXPECT_EQ(pixels.count(Look::Undefined), 0) << name;
        // The minimum counts are loose: they rule out an empty or solid picture without fixing the
        // exact drawing.
        EXPECT_GT(pixels.count(Look::Black), 40) << name;
        EXPECT_GT(pixels.count(Look::White), 40) << name;
        EXPECT_GT(pixels.count(Look::Transparent), 200) << name << ": a shape, not a block";
    }
}

INSTANTIATE_TEST_SUITE_P(Both, GameCursor,
                         ::testing::Values(CursorName{"SIGHT", "sIgHt"},
                                           CursorName{"RELOAD", "reload"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SightCursor, IsARingAndCrossLinesOfBlackEdgedInWhite) {
    const CursorPixels sight(CursorPicture("sight"));
    // Lines 31 pixels long through the hot spot, a ring 27 pixels across.
    for (int d = -15; d <= 15; ++d) {
        EXPECT_EQ(sight.at(15 + d, 15), Look::Black) << "horizontal line at " << d;
        EXPECT_EQ(sight.at(15, 15 + d), Look::Black) << "vertical line at " << d;
    }
    EXPECT_NE(sight.at(15 - 16, 15), Look::Black);
    // Column 31 is the last one in the picture, so the line must end just before it.
    EXPECT_NE(sight.at(15 + 16, 15), Look::Black);
    // Each point lies 9 pixels across and 9 down or up from the hot spot, about 12.7 away, close
    // to the ring's radius of 13.
    for (const QPoint ring : {QPoint(24, 6), QPoint(6, 24), QPoint(6, 6), QPoint(24, 24)}) {
        // Points about 13 pixels out on the diagonals, between the lines.
        bool found = false;
        // One pixel of play each way, as the ring's exact pixels on a diagonal depend on how it
        // was drawn.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                found |= sight.at(ring.x() + dx, ring.y() + dy) == Look::Black;
        EXPECT_TRUE(found) << "ring near " << ring.x() << "," << ring.y();
    }
    // About 10 pixels out on a diagonal: inside the ring and clear of both lines.
    EXPECT_EQ(sight.at(15 + 7, 15 + 7), Look::Transparent) << "the ring is hollow";
    // Every black pixel touches white, so the sight shows on dark ground too.
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            if (sight.at(x, y) != Look::Black)
                continue;
            bool rim = false;
            // Diagonal neighbours count too. The centre is black itself, so including it changes
            // nothing.
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    rim |= sight.at(x + dx, y + dy) == Look::White;
            EXPECT_TRUE(rim) << "black pixel without a white rim at " << x << "," << y;
        }
    }
}

TEST(ReloadCursor, IsAWhiteCartridgeOutlinedInBlackLyingFromTopLeftToBottomRight) {
    const CursorPixels reload(CursorPicture("Reload"));
    EXPECT_EQ(reload.at(15, 15), Look::White) << "a white body under the hot spot";
    EXPECT_NE(reload.at(5, 5), Look::Transparent) << "the case end at the top left";
    EXPECT_NE(reload.at(26, 26), Look::Transparent) << "the bullet at the bottom right";
    // The two other corners must be empty, which settles the direction in which the cartridge
    // lies.
    EXPECT_EQ(reload.at(26, 5), Look::Transparent);
    EXPECT_EQ(reload.at(5, 26), Look::Transparent);
    // The outline closes the body: no white pixel touches a transparent one.
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            if (reload.at(x, y) != Look::White)
                continue;
            // Just the four direct neighbours: white and clear may meet at a corner, as they do
            // across a diagonal outline one pixel wide. A white pixel on the picture's border
            // fails, because outside counts as transparent.
            for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                EXPECT_NE(reload.at(x + d.x(), y + d.y()), Look::Transparent)
                    << "open outline at " << x << "," << y;
            }
        }
    }
}

TEST(GameCursors, UnknownNameFailsCleanlyNamingIt) {
    // Near misses are included: a plural, and a mask that exists as an embedded bitmap but is no
    // cursor name.
    varmintix::assets::ExpectEachUnknownNameFailsNamingIt(
        [](const char* name) { return CursorPicture(name); },
        {"", "ARROW", "SIGHTS", "RELOAD-mask", "HEREDOG"});
}

} // namespace
