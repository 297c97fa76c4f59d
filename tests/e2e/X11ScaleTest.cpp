#include "Desktop.h"
#include "GameRun.h"
#include "ReferenceLook.h"

#include "Assets.h"

#include <gtest/gtest.h>

namespace varmintix::e2e {
namespace {

using namespace std::chrono_literals;

// X11 takes a cursor picture pixel for pixel: at twice the scale the program itself must draw
// the sight twice as large, its hot spot in screen pixels on the block of the centre pixel.
TEST(X11AtTwiceTheScale, TheSightIsTwiceItsSizeWithItsHotSpotOnItsCentre) {
    Desktop desktop({1600, 1200});
    GameRun::Setup setup;
    setup.extra.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    GameRun game(desktop, setup);
    EXPECT_EQ(game.Geometry().size(), QSize(1032, 1012));

    ReferenceLook reference;
    game.ClickAt(reference.PlaceOf("StartGame").center() * 2);
    const QPoint sky =
        game.ToScreen((reference.PlaceOf("BackGround").topLeft() + QPoint(40, 40)) * 2);
    PointerImage seen;
    EXPECT_TRUE(WaitUntil(
        [&] {
            desktop.Xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"),
                             QString::number(sky.x() + 1), QString::number(sky.y())});
            desktop.Xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"),
                             QString::number(sky.x()), QString::number(sky.y())});
            seen = desktop.Pointer();
            return seen.pixels.size() == QSize(64, 64);
        },
        20s))
        << "the pointer over the field is " << seen.pixels.width() << "x" << seen.pixels.height();
    EXPECT_EQ(seen.hotSpot, QPoint(30, 30));
    const QImage sight = assets::CursorPicture("SIGHT");
    int different = 0;
    for (int y = 0; y < seen.pixels.height(); ++y)
        for (int x = 0; x < seen.pixels.width(); ++x)
            different += seen.pixels.pixel(x, y) != sight.pixel(x / 2, y / 2);
    EXPECT_EQ(different, 0) << "the sight is not its picture with each pixel a 2 x 2 block";
}

} // namespace
} // namespace varmintix::e2e
