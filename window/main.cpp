#include <QApplication>
#include <QByteArray>
#include <cstdio>

#include "converterwindow.h"

namespace {

// Qt aborts with a long message when it finds no display; say it in one line.
bool displayExpected() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb") && !platform.startsWith("wayland"))
        return true;
    return !qgetenv("DISPLAY").isEmpty() || !qgetenv("WAYLAND_DISPLAY").isEmpty();
}

// On a Wayland desktop with Xwayland the program runs as an X11 client unless
// the user asks for Wayland itself: only there is its window placed at its
// stored position in the window manager's own fixed frame.
void preferX11() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

}  // namespace

int main(int argc, char* argv[]) {
    if (!displayExpected()) {
        std::fputs(
            "koersdraaier: geen beeldscherm gevonden; start het programma op een bureaublad.\n",
            stderr);
        return 1;
    }
    preferX11();
    QApplication::setApplicationName("Koersdraaier");
    QApplication app(argc, argv);
    ConverterWindow window;
    window.show();
    return QApplication::exec();
}
