/*
 * Checks the embedded pictures at two levels: the raw BMP bytes and decoded images straight from
 * the Qt resources, and the pixmaps and icon that the assets functions hand out. The button tests
 * join the two, using the raw image to predict which pixels of the pixmap must be transparent. The
 * landscape tests also use the window description's coordinates, so that moving a dog or redrawing
 * the background can fail here. Expected sizes stand in tables that the tests loop over.
 */
#include "Assets.h"
#include "WindowDescription.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QResource>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

namespace {

namespace assets = varmintix::assets;
using varmintix::ComponentPlace;
using varmintix::DogPlace;
using varmintix::PlaceOf;

// The step through uint8_t matters where char is signed: a byte 0xC0 would otherwise widen to
// 0xFFFFFFC0 and overwrite the upper bits.
uint32_t Le16(const char* p) {
    return uint32_t(uint8_t(p[0])) | uint32_t(uint8_t(p[1])) << 8;
}
// The low half comes first: bytes 36 00 01 00 give 0x0036 | 0x0001 << 16, which is 0x10036.
uint32_t Le32(const char* p) {
    return Le16(p) | Le16(p + 2) << 16;
}

// A missing path gives an empty array, which the callers see as a size below the header or as a
// null image.
QByteArray ResourceBytes(const QString& path) {
    const QResource resource(path);
    return resource.isValid() ? resource.uncompressedData() : QByteArray();
}

struct PictureFile {
    const char* file;
    int width, height, bitsPerPixel, colours;
};

// The palette is full in each row, so the colours are 2 to the power of the bits: 256 for 8 and 16
// for 4.
constexpr PictureFile PictureFiles[] = {
    {"Landscape", 512, 384, 8, 256}, {"DOGHEAD", 11, 12, 8, 256},   {"Start", 57, 31, 8, 256},
    {"Reload", 58, 31, 8, 256},      {"CheckMark", 36, 18, 8, 256}, {"MAINICON", 32, 32, 4, 16},
};

class EmbeddedPicture : public ::testing::TestWithParam<PictureFile> {};

TEST_P(EmbeddedPicture, IsAnUncompressedPaletteBitmapOfItsSize) {
    const PictureFile f = GetParam();
    const QByteArray bmp = ResourceBytes(QString(":/varmintix/pictures/%1.bmp").arg(f.file));
    // The file header takes 14 bytes and the bitmap header 40. The highest field read below ends
    // at byte 50, so this assertion keeps the reads inside the data.
    ASSERT_GE(bmp.size(), 54) << f.file << " is missing from the resources";
    const char* p = bmp.constData();
    EXPECT_EQ(std::string(p, 2), "BM");
    EXPECT_EQ(Le32(p + 2), uint32_t(bmp.size()));
    EXPECT_EQ(Le32(p + 14), 40u) << "a plain device-independent bitmap header";
    EXPECT_EQ(int32_t(Le32(p + 18)), f.width);
    // A positive height means that the rows are stored from the bottom up; a file stored top-down
    // would carry a negative one and fail.
    EXPECT_EQ(int32_t(Le32(p + 22)), f.height);
    EXPECT_EQ(Le16(p + 28), uint32_t(f.bitsPerPixel));
    EXPECT_EQ(Le32(p + 30), 0u) << "no run-length compression";
    EXPECT_EQ(Le32(p + 46), uint32_t(f.colours)) << "colours in the palette";

    const QImage image = QImage::fromData(bmp, "BMP");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(f.width, f.height));
    // This holds for the 4-bit picture too: Qt has no 4-bit indexed format and unpacks it to one
    // byte per pixel, while colorCount stays 16.
    EXPECT_EQ(image.format(), QImage::Format_Indexed8);
    EXPECT_EQ(image.colorCount(), f.colours);
}

INSTANTIATE_TEST_SUITE_P(AllPictures, EmbeddedPicture, ::testing::ValuesIn(PictureFiles),
                         [](const auto& info) { return std::string(info.param.file); });

// Holds the function rather than a pixmap, because the table is built before main runs and a
// QPixmap needs the application object first.
struct Accessor {
    const char* name;
    std::function<QPixmap()> load;
    QSize size;
};

const Accessor Accessors[] = {
    {"Landscape", assets::Landscape, {512, 384}},
    {"DogHead", assets::DogHead, {11, 12}},
    {"StartPicture", assets::StartPicture, {57, 31}},
    {"ReloadPicture", assets::ReloadPicture, {58, 31}},
    {"CheckMarkPicture", assets::CheckMarkPicture, {36, 18}},
};

TEST(PictureAccessors, GiveThePictureOfItsSize) {
    for (const Accessor& a : Accessors) {
        const QPixmap picture = a.load();
        EXPECT_FALSE(picture.isNull()) << a.name;
        EXPECT_EQ(picture.size(), a.size) << a.name;
    }
}

struct ButtonPicture {
    const char* file;
    std::function<QPixmap()> load;
};

const ButtonPicture ButtonPictures[] = {
    {"Start", assets::StartPicture},
    {"Reload", assets::ReloadPicture},
    {"CheckMark", assets::CheckMarkPicture},
};

