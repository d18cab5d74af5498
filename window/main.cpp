#include <QApplication>
#include <QLoggingCategory>
#include <cstdio>
#include <cstdlib>

#include "converterwindow.h"
#include "desktopstart.h"
#include "fixedframe.h"
#include "regional.h"

namespace {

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
    prepareForTheDesktop();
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
