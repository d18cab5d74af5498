#include "desktopstart.h"

#include <QtGlobal>

#if defined(Q_OS_LINUX)
#include <sys/stat.h>

#include <QByteArray>

namespace {

// On a Wayland desktop with Xwayland the program runs as an X11 client unless
// the user asks for Wayland itself: only there is its window placed at its
// stored position in the window manager's own fixed frame.
void preferX11() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

// Without a session bus the toolkit's accessibility bridge would have the bus
// library launch one (dbus-launch), which writes under $HOME and outlives the
// program. The program starts no bus: it is given an address that no bus can
// have, unless the bus library can find the user's bus by itself.
void startNoSessionBus() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return;
    const QByteArray runtimeDir = qgetenv("XDG_RUNTIME_DIR");
    struct stat bus{};
    if (!runtimeDir.isEmpty() && ::stat((runtimeDir + "/bus").constData(), &bus) == 0 &&
        S_ISSOCK(bus.st_mode))
        return;
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null");
}

}  // namespace
#endif

void prepareForTheDesktop() {
#if defined(Q_OS_LINUX)
    preferX11();
    startNoSessionBus();
#endif
}
