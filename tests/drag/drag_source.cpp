// A Qt program that drags a text to another: a small window at a given
// place, which starts a drag of the text offering Copy and Move at the first
// press of the left button and prints how the drag ended (IgnoreAction,
// CopyAction, MoveAction). It stays on until it is ended: the target reads
// the dropped text from it after the drag has ended here.
// Usage: drag_source TEXT X Y
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QWidget>
#include <cstdio>

namespace {

const char* actionName(Qt::DropAction action) {
    switch (action) {
    case Qt::CopyAction: return "CopyAction";
    case Qt::MoveAction: return "MoveAction";
    case Qt::LinkAction: return "LinkAction";
    case Qt::IgnoreAction: return "IgnoreAction";
    default: return "another action";
    }
}

class DragSource : public QWidget {
public:
    explicit DragSource(QString text) : text_(std::move(text)) {
        setWindowTitle("koers-drag-source");
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton || dragged_) return;
        dragged_ = true;
        auto* drag = new QDrag(this);
        auto* mime = new QMimeData;
        mime->setText(text_);
        drag->setMimeData(mime);
        const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction);
        std::printf("%s\n", actionName(action));
        std::fflush(stdout);
    }

private:
    QString text_;
    bool dragged_ = false;
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s TEXT X Y\n", argv[0]);
        return 2;
    }
    DragSource source(QString::fromLocal8Bit(argv[1]));
    source.setGeometry(QString(argv[2]).toInt(), QString(argv[3]).toInt(), 120, 60);
    source.show();
    return QApplication::exec();
}
