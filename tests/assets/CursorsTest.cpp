#include "Assets.h"
#include "UnknownName.h"

#include <QBitmap>
#include <QImage>

#include <gtest/gtest.h>

#include <string>

namespace {

using varmintix::assets::AssetError;
using varmintix::assets::Cursor;

// What a cursor pixel shows: bitmap and mask set is black, mask alone white, neither
// transparent; a bitmap bit outside the mask has no defined look on X11.
enum class Look { Transparent, White, Black, Undefined };

struct CursorPixels {
    QImage bitmap, mask;

    explicit CursorPixels(const QCursor& cursor)
        : bitmap(cursor.bitmap().toImage().convertToFormat(QImage::Format_RGB32)),
          mask(cursor.mask().toImage().convertToFormat(QImage::Format_RGB32)) {}

    Look at(int x, int y) const {
        if (x < 0 || y < 0 || x >= 32 || y >= 32)
            return Look::Transparent;
        const bool ink = qGray(bitmap.pixel(x, y)) < 128; // a set bit is black
        const bool opaque = qGray(mask.pixel(x, y)) < 128;
        if (!opaque)
            return ink ? Look::Undefined : Look::Transparent;
        return ink ? Look::Black : Look::White;
    }
    int count(Look look) const {
        int n = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                n += at(x, y) == look;
        return n;
    }
};

struct CursorName {
    const char* name;
    const char* otherCase;
};

class GameCursor : public ::testing::TestWithParam<CursorName> {};

TEST_P(GameCursor, IsA32PixelBitmapCursorWithHotSpotInTheMiddleAndADefinedLook) {
    for (const char* name : {GetParam().name, GetParam().otherCase}) {
        const QCursor cursor = Cursor(name);
        EXPECT_EQ(cursor.shape(), Qt::BitmapCursor) << name;
        EXPECT_EQ(cursor.hotSpot(), QPoint(15, 15)) << name;
        ASSERT_EQ(cursor.bitmap().size(), QSize(32, 32)) << name;
        ASSERT_EQ(cursor.mask().size(), QSize(32, 32)) << name;
        const CursorPixels pixels(cursor);
        EXPECT_EQ(pixels.count(Look::Undefined), 0) << name;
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
    const CursorPixels sight(Cursor("sight"));
    // Lines 31 pixels long through the hot spot, a ring 27 pixels across.
    for (int d = -15; d <= 15; ++d) {
        EXPECT_EQ(sight.at(15 + d, 15), Look::Black) << "horizontal line at " << d;
        EXPECT_EQ(sight.at(15, 15 + d), Look::Black) << "vertical line at " << d;
    }
    EXPECT_NE(sight.at(15 - 16, 15), Look::Black);
    EXPECT_NE(sight.at(15 + 16, 15), Look::Black);
    for (const QPoint ring : {QPoint(24, 6), QPoint(6, 24), QPoint(6, 6), QPoint(24, 24)}) {
        // Points about 13 pixels out on the diagonals, between the lines.
        bool found = false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                found |= sight.at(ring.x() + dx, ring.y() + dy) == Look::Black;
        EXPECT_TRUE(found) << "ring near " << ring.x() << "," << ring.y();
    }
    EXPECT_EQ(sight.at(15 + 7, 15 + 7), Look::Transparent) << "the ring is hollow";
    // Every black pixel touches white, so the sight shows on dark ground too.
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            if (sight.at(x, y) != Look::Black)
                continue;
            bool rim = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    rim |= sight.at(x + dx, y + dy) == Look::White;
            EXPECT_TRUE(rim) << "black pixel without a white rim at " << x << "," << y;
        }
    }
}

TEST(ReloadCursor, IsAWhiteCartridgeOutlinedInBlackLyingFromTopLeftToBottomRight) {
    const CursorPixels reload(Cursor("Reload"));
    EXPECT_EQ(reload.at(15, 15), Look::White) << "a white body under the hot spot";
    EXPECT_NE(reload.at(5, 5), Look::Transparent) << "the case end at the top left";
    EXPECT_NE(reload.at(26, 26), Look::Transparent) << "the bullet at the bottom right";
    EXPECT_EQ(reload.at(26, 5), Look::Transparent);
    EXPECT_EQ(reload.at(5, 26), Look::Transparent);
    // The outline closes the body: no white pixel touches a transparent one.
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            if (reload.at(x, y) != Look::White)
                continue;
            for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                EXPECT_NE(reload.at(x + d.x(), y + d.y()), Look::Transparent)
                    << "open outline at " << x << "," << y;
            }
        }
    }
}

TEST(GameCursors, UnknownNameFailsCleanlyNamingIt) {
    varmintix::assets::ExpectEachUnknownNameFailsNamingIt(
        [](const char* name) { return Cursor(name); },
        {"", "ARROW", "SIGHTS", "RELOAD-mask", "HEREDOG"});
}

} // namespace
