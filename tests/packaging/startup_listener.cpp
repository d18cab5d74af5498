// Listens on the X display's root window for startup-notification messages
// (the _NET_STARTUP_INFO client messages a launcher and the launched program
// exchange) and prints each whole message on a line of its own. Prints
// "listening" once it is listening, and stops at the first "remove:" message
// or after SECONDS. Usage: startup_listener SECONDS
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SECONDS\n", argv[0]);
        return 2;
    }
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[1]));
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "%s: cannot open the display\n", argv[0]);
        return 1;
    }
    const Atom begin = XInternAtom(display, "_NET_STARTUP_INFO_BEGIN", False);
    const Atom more = XInternAtom(display, "_NET_STARTUP_INFO", False);
    // Messages are broadcast to the root window with PropertyChangeMask.
    XSelectInput(display, DefaultRootWindow(display), PropertyChangeMask);
    XSync(display, False);
    std::puts("listening");
    std::fflush(stdout);

    // A message comes in 20-byte pieces from one sending window, up to a nul.
    std::map<Window, std::string> pending;
    while (std::chrono::steady_clock::now() < deadline) {
        if (XPending(display) == 0) {
            pollfd descriptor{ConnectionNumber(display), POLLIN, 0};
            poll(&descriptor, 1, 100);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != ClientMessage || event.xclient.format != 8) continue;
        if (event.xclient.message_type != begin && event.xclient.message_type != more) continue;
        std::string& text = pending[event.xclient.window];
        if (event.xclient.message_type == begin) text.clear();
        const char* piece = event.xclient.data.b;
        const std::size_t length = strnlen(piece, 20);
        text.append(piece, length);
        if (length == 20) continue;
        std::printf("%s\n", text.c_str());
        std::fflush(stdout);
        const bool removed = text.rfind("remove:", 0) == 0;
        pending.erase(event.xclient.window);
        if (removed) {
            XCloseDisplay(display);
            return 0;
        }
    }
    XCloseDisplay(display);
    std::fprintf(stderr, "%s: no remove message in time\n", argv[0]);
    return 1;
}
