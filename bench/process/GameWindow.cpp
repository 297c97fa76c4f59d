// The game's own window, as main() builds it, with the profile file it is given.

#include "Assets.h"
#include "BitBtn.h"
#include "GameApplication.h"
#include "MachinePorts.h"
#include "Probe.h"
#include "VorlanDogUnit.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char* argv[]) {
    varmintix::GameApplication app(argc, argv);
    const auto args = varmintix::bench::ParseProbeArgs(argc, argv);
    QApplication::setWindowIcon(varmintix::assets::MainIcon());
    varmintix::MachinePorts ports;
    varmintix::WindowSetup setup;
    setup.fontFamily = varmintix::assets::LoadEmbeddedFont();
    if (!args.profile.isEmpty())
        setup.profile = varmintix::IniFile::At(args.profile);
    varmintix::TVorlanDogWindow window(ports.Window(), std::move(setup));
    return varmintix::bench::RunProbe(window, *window.Timer1, args, [&] {
        // A colony big enough that the game outlasts the measurement.
        window.Options().Field(varmintix::GameOptions::NumDogsOption).SetValue(100);
        window.ButtonsClick(window.StartGame);
    });
}
