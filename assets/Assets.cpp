/*
 * Finds embedded pictures, cursors, sounds and the font by resource path and turns them into Qt
 * objects or views on their bytes. Pictures and cursors go through ReadImage and DecodeBitmap;
 * sounds are handed out in place, and WavePcm then locates the samples inside such a file. Failed
 * look-ups and unreadable data are reported by throwing AssetError. LoadEmbeddedFont changes the
 * process-wide font configuration, so it has to run before Qt first looks for fonts.
 */
#include "Assets.h"

#include "BitmapFile.h"
#include "LittleEndian.h"

#include <QBitmap>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QResource>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

namespace varmintix::assets {
namespace {

// Folds only the ASCII letters a to z, so the result does not depend on the locale. The sizes are
// compared first because std::equal would otherwise read past the end of a shorter b.
bool SameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; };
               return upper(x) == upper(y);
           });
}

// Returns the table's spelling, not the caller's: "sight" yields "SIGHT". The resource paths are
// built from this result, and they are case-sensitive.
template <size_t N>
std::optional<std::string_view> Known(const std::array<std::string_view, N>& names,
                                      std::string_view wanted) {
    for (std::string_view name : names)
        if (SameLetters(name, wanted))
            return name;
    return std::nullopt;
}

std::string Quoted(std::string_view name) {
    std::string quoted;
    quoted.reserve(name.size() + 2);
    quoted.push_back('"');
    quoted.append(name);
    quoted.push_back('"');
    return quoted;
}

void RequireGuiApplication(std::string_view what) {
    // The cast of a null instance is null too, so having no application and having a plain
    // QCoreApplication both end here.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        throw AssetError("The embedded " + std::string(what) + " needs a running QGuiApplication");
}

QImage ReadImage(const QString& path, std::string_view name) {
    const QResource resource(path);
    // A path that does not exist gives empty bytes, which DecodeBitmap refuses, so a missing
    // picture is reported like a damaged one. The bytes are a temporary; the decoded image holds
    // its own copy of the pixels.
    std::optional<QImage> image = DecodeBitmap(resource.uncompressedData());
    if (!image)
        throw AssetError("The embedded picture " + Quoted(name) + " cannot be read");
    return *std::move(image);
}

QImage PictureImage(const char* file, std::string_view name) {
    RequireGuiApplication("picture " + Quoted(name));
    return ReadImage(QStringLiteral(":/varmintix/pictures/") + file, name);
}

QPixmap Picture(const char* file, std::string_view name) {
    return QPixmap::fromImage(PictureImage(file, name));
}

// A button picture whose bottom-left colour lets the button face show through.
QPixmap ButtonPicture(const char* file, std::string_view name) {
    const QImage image = PictureImage(file, name);
    QPixmap picture = QPixmap::fromImage(image);
    // The colour is matched exactly and over the whole picture, so a pixel of that colour in the
    // middle is cut out as well as the border.
    picture.setMask(QBitmap::fromImage(
        image.createMaskFromColor(image.pixel(0, image.height() - 1), Qt::MaskInColor)));
    return picture;
}

[[noreturn]] void Malformed(const std::string& why) {
    throw AssetError("Not a PCM RIFF WAVE file: " + why);
}

} // namespace

QByteArrayView Sound(std::string_view cueName) {
    const auto cue = Known(SoundCueNames, cueName);
    if (!cue)
        throw AssetError("No embedded sound is named " + Quoted(cueName));
    const QResource resource(QStringLiteral(":/varmintix/sounds/%1.wav")
                                 .arg(QLatin1StringView(cue->data(), qsizetype(cue->size()))));
    if (!resource.isValid())
        throw AssetError("The embedded sound " + Quoted(*cue) + " is missing from the program");
    // data() returns the bytes as they are stored. For a compressed resource that would not be a
    // WAVE file, and unpacking it would need a buffer for the view to point into.
    if (resource.compressionAlgorithm() != QResource::NoCompression)
        throw AssetError("The embedded sound " + Quoted(*cue) +
                         " is stored compressed and cannot be played in place");
    return {reinterpret_cast<const char*>(resource.data()), resource.size()};
}

