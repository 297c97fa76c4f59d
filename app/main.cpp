#include "Assets.h"
#include "GameApplication.h"
#include "MachinePorts.h"
#include "Platform.h"
#include "ProfileLocation.h"
#include "VorlanDogUnit.h"
#include "WindowFrame.h"

#include <optional>

namespace {

// The game from its window's opening to the end of the event loop; everything of it is gone
// when this returns.
int Play(varmintix::GameApplication& app) {
    QApplication::setWindowIcon(varmintix::assets::MainIcon());
    // Ties the window to the menu entry, whose icon and name the desktop then shows for it.
    QGuiApplication::setDesktopFileName(QStringLiteral(VARMINTIX_APP_ID));

    varmintix::MachinePorts ports;

    varmintix::WindowSetup setup;
    setup.fontFamily = varmintix::assets::LoadEmbeddedFont();
    setup.profile = varmintix::GameProfile();
    // Lives until the event loop has ended: a tick may still be running when the close
    // request is handled inside its pacing wait.
    varmintix::TVorlanDogWindow VorlanDogWindow(ports.Window(), std::move(setup));
    // On Wayland the game draws its own frame: Qt's would offer to maximise and resize it.
    std::optional<varmintix::TWindowFrame> frame;
    if (varmintix::OnWayland())
        frame.emplace(VorlanDogWindow);
    if (frame)
        frame->show();
    else
        VorlanDogWindow.show();
    return app.Exec();
}

} // namespace

int main(int argc, char* argv[]) {
    varmintix::GameApplication app(argc, argv);
    const int status = Play(app);
    if (varmintix::OnWayland())
        varmintix::EndProgramNow(status);
    return status;
}
