/*
 * Checks that pictures are enlarged to the screen's scale in equal square blocks, with no
 * blending: first cursors made directly at scales 1 to 3, then the cursor, playfield and buttons
 * of a real window. Cursors come with their hot spot in one of two units, and Seen() brings both
 * to screen pixels so that one set of checks serves. The window tests take a picture with grab()
 * and compare screen pixel (x, y) with art pixel (x / scale, y / scale). These pictures are
 * converted to RGB32 first, because a pixel value includes its alpha.
 */
#include "WindowFixture.h"

#include "CursorModes.h"

namespace varmintix::testing {
namespace {

// The sight as the platform gets it, in screen pixels with its hot spot in screen pixels.
struct SeenCursor {
    QImage pixels;
    QPoint hotSpot;
};
// A hot spot in window units is multiplied by the pixmap's own ratio, so (15, 15) at ratio 2
// becomes (30, 30). One in device pixels is taken as it is.
SeenCursor Seen(const QCursor& cursor, HotSpotUnits units) {
    const QPixmap pixmap = cursor.pixmap();
    const qreal ratio = units == HotSpotUnits::WindowUnits ? pixmap.devicePixelRatio() : 1;
    return {pixmap.toImage().convertToFormat(QImage::Format_ARGB32),
            QPointF(cursor.hotSpot() * ratio).toPoint()};
}

TEST(ScaledCursor, EachPixelIsAnEqualBlockWithTheHotSpotOnTheCentrePixelsBlock) {
    const QImage sight = assets::CursorPicture(assets::SightCursorName);
    for (const HotSpotUnits units : {HotSpotUnits::DevicePixels, HotSpotUnits::WindowUnits}) {
        for (const int scale : {1, 2, 3}) {
            SCOPED_TRACE(::testing::Message() << "scale " << scale << ", units " << int(units));
            const SeenCursor seen = Seen(ScaledCursor(sight, {15, 15}, scale, units), units);
            ASSERT_EQ(seen.pixels.size(), QSize(32, 32) * scale);
            // Integer division maps each block back to its source pixel: at scale 3, columns 45 to
            // 47 are all compared with column 15.
            for (int y = 0; y < seen.pixels.height(); ++y)
                for (int x = 0; x < seen.pixels.width(); ++x)
                    ASSERT_EQ(seen.pixels.pixel(x, y), sight.pixel(x / scale, y / scale))
                        << x << "," << y;
            EXPECT_EQ(seen.hotSpot / scale, QPoint(15, 15)) << "on the block of the centre pixel";
            // This reads the enlarged picture at the hot spot itself, so a hot spot that slid onto
            // a neighbour of another colour fails here.
            EXPECT_EQ(seen.pixels.pixel(seen.hotSpot), 0xFF000000u) << "on the sight's black";
        }
    }
}

TEST(ScaledCursor, ScaleIsTheDevicePixelRatioRoundedAndNeverBelowOne) {
    struct Case {
        qreal ratio;
        int scale;
    };
    // Halves go up, 1.5 to 2 and 2.5 to 3, which rules out rounding to the even number.
    for (const Case& c : {Case{1, 1}, Case{1.25, 1}, Case{1.5, 2}, Case{2, 2}, Case{2.5, 3},
                          Case{3, 3}, Case{0.5, 1}})
        EXPECT_EQ(CursorScale(c.ratio), c.scale) << c.ratio;
}

// Both cursors have the same 64 by 64 pixels at scale 2. What differs is the ratio on the pixmap
// and, with it, the unit of the hot spot: 15 in window units is 30 in screen pixels.
TEST(ScaledCursor, WaylandGetsAPictureWithItsRatioAndX11OneInScreenPixels) {
    const QImage sight = assets::CursorPicture(assets::SightCursorName);
    const QCursor wayland = ScaledCursor(sight, {15, 15}, 2, HotSpotUnits::WindowUnits);
    EXPECT_EQ(wayland.pixmap().devicePixelRatio(), 2);
    EXPECT_EQ(wayland.hotSpot(), QPoint(15, 15));
    const QCursor x11 = ScaledCursor(sight, {15, 15}, 2, HotSpotUnits::DevicePixels);
    EXPECT_EQ(x11.pixmap().devicePixelRatio(), 1);
    EXPECT_EQ(x11.hotSpot(), QPoint(30, 30));
}

TEST_F(AtScreenScale, TheWindowRunsAtAWholeRatioWithItsSizeInWindowUnits) {
    EXPECT_EQ(window->devicePixelRatioF(), ExpectedScale());
    // The size in window units is the same at every scale; only grabbed pictures grow with it.
    EXPECT_EQ(window->size(), QSize(516, 506));
}

TEST_F(AtScreenScale, TheSightIsTheScreensScaleTimesItsSizeWithTheHotSpotOnItsCentre) {
    const int scale = ExpectedScale();
    const QCursor sight = window->ScreenCursors().Entry(SightCursorEntry);
    // The units must be those of the running platform, or the hot spot would be scaled once too
    // often or not at all.
    const SeenCursor seen = Seen(sight, PlatformHotSpotUnits());
    EXPECT_EQ(seen.pixels.size(), QSize(32, 32) * scale);
    EXPECT_EQ(seen.hotSpot / scale, QPoint(15, 15));
    Press(window->StartGame);
    EXPECT_TRUE(SameCursor(window->BackGround->cursor(), sight));
}

TEST_F(AtScreenScale, EveryPixelOfThePlayfieldAndADogIsAnEqualBlock) {
    const int scale = ExpectedScale();
    Press(window->StartGame);
    PopUp(4);
    const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), QSize(516, 506) * scale);
    // The expected picture is put together at scale 1, with the dog's pixels copied over the
    // landscape, and is enlarged only by the divisions in the comparison below.
    QImage art = assets::Landscape().toImage().convertToFormat(QImage::Format_RGB32);
    // Both positions count from the parent, so their difference is the dog's place on the
    // landscape only while the two share one parent.
    const QPoint dogAt = Dog(4)->pos() - window->BackGround->pos();
    const QImage dog = assets::DogHead().toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < dog.height(); ++y)
        for (int x = 0; x < dog.width(); ++x)
            art.setPixel(dogAt + QPoint(x, y), dog.pixel(x, y));

    // mapTo() answers in window units, while the grabbed picture is in screen pixels, hence the
    // factor.
    const QPoint origin = window->BackGround->mapTo(window.get(), QPoint(0, 0)) * scale;
    int uneven = 0;
    for (int y = 0; y < art.height() * scale; ++y)
        for (int x = 0; x < art.width() * scale; ++x)
            uneven += shot.pixel(origin + QPoint(x, y)) != art.pixel(x / scale, y / scale);
    EXPECT_EQ(uneven, 0);
}

