// A Qt Widgets program that opens a window of Koersdraaier's size with as
// many plain widgets at the same places, showing the same texts in the
// default font, and does nothing else: the floor that Qt itself sets.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>

#include "koers/currency.h"
#include "layout.h"

namespace {

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("bare");
    window.setGeometry(layout::window);
    window.setFixedSize(layout::window.size());
    for (const koers::CurrencyRow& row : koers::currencyTable) {
        const int position = koers::positionOf(row);
        auto* picture = new QWidget(&window);
        picture->setGeometry(layout::picture(position));
        auto* label = new QLabel(fromUtf8(row.caption), &window);
        label->setGeometry(layout::label(position));
        auto* box = new QLineEdit(fromUtf8(row.initialText), &window);
        box->setGeometry(layout::box(position));
    }
    auto* banner = new QLabel(layout::bannerText, &window);
    banner->setGeometry(layout::banner);
    window.show();
    return QApplication::exec();
}
