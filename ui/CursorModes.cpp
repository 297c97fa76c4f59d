#include "CursorModes.h"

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
        GiveCursor(playfield_, table_.Entry(*entry));
        if (*entry == ReloadCursorEntry && playEmpty_)
            playEmpty_();
    }
    const QCursor cursor = playfield_.cursor();
    for (const auto& dog : dogs_) {
        if (dog)
            GiveCursor(*dog, cursor);
    }
}

} // namespace varmintix
