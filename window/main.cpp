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

}  // namespace

int main(int argc, char* argv[]) {
    if (!displayExpected()) {
        std::fputs(
            "koersdraaier: geen beeldscherm gevonden; start het programma op een bureaublad.\n",
            stderr);
        return 1;
    }
    QApplication::setApplicationName("Koersdraaier");
    QApplication app(argc, argv);
    ConverterWindow window;
    window.show();
    return QApplication::exec();
}
