#include "Assets.h"
#include "GameApplication.h"

#include <QApplication>
#include <QByteArray>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Test discovery runs this binary without the test's environment: stay headless anyway.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    ::testing::InitGoogleTest(&argc, argv);
    varmintix::GameApplication app(argc, argv);
    varmintix::assets::LoadEmbeddedFont();
    return RUN_ALL_TESTS();
}