TEST(ButtonPictures, ShowTheButtonFaceWhereverTheirBottomLeftColourIs) {
    for (const ButtonPicture& b : ButtonPictures) {
        const QImage raw = QImage::fromData(
            ResourceBytes(QString(":/varmintix/pictures/%1.bmp").arg(b.file)), "BMP");
        ASSERT_FALSE(raw.isNull()) << b.file;
        // The decoded file still has its ground as an ordinary colour. The bottom-left pixel names
        // it, so changing that one pixel in a drawing changes what becomes transparent.
        const QRgb ground = raw.pixel(0, raw.height() - 1);
        // Converted to a format with plain 8-bit alpha, whatever the pixmap's own format is.
        const QImage shown = b.load().toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(shown.size(), raw.size()) << b.file;
        int groundPixels = 0, artPixels = 0;
        for (int y = 0; y < raw.height(); ++y) {
            for (int x = 0; x < raw.width(); ++x) {
                const bool isGround = raw.pixel(x, y) == ground;
                // Alpha must be all or nothing, and a pixel of the ground colour inside the art
                // must be transparent as well.
                ASSERT_EQ(qAlpha(shown.pixel(x, y)), isGround ? 0 : 255)
                    << b.file << " at " << x << "," << y;
                (isGround ? groundPixels : artPixels)++;
            }
        }
        // Both a visible picture and a ground around it.
        EXPECT_GT(artPixels, raw.width() * raw.height() / 6) << b.file;
        // For Start, 57 * 31 / 6 is 294, so this count and the one above must each reach 295 of
        // the 1767 pixels.
        EXPECT_GT(groundPixels, raw.width() * raw.height() / 6) << b.file;
    }
}

// Reads the files and not the accessors, whose pixmaps no longer show the ground. Another ground
// colour could still pass the transparency test, so the colours are fixed here.
TEST(ButtonPictures, GroundColoursAreGreyForStartAndReloadAndOliveForTheCheckMark) {
    const struct {
        const char* file;
        QColor ground;
    } cases[] = {{"Start", QColor(192, 192, 192)},
                 {"Reload", QColor(192, 192, 192)},
                 {"CheckMark", QColor(128, 128, 0)}};
    for (const auto& c : cases) {
        const QImage raw = QImage::fromData(
            ResourceBytes(QString(":/varmintix/pictures/%1.bmp").arg(c.file)), "BMP");
        EXPECT_EQ(raw.pixelColor(0, raw.height() - 1), c.ground) << c.file;
    }
}

// The strip is two 18-pixel squares, so pixel (x, y) of the left half is compared with (x + 18, y)
// of the strip.
TEST(CheckMarkPicture, HoldsTheGreenCheckAndItsGreyedCopySideBySide) {
    const QImage both = assets::CheckMarkPicture().toImage();
    ASSERT_EQ(both.size(), QSize(36, 18));
    const QImage normal = both.copy(0, 0, 18, 18);
    const QImage disabled = both.copy(18, 0, 18, 18);
    int green = 0, grey = 0;
    for (int y = 0; y < 18; ++y) {
        for (int x = 0; x < 18; ++x) {
            const QColor n = normal.pixelColor(x, y), d = disabled.pixelColor(x, y);
            // Compares visibility alone: both pixels are transparent or neither is.
            EXPECT_EQ(n.alpha() == 0, d.alpha() == 0) << "the same shape at " << x << "," << y;
            // The margin of 40 over red and blue counts clearly green pixels. Other visible
            // pixels, such as a dark outline, are allowed and not counted.
            if (n.alpha() && n.green() > n.red() + 40 && n.green() > n.blue() + 40)
                ++green;
            if (d.alpha()) {
                EXPECT_TRUE(d.red() == d.green() && d.green() == d.blue())
                    << "greyed copy has colour at " << x << "," << y;
                ++grey;
            }
        }
    }
    EXPECT_GT(green, 30);
    EXPECT_GT(grey, 30);
}

// QPixmap shares its data between copies, and equal cache keys would reveal a shared one. The test
// therefore wants equal pixels under different keys, then paints on one picture to see that the
// others stay as they were.
TEST(DogHead, IsASeparatePictureOnEveryCall) {
    QPixmap first = assets::DogHead();
    const QPixmap second = assets::DogHead();
    ASSERT_EQ(first.toImage(), second.toImage());
    EXPECT_NE(first.cacheKey(), second.cacheKey());
    {
        // The braces end the painter, and with it the painting, before the comparison.
        QPainter painter(&first);
        painter.fillRect(first.rect(), Qt::magenta);
    }
    EXPECT_EQ(second.toImage(), assets::DogHead().toImage()) << "painting one changed another";
}

