/*
 * Takes the amounts' separators from the system locale and, separately, installs Qt's Dutch
 * translation in the running application.
 */
#include "regional.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <utility>

koers::Separators regionalSeparators() {
    const QLocale locale = QLocale::system();
    // The strings are UTF-8: a no-break space as group separator takes two bytes.
    return {locale.decimalPoint().toStdString(), locale.groupSeparator().toStdString()};
}

void useDutchStandardTexts() {
    static bool loaded = false;
    // Set before loading, so a failed load is never retried.
    if (std::exchange(loaded, true)) return;
    // installTranslator takes no ownership; the application, as parent, deletes it.
    auto* translator = new QTranslator(QCoreApplication::instance());
    // Installed beside Qt on Linux; the Windows program carries its own copy.
    const QLocale dutch(QLocale::Dutch, QLocale::Netherlands);
    if (translator->load(dutch, "qtbase", "_",
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        translator->load(dutch, "qtbase", "_", ":/translations"))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}
