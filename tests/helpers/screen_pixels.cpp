// Prints the colour of points of an X screen, one "red green blue" line per
// point. Usage: screen_pixels X Y [X Y ...]
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>

namespace {

// A colour channel out of a pixel, by the visual's mask for it.
unsigned channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0) return 0;
    while ((mask & 1) == 0) {
        mask >>= 1;
        pixel >>= 1;
    }
    return static_cast<unsigned>(pixel & mask);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 3 || argc % 2 == 0) {
        std::fprintf(stderr, "usage: %s X Y [X Y ...]\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "%s: cannot open the display\n", argv[0]);
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    for (int i = 1; i + 1 < argc; i += 2) {
        const int x = std::atoi(argv[i]);
        const int y = std::atoi(argv[i + 1]);
        XImage* image = XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap);
        if (image == nullptr) {
            std::fprintf(stderr, "%s: %d, %d is off the screen\n", argv[0], x, y);
            XCloseDisplay(display);
            return 1;
        }
        const unsigned long pixel = XGetPixel(image, 0, 0);
        std::printf("%u %u %u\n", channel(pixel, image->red_mask),
                    channel(pixel, image->green_mask), channel(pixel, image->blue_mask));
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return 0;
}
