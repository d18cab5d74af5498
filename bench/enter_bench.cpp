// One Enter in an amount box, on the offscreen platform, until all eleven
// other boxes have been repainted.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <set>

#include "amountbox.h"
#include "converterwindow.h"

namespace {

class PaintCounter : public QObject {
public:
    std::set<QObject*> painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted.insert(watched);
        // False passes the event on, so the box still paints itself.
        return false;
    }
};

void enterUntilRepainted(benchmark::State& state) {
    ConverterWindow window;
    window.show();
    // Lets the window's first paints happen before the counter is installed.
    QApplication::processEvents();
    PaintCounter counter;
    for (AmountBox* box : window.findChildren<AmountBox*>()) box->installEventFilter(&counter);
    auto* source = window.findChild<AmountBox*>("Text2");
    source->setFocus();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Alternating amounts change the other boxes' texts each round; with equal texts they
        // might have nothing to repaint, and the wait below might not end.
        source->setText(++round % 2 ? "100" : "250");
        QApplication::processEvents();
        counter.painted.clear();
        state.ResumeTiming();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(source, &press);
        // The source box may repaint as well, so it is taken out of the count: twelve painted
        // boxes including it make eleven.
        while (counter.painted.size() - counter.painted.count(source) < 11)
            QApplication::processEvents();
    }
}
BENCHMARK(enterUntilRepainted)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char* argv[]) {
    // Must come before QApplication is constructed, which is when Qt chooses its platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
