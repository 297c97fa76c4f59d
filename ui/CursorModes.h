#pragma once

#include <QCursor>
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

private:
    const CursorTable& table_;
    QWidget& playfield_;
    std::vector<QPointer<QWidget>> dogs_;
    std::function<void()> playEmpty_;
};

} // namespace varmintix
