#include "Assets.h"

#include <QApplication>
#include <QByteArray>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // This process only renders the window's expected look, offscreen; the installed game
    // runs on a private X server.
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    varmintix::assets::LoadEmbeddedFont();
    return RUN_ALL_TESTS();
}
