#include <sys/stat.h>

#include <QApplication>
#include <QLoggingCategory>
#include <cstdio>
#include <cstdlib>

#include "converterwindow.h"
#include "fixedframe.h"
#include "regional.h"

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
    struct stat bus {};
    if (!runtimeDir.isEmpty() && ::stat((runtimeDir + "/bus").constData(), &bus) == 0 &&
        S_ISSOCK(bus.st_mode))
        return;
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null");
}

// The program logs nothing: the toolkit's warnings reach the terminal only
// when the user asks for them with QT_LOGGING_RULES, which comes after this.
void keepTheToolkitQuiet() {
    QLoggingCategory::setFilterRules(
        "*.debug=false\n*.info=false\n*.warning=false\n*.critical=false");
}

QtMessageHandler toolkitHandler = nullptr;

// While the application is being made, a fatal message means that no window
// can be opened (no display, an unknown platform, no compositor): the program
// says so in one line and ends, without the toolkit's abort and core dump.
void reportNoDisplay(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
        std::fputs(
            "koersdraaier: geen beeldscherm gevonden; start het programma op een bureaublad.\n",
            stderr);
        std::_Exit(1);
    }
    if (toolkitHandler != nullptr) toolkitHandler(type, context, message);
}

}  // namespace

int main(int argc, char* argv[]) {
    preferX11();
    startNoSessionBus();
    keepTheToolkitQuiet();
    QApplication::setApplicationName("Koersdraaier");
    toolkitHandler = qInstallMessageHandler(reportNoDisplay);
    QApplication app(argc, argv);
    qInstallMessageHandler(toolkitHandler);
    ConverterWindow window(regionalSeparators());
    declareFixedFrame(window);
    window.show();
    return QApplication::exec();
}
