// startup_probe PROGRAM [ARGS...]: starts PROGRAM on the current X display
// and times its first top-level window: until it is mapped, and until the
// program has painted all of it once. Then, after a short settling pause,
// reads the program's resident memory, stops it and reads the processor time
// its threads used in all, which a busy machine hardly changes (an idle
// window adds next to nothing after its first paint).
// Output: "<ms to map> <ms to first paint> <processor ms> <resident KiB>".
//
// The first paint is seen through the DAMAGE extension: the server reports
// every rectangle the program draws into a window, so the window counts as
// painted when those rectangles cover it whole. (Qt leaves a window's
// background to the program, so the server paints none of it at the map.)
// Unlike polling the window's pixels this costs the program nothing and does
// not depend on what it draws.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto giveUpAfter = std::chrono::seconds(20);
constexpr auto settle = std::chrono::milliseconds(300);

long residentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

// The program's windows come and go (input-only helpers, windows destroyed
// before the probe reaches them); a request about one of them may fail.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

// Which pixels of a window have been drawn at least once.
class Coverage {
public:
    void resize(int width, int height) {
        width_ = width;
        height_ = height;
        drawn_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), false);
        left_ = drawn_.size();
    }
    void add(int x, int y, int width, int height) {
        for (int row = std::max(y, 0); row < std::min(y + height, height_); ++row)
            for (int column = std::max(x, 0); column < std::min(x + width, width_); ++column) {
                const auto at = static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) +
                                static_cast<std::size_t>(column);
                if (!drawn_[at]) {
                    drawn_[at] = true;
                    --left_;
                }
            }
    }
    bool complete() const { return width_ > 0 && left_ == 0; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<bool> drawn_;
    std::size_t left_ = 0;
};

// Stops the program; the processor time in milliseconds it used.
double stop(pid_t child) {
    kill(child, SIGTERM);
    rusage usage{};
    int status = 0;
    wait4(child, &status, 0, &usage);
    const auto ms = [](const timeval& t) {
        return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "%s: cannot open the display\n", argv[0]);
        return 1;
    }
    int damageEvent = 0;
    int damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "%s: the display has no DAMAGE extension\n", argv[0]);
        return 1;
    }
    XSetErrorHandler(ignoreErrors);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execv(argv[1], argv + 1);
        _exit(127);
    }

    Window shown = None;
    Coverage coverage;
    Clock::time_point mapped;
    while (!coverage.complete()) {
        if (XPending(display) == 0) {
            pollfd connection{ConnectionNumber(display), POLLIN, 0};
            poll(&connection, 1, 50);
            if (waitpid(child, nullptr, WNOHANG) == child) {
                std::fprintf(stderr, "%s: %s ended before painting a window\n", argv[0], argv[1]);
                return 1;
            }
            if (Clock::now() - start > giveUpAfter) {
                std::fprintf(stderr, "%s: %s painted no window in time\n", argv[0], argv[1]);
                stop(child);
                return 1;
            }
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        // Watch every new top-level window from its creation on, so that no
        // drawing into it can come before the probe listens.
        if (event.type == CreateNotify)
            XDamageCreate(display, event.xcreatewindow.window, XDamageReportRawRectangles);
        else if (event.type == MapNotify && shown == None) {
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(display, event.xmap.window, &attributes) != 0) {
                mapped = Clock::now();
                shown = event.xmap.window;
                coverage.resize(attributes.width, attributes.height);
            }
        } else if (event.type == damageEvent + XDamageNotify) {
            const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
            if (damage.drawable == shown)
                coverage.add(damage.area.x, damage.area.y, damage.area.width, damage.area.height);
        }
    }
    const auto painted = Clock::now();

    std::this_thread::sleep_for(settle);
    const long memory = residentKiB(child);
    const double processor = stop(child);
    XCloseDisplay(display);
    const auto ms = [&](Clock::time_point at) {
        return std::chrono::duration<double, std::milli>(at - start).count();
    };
    std::printf("%.2f %.2f %.2f %ld\n", ms(mapped), ms(painted), processor, memory);
    return 0;
}
