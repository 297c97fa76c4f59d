#pragma once

// The body of main for the test programs that make the game's widgets in their own process.

#include "Assets.h"
#include "GameApplication.h"

#include <QByteArray>

#include <gtest/gtest.h>

namespace varmintix::testing {

// One GameApplication, as the program makes it, and the game's only font. The window's own
// sound output is only ever tried as on a machine without a sound server: it is pointed at one
// that does not exist, so no test makes a noise.
inline int RunGameTests(int argc, char** argv) {
    qputenv("PULSE_SERVER", QByteArrayLiteral("unix:/nonexistent/varmintix-test.sock"));
    ::testing::InitGoogleTest(&argc, argv);
    GameApplication app(argc, argv);
    assets::LoadEmbeddedFont();
    return RUN_ALL_TESTS();
}

} // namespace varmintix::testing
