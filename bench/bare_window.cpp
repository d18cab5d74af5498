// A Qt Widgets program that opens a window of Koersdraaier's size with as
// many plain widgets at the same places, and does nothing else.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("bare");
    window.setGeometry(88, 45, 364, 420);
    window.setFixedSize(364, 420);
    for (int row = 0; row < 12; ++row) {
        auto* picture = new QWidget(&window);
        picture->setGeometry(8, 8 + 32 * row, 33, 33);
        auto* label = new QLabel("label", &window);
        label->setGeometry(56, 16 + 32 * row, 185, 17);
        auto* box = new QLineEdit("1", &window);
        box->setGeometry(248, 16 + 32 * row, 105, 19);
    }
    auto* banner = new QLabel("banner", &window);
    banner->setGeometry(8, 400, 345, 17);
    window.show();
    return QApplication::exec();
}
