#include "GameTestMain.h"

int main(int argc, char** argv) {
    // Test discovery runs this binary without the test's environment: stay headless anyway.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    return varmintix::testing::RunGameTests(argc, argv);
}
