#include "waylandwindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

constexpr Qt::WindowStates sizedByCompositor = Qt::WindowMaximized | Qt::WindowFullScreen;

// Watches one window's states and size and puts them back. A state is undone
// from the event loop, once Qt has answered the compositor with what the
// protocol demands; a size in the normal state at once, before it is drawn.
class FixedSizeGuard : public QObject {
public:
    explicit FixedSizeGuard(QWidget* window)
        : QObject(window), window_(window), size_(window->size()) {
        // A compositor may insist on a maximised size: weston ends the
        // connection of a client whose window then keeps a size of its own.
        // Qt never grows a window past its maximum, so the maximum is lifted
        // and the size kept here instead; the minimum still stops shrinking.
        window->setMinimumSize(size_);
        window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        window->installEventFilter(this);
        if (window->windowHandle() != nullptr) watchStates();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_) return false;
        switch (event->type()) {
        case QEvent::Show:
            if (!watching_) watchStates();
            break;
        case QEvent::Resize:
            // A size that comes with a maximised or full-screen state is the
            // compositor's, and stays until it has answered the request back.
            if (!sizedNow()) restoreSize();
            break;
        default: break;
        }
        return false;
    }

private:
    // The window's QWindow tells of every state asked for, by Qt's title bar
    // as well as by the compositor; the widget hears only of the latter.
    void watchStates() {
        watching_ = true;
        connect(window_->windowHandle(), &QWindow::windowStateChanged, this,
                [this](Qt::WindowState state) {
                    if (state == Qt::WindowMinimized) {
                        QTimer::singleShot(0, this, &FixedSizeGuard::showAgain);
                    } else if (state & sizedByCompositor) {
                        QTimer::singleShot(0, this, &FixedSizeGuard::restoreState);
                    }
                });
    }

    void restoreState() {
        QWindow* handle = window_->windowHandle();
        if (handle == nullptr || !(handle->windowStates() & sizedByCompositor)) return;
        handle->setWindowStates(handle->windowStates() & ~sizedByCompositor);
    }

    // A Wayland client cannot take back a minimise, and some compositors
    // (weston) offer the user no way to bring the window back; a window shown
    // anew is mapped again.
    void showAgain() {
        QWindow* handle = window_->windowHandle();
        if (handle == nullptr) return;
        handle->setWindowStates(handle->windowStates() & ~Qt::WindowMinimized);
        window_->hide();
        window_->show();
    }

    bool sizedNow() const {
        const QWindow* handle = window_->windowHandle();
        return handle != nullptr && (handle->windowStates() & sizedByCompositor);
    }

    void restoreSize() {
        if (sizedNow() || window_->size() == size_) return;
        window_->resize(size_);
    }

    QWidget* window_;
    QSize size_;
    bool watching_ = false;
};

// Qt 6.4's Wayland client now and then never returns from closing its
// connection at the end of the program (its event thread waits for a read
// that is never made), and the process stays on without a window. Once the
// event loop has ended, the program is given a few seconds to end as usual,
// and then ends itself as a closed window ends it, with status 0.
void endEvenIfClosingHangs() {
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] {
        std::thread([] {
            std::this_thread::sleep_for(std::chrono::seconds(5));
            std::_Exit(EXIT_SUCCESS);
        }).detach();
    });
}

}  // namespace

void adaptToWayland(QWidget* window) {
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return;
    new FixedSizeGuard(window);
    endEvenIfClosingHangs();
}
