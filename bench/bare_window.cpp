// A Qt Widgets program that opens a window of Koersdraaier's size with as
// many plain widgets at the same places, showing the same texts in the
// default font, and does nothing else: the floor that Qt itself sets.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>

#include "koers/currency.h"

namespace {

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("bare");
    window.setGeometry(88, 45, 364, 420);
    window.setFixedSize(364, 420);
    for (const koers::CurrencyRow& row : koers::currencyTable) {
        const int top = 32 * (koers::positionOf(row) - 1);
        auto* picture = new QWidget(&window);
        picture->setGeometry(8, 8 + top, 33, 33);
        auto* label = new QLabel(fromUtf8(row.caption), &window);
        label->setGeometry(56, 16 + top, 185, 17);
        auto* box = new QLineEdit(fromUtf8(row.initialText), &window);
        box->setGeometry(248, 16 + top, 105, 19);
    }
    auto* banner = new QLabel("Gemaakt door het Koersdraaier-team, 2026", &window);
    banner->setGeometry(8, 400, 345, 17);
    window.show();
    return QApplication::exec();
}
