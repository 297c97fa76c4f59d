#include "GameTestMain.h"

int main(int argc, char** argv) {
    // This process only renders the window's expected look, offscreen, in the game's only font;
    // the real program it starts runs on a private X server.
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    return varmintix::testing::RunGameTests(argc, argv);
}
