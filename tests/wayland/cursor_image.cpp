// Prints what the X server shows as the pointer's cursor now: its size, its
// hot spot and a hash of its pixels, one line. Two places show the same
// cursor when the lines are the same. Usage: cursor_image
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <cstdint>
#include <cstdio>

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "cursor_image: cannot open the display\n");
        return 1;
    }
    XFixesCursorImage* cursor = XFixesGetCursorImage(display);
    if (cursor == nullptr) {
        std::fprintf(stderr, "cursor_image: the server tells no cursor\n");
        XCloseDisplay(display);
        return 1;
    }
    // FNV-1a over the pixels, which Xlib hands over one to a long.
    std::uint64_t hash = 14695981039346656037ull;
    const int pixels = cursor->width * cursor->height;
    for (int i = 0; i < pixels; ++i) {
        hash ^= static_cast<std::uint32_t>(cursor->pixels[i]);
        hash *= 1099511628211ull;
    }
    std::printf("%dx%d at %d,%d: %016llx\n", cursor->width, cursor->height, cursor->xhot,
                cursor->yhot, static_cast<unsigned long long>(hash));
    XFree(cursor);
    XCloseDisplay(display);
    return 0;
}