// Walks the chunks after the 12-byte RIFF header and takes the first "fmt " and the first "data",
// in whichever order they come; others are skipped. The samples stay a view on the caller's bytes,
// so those must outlive the result. Each malformed case throws.
PcmView WavePcm(QByteArrayView wave) {
    const char* bytes = wave.data();
    const qsizetype size = wave.size();
    if (size < 12)
        Malformed("shorter than a RIFF header");
    if (std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
        Malformed("no RIFF WAVE header");
    // Walk only what the RIFF header claims and the buffer really holds.
    const qsizetype end = std::min<qsizetype>(size, qsizetype(Read32(bytes + 4)) + 8);

    std::optional<PcmView> format;
    std::optional<QByteArrayView> data;
    qsizetype at = 12;
    // A chunk header takes 8 bytes, so fewer left over than that end the walk quietly.
    while (at + 8 <= end && !(format && data)) {
        const char* chunk = bytes + at;
        const qsizetype length = qsizetype(Read32(chunk + 4));
        // The loop condition keeps the right side from going negative. With end 100 and at 60, a
        // chunk may hold at most 32 bytes.
        if (length > end - at - 8)
            Malformed("a chunk runs past the end of the file");
        if (std::memcmp(chunk, "fmt ", 4) == 0 && !format) {
            if (length < 16)
                Malformed("the format chunk is too short");
            const char* f = chunk + 8;
            if (Read16(f) != 1)
                Malformed("the samples are not plain PCM");
            PcmView v;
            v.channels = int(Read16(f + 2));
            // Capped before the conversion, since a rate above the largest int would otherwise
            // turn negative.
            v.sampleRate = int(std::min<uint32_t>(Read32(f + 4), 0x7fffffff));
            const uint32_t blockAlign = Read16(f + 12);
            v.bitsPerSample = int(Read16(f + 14));
            if (v.channels < 1 || v.sampleRate < 1)
                Malformed("no channels or no sample rate");
            if (v.bitsPerSample < 8 || v.bitsPerSample > 32 || v.bitsPerSample % 8 != 0)
                Malformed("unsupported sample size");
            // The stored frame size has to agree with the other fields: 2 channels of 16 bits make
            // 4 bytes.
            if (blockAlign != uint32_t(v.channels * v.bitsPerSample / 8))
                Malformed("the frame size does not match the channels and sample size");
            format = v;
        } else if (std::memcmp(chunk, "data", 4) == 0 && !data) {
            data = QByteArrayView(chunk + 8, length);
        }
        // RIFF pads chunks of odd length to an even one, without counting the pad byte. A length
        // of 5 moves on by 8 + 5 + 1 = 14.
        at += 8 + length + (length & 1);
    }
    if (!format)
        Malformed("no format chunk");
    if (!data)
        Malformed("no data chunk");
    // Cannot be zero, because the format was accepted only with at least one channel and 8 bits.
    // For 16-bit stereo it is 4, so 10 bytes of data are refused with 2 left over.
    const qsizetype frame = qsizetype(format->channels) * (format->bitsPerSample / 8);
    if (data->size() % frame != 0)
        Malformed("the data chunk ends inside a sample frame");
    format->samples = *data;
    return *format;
}

QPixmap DogHead() {
    return Picture("DOGHEAD.bmp", "DOGHEAD");
}

QImage CursorPicture(std::string_view name) {
    const auto known = Known(CursorNames, name);
    if (!known)
        throw AssetError("No embedded cursor is named " + Quoted(name));
    const QString base = QStringLiteral(":/varmintix/cursors/") +
                         QLatin1StringView(known->data(), qsizetype(known->size()));
    // In both files a black pixel is a set bit: bitmap and mask set is black, mask alone
    // white, neither transparent.
    const QImage bitmap = ReadImage(base + ".bmp", *known);
    const QImage mask = ReadImage(base + "-mask.bmp", *known);
    // The loop below reads the mask at the bitmap's coordinates, so both must cover the same area.
    if (bitmap.size() != mask.size())
        throw AssetError("The embedded cursor " + Quoted(*known) + " has a mask of another size");
    QImage picture(bitmap.size(), QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // The mask alone decides what is transparent: ink in the bitmap outside it is dropped.
            // Grey levels are split at the middle, so 127 counts as black and 128 as white.
            const bool opaque = qGray(mask.pixel(x, y)) < 128;
            const bool ink = qGray(bitmap.pixel(x, y)) < 128;
            picture.setPixel(x, y, !opaque ? 0u : ink ? 0xFF000000u : 0xFFFFFFFFu);
        }
    }
    return picture;
}

QPixmap Landscape() {
    return Picture("Landscape.bmp", "landscape");
}
QPixmap StartPicture() {
    return ButtonPicture("Start.bmp", "Start");
}
QPixmap ReloadPicture() {
    return ButtonPicture("Reload.bmp", "Reload");
}
QPixmap CheckMarkPicture() {
    return ButtonPicture("CheckMark.bmp", "check mark");
}

QIcon MainIcon() {
    // "MAINICON" is the 32-pixel size of the desktop's icons; the sizes around it come along
    // so that a task bar of another size or scale finds a crisp one. Larger ones would only
    // swell the window's icon property: task bars stop at 64.
    QIcon icon(ButtonPicture("MAINICON.bmp", "MAINICON"));
    for (const int size : {16, 48, 64})
        icon.addFile(QStringLiteral(":/varmintix/desktop/icons/%1x%1/apps/varmintix.png").arg(size),
                     QSize(size, size));
    return icon;
}

QString LoadEmbeddedFont() {
    // Once per process: a second configuration would drop the font registered with the first.
    static const QString family = [] {
        // A configuration with no font folders: Qt then knows only the fonts it is handed.
        FcConfig* own = FcConfigCreate();
        if (!own || !FcConfigSetCurrent(own))
            throw AssetError("The embedded font DejaVu Sans Bold cannot be made the only font");
        FcConfigDestroy(own); // the current configuration holds its own reference
        // Straight from the program's image, which holds it uncompressed: no 700 KB copy.
        const QResource resource(QStringLiteral(":/varmintix/fonts/DejaVuSans-Bold.ttf"));
        // fromRawData does not take ownership, so the bytes must stay in place while the font is
        // in use; data compiled into the program does.
        const int id = QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
            reinterpret_cast<const char*>(resource.data()), qsizetype(resource.size())));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        // A refused font gives the id -1 and with it an empty family list. Checking the list as
        // well keeps front() from being called on an empty one.
        if (id < 0 || families.isEmpty())
            throw AssetError("The embedded font DejaVu Sans Bold cannot be loaded");
        return families.front();
    }();
    return family;
}

} // namespace varmintix::assets