// The head picture is drawn as a full rectangle, so it blends in only if its ground matches the
// landscape beneath, pixel for pixel. Of the three opening points, (5, 12) lies one row below the
// 12-row picture, whose last row is 11.
TEST(Landscape, EveryDogLooksOutOfABurrowNotOutOfABox) {
    const QImage land = assets::Landscape().toImage();
    const QImage dog = assets::DogHead().toImage();
    const QRgb ground = dog.pixel(0, 0);
    int groundPixels = 0;
    for (int y = 0; y < dog.height(); ++y)
        for (int x = 0; x < dog.width(); ++x)
            groundPixels += dog.pixel(x, y) == ground;
    // Without enough ground pixels the comparison below would skip nearly everything and prove
    // little.
    ASSERT_GT(groundPixels, 10) << "the head picture should have ground around the head";

    const ComponentPlace& landscape = PlaceOf("BackGround");
    for (int n = 0; n < 10; ++n) {
        const ComponentPlace& place = DogPlace(n + 1);
        // Both places are in the same coordinates, so the difference is the dog's corner in
        // landscape pixels. Dogs are numbered from 1, hence n + 1 above.
        const QPoint corner(place.left - landscape.left, place.top - landscape.top);
        // Wherever the head picture shows ground, the landscape under it is that ground, so
        // the rectangle does not show when the dog pops up.
        for (int y = 0; y < dog.height(); ++y) {
            for (int x = 0; x < dog.width(); ++x) {
                if (dog.pixel(x, y) != ground)
                    continue;
                EXPECT_EQ(land.pixel(corner + QPoint(x, y)), ground)
                    << "Dog" << n + 1 << " at " << x << "," << y;
            }
        }
        // And the dark burrow opening lies under the dog's chin, also just below its picture.
        for (const QPoint at : {QPoint(1, 10), QPoint(9, 10), QPoint(5, 12)})
            EXPECT_LT(qGray(land.pixel(corner + at)), 60)
                << "Dog" << n + 1 << " opening at " << at.x() << "," << at.y();
    }
}

// The area must be non-empty and lie inside the image, since its pixel count is the divisor.
// QRect's bottom() and right() are the last row and column inside it, hence the <= in the loops.
// Means are cut to whole numbers, not rounded.
QColor MeanColour(const QImage& image, const QRect& area) {
    double r = 0, g = 0, b = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            r += c.red();
            g += c.green();
            b += c.blue();
        }
    }
    const double n = double(area.width()) * area.height();
    return QColor(int(r / n), int(g / n), int(b / n));
}

TEST(Landscape, HasBlueSkyAboveAndSandBelow) {
    const QImage land = assets::Landscape().toImage();
    const QColor sky = MeanColour(land, QRect(0, 0, 512, 40));
    EXPECT_GT(sky.blue(), sky.red() + 60) << "sky " << sky.name().toStdString();
    // Rows 344 to 383, the last 40 of the 384.
    const QColor sand = MeanColour(land, QRect(0, 344, 512, 40));
    EXPECT_GT(sand.red(), sand.blue() + 60) << "sand " << sand.name().toStdString();
    EXPECT_GT(sand.green(), sand.blue() + 30) << "sand " << sand.name().toStdString();
}

TEST(MainIcon, IsA32PixelIconWithATransparentGround) {
    const QIcon icon = assets::MainIcon();
    ASSERT_FALSE(icon.isNull());
    const QImage image =
        icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(32, 32));
    EXPECT_EQ(qAlpha(image.pixel(0, 31)), 0);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(image.pixel(16, 16)), 255);
}

// The window's icon is the desktop's set, pixel for pixel, "MAINICON" included.
TEST(MainIcon, HoldsTheDesktopIconsFrom16To64) {
    const QIcon icon = assets::MainIcon();
    const QList<QSize> sizes = icon.availableSizes();
    // Four sizes here, and each of the four found in the loop, together leave no room for an extra
    // size.
    EXPECT_EQ(sizes.size(), 4);
    for (const int size : {16, 32, 48, 64}) {
        SCOPED_TRACE(size);
        EXPECT_TRUE(sizes.contains(QSize(size, size)));
        // Premultiplied form turns each fully transparent pixel into zero, so colours hidden under
        // zero alpha cannot count as differences.
        const QImage desktop =
            QImage(QStringLiteral(VARMINTIX_ASSETS_DIR "/desktop/icons/%1x%1/apps/varmintix.png")
                       .arg(size))
                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // A PNG that does not load has size 0 by 0 and stops the test here, before the pixel loop.
        ASSERT_EQ(desktop.size(), QSize(size, size));
        const QImage shown = icon.pixmap(QSize(size, size))
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ASSERT_EQ(shown.size(), desktop.size());
        int different = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                different += shown.pixel(x, y) != desktop.pixel(x, y);
        EXPECT_EQ(different, 0);
    }
}

TEST(EmbeddedFont, RegistersDejaVuSansBold) {
    const QString family = assets::LoadEmbeddedFont();
    EXPECT_EQ(family, "DejaVu Sans");
    QFont font(family, 10, QFont::Bold);
    // QFontInfo reports the font really matched, so a fallback to another family would show up
    // here.
    EXPECT_EQ(QFontInfo(font).family(), family);
    EXPECT_TRUE(QFontDatabase::families().contains(family));
}

} // namespace
