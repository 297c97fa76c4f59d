#pragma once

// The artwork, cursors and sounds compiled into the program, found by name. Pictures and the
// icon need a running QGuiApplication; without one, as for a name that
// matches nothing, they throw AssetError.

#include "GameTypes.h"

#include <QByteArrayView>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QString>

#include <array>
#include <stdexcept>
#include <string_view>

namespace varmintix::assets {

// A name that matches no embedded asset, or bytes that are not what they should be.
class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The names of the embedded sounds (the cues the rules play) and cursors.
inline constexpr std::array<std::string_view, 8> SoundCueNames = {
    cue::HereDog,   cue::DeadDog,   cue::Win,       cue::Misses[0],
    cue::Misses[1], cue::Misses[2], cue::Misses[3], cue::Empty};
inline constexpr std::string_view SightCursorName = "SIGHT";
inline constexpr std::string_view ReloadCursorName = "RELOAD";
inline constexpr std::array<std::string_view, 2> CursorNames = {SightCursorName, ReloadCursorName};

// The whole RIFF WAVE file of a sound cue (one of SoundCueNames), matched without regard to
// case. A view on the program's own resource data: nothing is copied.
QByteArrayView Sound(std::string_view cueName);

// The samples of a PCM WAVE file (its "data" chunk, still a view) and their format.
struct PcmView {
    QByteArrayView samples;
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
};
PcmView WavePcm(QByteArrayView wave);

QPixmap DogHead(); // "DOGHEAD": a separate picture object on every call
// One of CursorNames as a 32 x 32 picture: black ink, a white rim around it, the rest fully
// transparent. Its hot spot is CursorHotSpot.
QImage CursorPicture(std::string_view name);
inline constexpr QPoint CursorHotSpot{15, 15};
QPixmap Landscape();        // the playfield, 512 x 384
QPixmap StartPicture();     // 57 x 31; its bottom-left colour is transparent
QPixmap ReloadPicture();    // 58 x 31; likewise
QPixmap CheckMarkPicture(); // 36 x 18: the check and its greyed copy side by side
QIcon MainIcon();           // "MAINICON", 32 x 32, with 16, 48 and 64

// Makes the embedded window font the only font the program draws with and returns its family
// name. Call it before any text is laid out: the system's fonts are never loaded, which spares
// start-up the reading of their configuration and caches and makes the game look the same on
// every machine. Characters the font lacks show as boxes.
QString LoadEmbeddedFont();

} // namespace varmintix::assets
