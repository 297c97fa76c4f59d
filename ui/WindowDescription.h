#pragma once

// Where every component of the main window sits: left, top, width and height in its parent's
// client coordinates, listed in creation order (a later picture lies above an earlier one).
// Plain C++: the artwork generator draws the burrows where this table puts the dogs.

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

namespace varmintix {

struct ComponentPlace {
    std::string_view name;
    std::string_view parent; // "" for the window itself
    int left;
    int top;
    int width;
    int height;
};

inline constexpr int ClientWidth = 516;
inline constexpr int ClientHeight = 506;

// A width and height of 0: the component (a label) is sized to its text.
inline constexpr int SizedToText = 0;

inline constexpr std::array MainWindowPlaces{
    ComponentPlace{"MainPnl", "", 0, 0, 516, 388},
    ComponentPlace{"BackGround", "MainPnl", 2, 2, 512, 384},
    ComponentPlace{"Dog1", "MainPnl", 21, 263, 11, 12},
    ComponentPlace{"Dog2", "MainPnl", 82, 284, 11, 12},
    ComponentPlace{"Dog3", "MainPnl", 116, 222, 11, 12},
    ComponentPlace{"Dog4", "MainPnl", 223, 230, 11, 12},
    ComponentPlace{"Dog5", "MainPnl", 259, 214, 11, 12},
    ComponentPlace{"Dog6", "MainPnl", 286, 235, 11, 12},
    ComponentPlace{"Dog7", "MainPnl", 386, 308, 11, 12},
    ComponentPlace{"Dog8", "MainPnl", 387, 208, 11, 12},
    ComponentPlace{"Dog9", "MainPnl", 434, 258, 11, 12},
    ComponentPlace{"Dog10", "MainPnl", 437, 228, 11, 12},
    ComponentPlace{"Panel1", "", 0, 388, 516, 118},
    ComponentPlace{"Scores", "Panel1", 44, 8, 59, 30},
    ComponentPlace{"EndGameBtn", "Panel1", 44, 42, 59, 30},
    ComponentPlace{"ShowSetUp", "Panel1", 111, 74, 77, 30},
    ComponentPlace{"StartGame", "Panel1", 196, 67, 89, 43},
    ComponentPlace{"Reload", "Panel1", 296, 67, 89, 43},
    ComponentPlace{"SleepPnl", "Panel1", 394, 74, 77, 30},
    ComponentPlace{"StatsPnl", "Panel1", 111, 7, 360, 57},
    ComponentPlace{"AliveLbl", "StatsPnl", 4, 5, 50, 16},
    ComponentPlace{"AlivePnl", "StatsPnl", 4, 21, 50, 30},
    ComponentPlace{"DeadLbl", "StatsPnl", 54, 5, 50, 16},
    ComponentPlace{"DeadPnl", "StatsPnl", 54, 21, 50, 30},
    ComponentPlace{"Label7", "StatsPnl", 104, 5, 50, 16},
    ComponentPlace{"EscapePnl", "StatsPnl", 104, 21, 50, 30},
    ComponentPlace{"MissLbl", "StatsPnl", 154, 5, 50, 16},
    ComponentPlace{"MissPnl", "StatsPnl", 154, 21, 50, 30},
    ComponentPlace{"ShotsLbl", "StatsPnl", 204, 5, 50, 16},
    ComponentPlace{"ShotsPnl", "StatsPnl", 204, 21, 50, 30},
    ComponentPlace{"TimeLbl", "StatsPnl", 254, 5, 50, 16},
    ComponentPlace{"TimePnl", "StatsPnl", 254, 21, 50, 30},
    ComponentPlace{"ScoreLbl", "StatsPnl", 304, 5, 50, 16},
    ComponentPlace{"ScorePnl", "StatsPnl", 304, 21, 50, 30},
    // The options panel; its fields in option order, so the options visit them in that order.
    ComponentPlace{"SetUpPnl", "", 112, 131, 294, 178},
    ComponentPlace{"MaxDogScoreSpin", "SetUpPnl", 4, 145, 45, 26},
    ComponentPlace{"Label3", "SetUpPnl", 54, 150, SizedToText, SizedToText},
    ComponentPlace{"NumDogsSpin", "SetUpPnl", 4, 117, 45, 26},
    ComponentPlace{"Label1", "SetUpPnl", 54, 122, SizedToText, SizedToText},
    ComponentPlace{"NumShotsSpin", "SetUpPnl", 4, 89, 45, 26},
    ComponentPlace{"Label2", "SetUpPnl", 54, 94, SizedToText, SizedToText},
    ComponentPlace{"EscapeSpin", "SetUpPnl", 4, 61, 45, 26},
    ComponentPlace{"Label5", "SetUpPnl", 54, 66, SizedToText, SizedToText},
    ComponentPlace{"MissedSpin", "SetUpPnl", 4, 33, 45, 26},
    ComponentPlace{"Label6", "SetUpPnl", 54, 38, SizedToText, SizedToText},
    ComponentPlace{"GameSpeedSpin", "SetUpPnl", 4, 5, 45, 26},
    ComponentPlace{"Label4", "SetUpPnl", 54, 10, SizedToText, SizedToText},
    ComponentPlace{"SetUpDone", "SetUpPnl", 212, 10, 69, 33},
    // The scores panel lies above the options panel; the name box covers Label13.
    ComponentPlace{"RecordPnl", "", 78, 113, 360, 220},
    ComponentPlace{"Label8", "RecordPnl", 11, 13, 135, 16},
    ComponentPlace{"ScoreList", "RecordPnl", 11, 34, 136, 131},
    ComponentPlace{"Label13", "RecordPnl", 178, 60, 139, 85},
    ComponentPlace{"HighScoreDone", "RecordPnl", 45, 172, 69, 33},
    ComponentPlace{"AddPnl", "RecordPnl", 164, 12, 182, 196},
    ComponentPlace{"Edit1", "AddPnl", 31, 101, 121, 24},
    ComponentPlace{"AddHighScore", "AddPnl", 57, 155, 69, 33},
};

// The place of a component by its exact name; throws std::out_of_range for an unknown name.
constexpr const ComponentPlace& PlaceOf(std::string_view name) {
    for (const ComponentPlace& place : MainWindowPlaces) {
        if (place.name == name)
            return place;
    }
    throw std::out_of_range("No component named " + std::string(name));
}

// Dog n's picture (1 to 10), inside the playfield frame.
constexpr const ComponentPlace& DogPlace(int n) {
    constexpr std::array<std::string_view, 10> names{"Dog1", "Dog2", "Dog3", "Dog4", "Dog5",
                                                     "Dog6", "Dog7", "Dog8", "Dog9", "Dog10"};
    return PlaceOf(names.at(static_cast<size_t>(n - 1)));
}

} // namespace varmintix