// True when the button's face shows the picture with each pixel an equal block somewhere,
// leaving out the picture's transparent colour (its bottom-left pixel).
bool ShowsPixelArt(const QImage& face, const QImage& picture, int scale) {
    // Both images must be in the same format without alpha, as whole pixel values are compared.
    const QRgb clear = picture.pixel(0, picture.height() - 1);
    const QSize size = picture.size() * scale;
    // Each place where the enlarged picture fits is tried, up to one flush with the last row and
    // column. If the face is smaller than the picture the loops do not run and the answer is
    // false.
    for (int top = 0; top + size.height() <= face.height(); ++top) {
        for (int left = 0; left + size.width() <= face.width(); ++left) {
            bool same = true;
            for (int y = 0; same && y < size.height(); ++y) {
                for (int x = 0; same && x < size.width(); ++x) {
                    const QRgb art = picture.pixel(x / scale, y / scale);
                    // Where the art has the clear colour the button's face shows through, so
                    // anything is accepted there. The first other mismatch ends both inner loops
                    // and the search moves on by one column.
                    same = art == clear || face.pixel(left + x, top + y) == art;
                }
            }
            if (same)
                return true;
        }
    }
    return false;
}

TEST_F(AtScreenScale, ButtonPicturesShowEveryPixelAsAnEqualBlock) {
    const int scale = ExpectedScale();
    window->BuildOverlayPanels();
    window->SetUpPnl->show();
    struct Case {
        QWidget* button;
        QImage picture;
    };
    // This picture holds the normal and the greyed check side by side; an enabled button shows
    // only the left half, which is cut out below.
    const QImage check = assets::CheckMarkPicture().toImage().convertToFormat(QImage::Format_RGB32);
    for (const Case& c :
         {Case{window->StartGame, assets::StartPicture().toImage()},
          Case{window->Reload, assets::ReloadPicture().toImage()},
          Case{window->SetUpDone, check.copy(0, 0, check.width() / 2, check.height())}}) {
        const QImage face = c.button->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(ShowsPixelArt(face, c.picture.convertToFormat(QImage::Format_RGB32), scale))
            << c.button->objectName().toStdString();
    }
}

} // namespace
} // namespace varmintix::testing
