#include "GameTestMain.h"

int main(int argc, char** argv) {
    // A run on a scaled screen names the one Qt setting that makes it ("QT_SCALE_FACTOR=2").
    const QByteArray screen = qgetenv("VARMINTIX_TEST_SCREEN");
    if (const qsizetype is = screen.indexOf('='); is > 0)
        qputenv(screen.left(is).constData(), screen.mid(is + 1));
    // Test discovery runs this binary without the test's environment: stay headless anyway.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    return varmintix::testing::RunGameTests(argc, argv);
}
