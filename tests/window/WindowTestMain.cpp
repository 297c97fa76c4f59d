#include "Assets.h"

#include "GameApplication.h"

#include <QApplication>
#include <QByteArray>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // A run on a scaled screen names the one Qt setting that makes it ("QT_SCALE_FACTOR=2").
    const QByteArray screen = qgetenv("VARMINTIX_TEST_SCREEN");
    if (const qsizetype is = screen.indexOf('='); is > 0)
        qputenv(screen.left(is).constData(), screen.mid(is + 1));
    // Test discovery runs this binary without the test's environment: stay headless anyway.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    // The window's own sound output is only ever tried here as on a machine without a sound
    // server: point it at a server that does not exist, so no test makes a noise.
    qputenv("PULSE_SERVER", QByteArrayLiteral("unix:/nonexistent/varmintix-test.sock"));
    ::testing::InitGoogleTest(&argc, argv);
    varmintix::GameApplication app(argc, argv);
    varmintix::assets::LoadEmbeddedFont();
    return RUN_ALL_TESTS();
}
