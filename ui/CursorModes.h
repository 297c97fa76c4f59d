#pragma once

#include <QCursor>
#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <string_view>
#include <vector>

namespace varmintix {

// The window's table of cursors by number. Entry 0 is the normal arrow; an entry never
// registered is the arrow too.
class CursorTable {
public:
    void Register(int entry, const QCursor& cursor) { entries_[entry] = cursor; }
    QCursor Entry(int entry) const;

private:
    std::map<int, QCursor> entries_;
};

// How the platform reads a cursor picture: X11 takes it pixel for pixel with the hot spot in
// pixels, whatever its device pixel ratio; Wayland scales it down by its ratio and takes the hot
// spot in the window's units.
enum class HotSpotUnits { DevicePixels, WindowUnits };
HotSpotUnits PlatformHotSpotUnits();

// The whole number of screen pixels a cursor pixel takes at this device pixel ratio.
int CursorScale(qreal devicePixelRatio);

// The cursor picture with each of its pixels drawn as a scale x scale block, and the hot spot on
// the block of the picture's hot spot pixel.
QCursor ScaledCursor(const QImage& picture, QPoint hotSpot, int scale, HotSpotUnits units);

// An embedded cursor (one of assets::CursorNames) drawn at that scale for this platform.
QCursor GameCursor(std::string_view name, int scale);

inline constexpr int DefaultCursorEntry = 0;
inline constexpr int SightCursorEntry = 1;
inline constexpr int ReloadCursorEntry = 2;

// The cursor over the playfield tells the state of the gun. Only the playfield picture and
// the dog pictures take part; every other widget keeps its usual cursor.
class CursorModes {
public:
    CursorModes(const CursorTable& table, QWidget& playfield, std::vector<QWidget*> dogs,
                std::function<void()> playEmpty);

    // "Default", "Sight" or "Reload", compared exactly, gives the playfield that cursor
    // ("Reload" then plays the empty-gun cue); every dog then gets the playfield's cursor.
    // Any other name only does the second step.
    void SetCursorMode(std::string_view mode);
    // Gives the playfield and the dogs their cursor again from the table, after its pictures
    // were made anew for another screen.
    void Refresh();

private:
    void Give(const QCursor& cursor);

    const CursorTable& table_;
    QWidget& playfield_;
    std::vector<QPointer<QWidget>> dogs_;
    std::function<void()> playEmpty_;
    int entry_ = DefaultCursorEntry;
};

} // namespace varmintix
