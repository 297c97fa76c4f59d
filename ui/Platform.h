#pragma once

#include <QGuiApplication>
#include <QLatin1StringView>

namespace varmintix {

// Whether the program shows on a Wayland compositor ("wayland", "wayland-egl"), where Qt takes
// cursors and window frames otherwise than on X11.
inline bool OnWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1StringView("wayland"));
}

} // namespace varmintix
