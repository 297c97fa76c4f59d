#pragma once

// The real program with a sound server of the test's: clicks that make cues, the recording
// waited on until a cue has been heard to its end, and what a cue heard whole looks like.

#include "Desktop.h"
#include "GameRun.h"
#include "GameTypes.h"
#include "ReferenceLook.h"
#include "SoundRuns.h"
#include "SoundServer.h"

#include <QPoint>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varmintix::e2e {

constexpr int Rate = SoundServer::RecordingRate;
// A cue heard whole is as long as it is, within this many milliseconds, and sounds like it:
// its samples correlate with the recording by more than this (the resamplers of a server
// take off a little, a different sound or a hole takes much more).
constexpr double MaxLengthError = 15;
constexpr double MinCorrelation = 0.95;

qsizetype Samples(std::chrono::milliseconds ms);
std::string Describe(const std::vector<SoundRun>& runs);
// The miss cue whose length is nearest to what was heard.
std::string_view NearestMiss(double heardMs);

// The first sample of a cue that is not silent.
qsizetype Lead(const std::vector<int16_t>& cue);

// The samples a cue lies on in a recording, its quiet start and end included.
struct Span {
    qsizetype first;
    qsizetype last;
};

// How a stretch of sound compares with the cue it should be.
struct HeardCue {
    double heardMs;
    double cueMs;
    Fit fit;
    Span span;
    // As long as the cue, within 15 ms, and its very sound.
    bool Whole() const;
};
HeardCue Hear(const std::vector<int16_t>& recording, const SoundRun& run, std::string_view cue);

// Expects the cue heard whole; returns where it lies.
Span ExpectWhole(const std::vector<int16_t>& recording, const SoundRun& run, std::string_view cue);

// The real program on a desktop of its own, and the reference of how it looks.
class GameWithSound : public ::testing::Test {
protected:
    void TearDown() override;

    void StartGame(const QProcessEnvironment& sound, const QByteArray& profile);
    QPoint Place(const char* component) const { return reference.PlaceOf(component).center(); }
    // Two points of sky apart, so no two clicks make a double-click.
    QPoint Sky(int which) const;
    void ShootADog();
    // Waits until a counter cell shows `value`; false when it did not within the timeout.
    bool WaitForCell(const char* cell, int value, std::chrono::milliseconds timeout);
    // The number a counter cell shows now, if it is one in [from, to].
    std::optional<int> CellValue(const char* cell, int from, int to);
    // The lines the program printed about sound, its own or its libraries'; all of them once
    // it has ended.
    std::vector<std::string> NoSoundLines();

    ReferenceLook reference;
    std::unique_ptr<Desktop> desktop;
    std::unique_ptr<GameRun> game;

private:
    // How a cell looks with a number in it, by cell and number.
    const QImage& CellLook(const char* cell, int value);
    std::map<std::pair<std::string, int>, QImage> cellLooks_;
};

// With a real sound server of `kind`, recording its sink from the start.
class GameHeard : public GameWithSound {
protected:
    void StartServer(ServerKind kind);
    // Waits until the recording holds `count` stretches of sound, the last followed by
    // `silence`: the cue has been heard to its end. Fails, fatally, when they were not or
    // when more were heard: call it inside ASSERT_NO_FATAL_FAILURE.
    void HearRuns(size_t count, std::chrono::milliseconds silence = std::chrono::seconds(0));

    std::unique_ptr<SoundServer> sound;
};

} // namespace varmintix::e2e
