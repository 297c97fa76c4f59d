/*
 * Turns a mode name into a table entry number, and that entry into the cursor the playfield shows
 * and the dogs copy. The chosen entry number is kept, so Refresh can look it up again after the
 * table's pictures are replaced. The table and the playfield are held by reference and must
 * outlive CursorModes; the dogs are weak pointers, skipped once destroyed.
 */
#include "CursorModes.h"

#include "Assets.h"
#include "PixelArt.h"
#include "Platform.h"

#include <QPixmap>

#include <algorithm>
#include <optional>

namespace varmintix {

namespace {

std::optional<int> EntryOfMode(std::string_view mode) {
    if (mode == "Default")
        return DefaultCursorEntry;
    if (mode == "Sight")
        return SightCursorEntry;
    if (mode == "Reload")
        return ReloadCursorEntry;
    return std::nullopt;
}

// The idle tick sets the arrow every 20 ms; a cursor change reaches the window system, so
// only a real change is passed on.
void GiveCursor(QWidget& widget, const QCursor& cursor) {
    if (widget.cursor() != cursor)
        widget.setCursor(cursor);
}

} // namespace

HotSpotUnits PlatformHotSpotUnits() {
    return OnWayland() ? HotSpotUnits::WindowUnits : HotSpotUnits::DevicePixels;
}

int CursorScale(qreal devicePixelRatio) {
    // Rounds to the nearest whole scale, 1.25 to 1 and 1.5 to 2; the floor of 1 keeps the picture
    // from vanishing.
    return std::max(1, qRound(devicePixelRatio));
}

QCursor ScaledCursor(const QImage& picture, QPoint hotSpot, int scale, HotSpotUnits units) {
    // Every pixel an equal block, the black ink keeping its white rim.
    QPixmap pixels = PixelBlocks(picture, scale);
    if (units == HotSpotUnits::WindowUnits) {
        pixels.setDevicePixelRatio(scale);
        return QCursor(pixels, hotSpot.x(), hotSpot.y());
    }
    // Aims at the middle of the hot spot's block, up and left of centre when the scale is even:
    // coordinate 5 becomes 15 + 1 = 16 at scale 3, and 10 + 0 = 10 at scale 2.
    const QPoint hot = hotSpot * scale + QPoint((scale - 1) / 2, (scale - 1) / 2);
    return QCursor(pixels, hot.x(), hot.y());
}

QCursor GameCursor(std::string_view name, int scale) {
    return ScaledCursor(assets::CursorPicture(name), assets::CursorHotSpot, scale,
                        PlatformHotSpotUnits());
}

QCursor CursorTable::Entry(int entry) const {
    const auto found = entries_.find(entry);
    return found == entries_.end() ? QCursor(Qt::ArrowCursor) : found->second;
}

CursorModes::CursorModes(const CursorTable& table, QWidget& playfield, std::vector<QWidget*> dogs,
                         std::function<void()> playEmpty)
    : table_(table), playfield_(playfield), dogs_(dogs.begin(), dogs.end()),
      playEmpty_(std::move(playEmpty)) {}

void CursorModes::SetCursorMode(std::string_view mode) {
    if (const auto entry = EntryOfMode(mode)) {
        entry_ = *entry;
        GiveCursor(playfield_, table_.Entry(entry_));
        // Runs at every "Reload" call, even a repeated one, but not on Refresh.
        if (entry_ == ReloadCursorEntry && playEmpty_)
            playEmpty_();
    }
    Give(playfield_.cursor());
}

void CursorModes::Refresh() {
    GiveCursor(playfield_, table_.Entry(entry_));
    Give(playfield_.cursor());
}

void CursorModes::Give(const QCursor& cursor) {
    for (const auto& dog : dogs_) {
        if (dog)
            GiveCursor(*dog, cursor);
    }
}

} // namespace varmintix
