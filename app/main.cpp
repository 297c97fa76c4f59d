#include "Assets.h"
#include "IniFile.h"
#include "VorlanDogUnit.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    app.setWindowIcon(varmintix::assets::MainIcon());

    varmintix::WindowSetup setup;
    setup.fontFamily = varmintix::assets::LoadEmbeddedFont();
    setup.profilePath = varmintix::ProfileFile(QCoreApplication::applicationFilePath());
    // Lives until the event loop has ended: a tick may still be running when the close
    // request is handled inside its pacing wait.
    varmintix::TVorlanDogWindow VorlanDogWindow(std::move(setup));
    VorlanDogWindow.show();
    return app.exec();
}
