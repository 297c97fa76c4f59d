#include "Assets.h"

#include "GameApplication.h"

#include <QApplication>
#include <QByteArray>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // This process only renders the window's expected look, offscreen; the real program it
    // starts runs on a private X server.
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    qputenv("PULSE_SERVER", QByteArrayLiteral("unix:/nonexistent/varmintix-test.sock"));
    ::testing::InitGoogleTest(&argc, argv);
    varmintix::GameApplication app(argc, argv);
    // Whatever this process draws to compare, it draws with the game's only font.
    varmintix::assets::LoadEmbeddedFont();
    return RUN_ALL_TESTS();
}
