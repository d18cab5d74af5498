#include "desktopwindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QTimer>
#include <QVersionNumber>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

constexpr Qt::WindowStates sizedByDesktop = Qt::WindowMaximized | Qt::WindowFullScreen;

bool onWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

// Qt's Wayland client applies a configure by telling the window its states and
// then its size. Up to Qt 6.8 both reach the window in that order (Qt 6.4
// keeps the size within the window's limits, 6.8 takes it as it comes); Qt
// 6.11 hands over the size at once, from inside the configure, and the states
// only from the event loop, after it has drawn at that size. Releases in
// between are taken to be like 6.11: the path taken then holds either way.
bool statesBeforeSize() { return QLibraryInfo::version() < QVersionNumber(6, 9); }

// Watches one window's states, size and place and puts them back.
//
// On Wayland the window's fixed size is its minimum and its maximum, which
// tells the compositor that it cannot be resized: KWin and mutter then offer
// no Maximise and ask for no other size. weston maximises the window and
// makes it full screen whatever its limits say, and ends the connection of a
// client whose maximised window keeps a size of its own. Where Qt tells the
// window such a state before its size, the window asks for its normal state
// and is mapped anew before anything is drawn, and a size given in the
// normal state is undone at once. Where Qt tells the size first, the size is
// judged from the event loop, once the states are known, and a state is
// undone once Qt has answered it as the protocol demands (drawn at the size
// asked for). Only the compositor places the window there.
//
// An X11 window manager acts on its own, in a burst of moves, resizes and
// state changes (Fluxbox moves the window a pixel before making it full
// screen); the window is put back once the burst is over. A move at the
// window's own size in its normal state is the user's, and the window keeps
// it; anything else it is asked back from: its normal state, its size, and
// the place it had at its size. A window manager that keeps putting it
// elsewhere is given up on after a few tries, rather than fought forever.
class FixedSizeGuard : public QObject {
public:
    explicit FixedSizeGuard(QWidget* window)
        : QObject(window),
          window_(window),
          place_(window->geometry().topLeft()),
          wayland_(onWayland()),
          statesFirst_(statesBeforeSize()) {
        settle_.setSingleShot(true);
        settle_.setInterval(burstTime);
        connect(&settle_, &QTimer::timeout, this, &FixedSizeGuard::putBack);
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
            if (!wayland_)
                settle_.start();
            else if (sizedNow())
                break;
            else if (statesFirst_)
                restoreSize();
            else
                QTimer::singleShot(0, this, &FixedSizeGuard::restoreSize);
            break;
        case QEvent::Move:
            if (!wayland_) settle_.start();
            break;
        default: break;
        }
        return false;
    }

private:
    // A burst of one window manager's answers, and more than enough time for
    // a loaded machine to deliver it.
    static constexpr std::chrono::milliseconds burstTime{200};
    static constexpr int maxTries = 5;

    // The window's QWindow tells of every state asked for, by Qt's title bar
    // as well as by the desktop; the widget hears only of the latter.
    void watchStates() {
        watching_ = true;
        connect(window_->windowHandle(), &QWindow::windowStateChanged, this,
                [this](Qt::WindowState state) {
                    if (!wayland_) {
                        if (state & sizedByDesktop) returning_ = true;
                        settle_.start();
                    } else if (state == Qt::WindowMinimized) {
                        QTimer::singleShot(0, this, &FixedSizeGuard::showAgain);
                    } else if ((state & sizedByDesktop) && statesFirst_) {
                        mapAnew();
                    } else if (state & sizedByDesktop) {
                        QTimer::singleShot(0, this, &FixedSizeGuard::restoreState);
                    }
                });
    }

    void restoreState() {
        QWindow* handle = window_->windowHandle();
        if (handle == nullptr || !(handle->windowStates() & sizedByDesktop)) return;
        handle->setWindowStates(handle->windowStates() & ~sizedByDesktop);
    }

    // Called as Qt tells of the state, before it draws the window at the
    // size that comes with it: a surface never drawn in that state ends
    // nothing.
    void mapAnew() {
        window_->windowHandle()->setWindowStates(Qt::WindowNoState);
        window_->hide();
        window_->show();
    }

    // A Wayland client cannot take back a minimise, and some compositors
    // (weston) offer the user no way to bring the window back; a window shown
    // anew is mapped again. An X11 window manager has its own way back, and
    // may count a window on another workspace as minimised: it is left be.
    void showAgain() {
        QWindow* handle = window_->windowHandle();
        if (handle == nullptr) return;
        handle->setWindowStates(handle->windowStates() & ~Qt::WindowMinimized);
        window_->hide();
        window_->show();
    }

    // The window's own size, fixed as its minimum and maximum: whatever size
    // the window gives itself is followed.
    QSize ownSize() const { return window_->minimumSize(); }

    void restoreSize() {
        if (sizedNow() || window_->size() == ownSize()) return;
        window_->resize(ownSize());
    }

    bool sizedNow() const {
        const QWindow* handle = window_->windowHandle();
        return handle != nullptr && (handle->windowStates() & sizedByDesktop);
    }

    // Once a window manager's burst is over: back to the normal state, then
    // to the window's size at the place it had at that size (a resize from
    // the top or the left moves it too), and back to that place after a
    // maximised or full-screen state.
    void putBack() {
        const QWindow* handle = window_->windowHandle();
        if (handle == nullptr || (handle->windowStates() & Qt::WindowMinimized)) return;
        const QRect own(place_, ownSize());
        const bool sized = sizedNow();
        if (!sized && window_->size() == ownSize() && (!returning_ || window_->geometry() == own)) {
            // Where it stands now is its place.
            returning_ = false;
            tries_ = 0;
            place_ = window_->geometry().topLeft();
            return;
        }
        if (++tries_ > maxTries) {
            returning_ = false;
            return;
        }
        if (sized)
            restoreState();
        else
            window_->setGeometry(own);
    }

    QWidget* window_;
    QPoint place_;
    bool wayland_;
    bool statesFirst_;
    bool watching_ = false;
    QTimer settle_;
    // Back from a maximised or full-screen state, not yet at its place.
    bool returning_ = false;
    int tries_ = 0;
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

void adaptToDesktop(QWidget* window) {
    new FixedSizeGuard(window);
    if (onWayland()) endEvenIfClosingHangs();
}
