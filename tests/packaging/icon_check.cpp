// Checks a theme icon against the pixel map it is made from: SIZE x SIZE
// pixels, and every pixel the colour of the map's pixel under its centre when
// the map is laid over the icon, so that no pixel is a blend of two.
// Usage: icon_check MAP.xpm ICON.png SIZE
#include <QImage>
#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s MAP.xpm ICON.png SIZE\n", argv[0]);
        return 2;
    }
    const QImage map =
        QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_ARGB32);
    const QImage icon =
        QImage(QString::fromLocal8Bit(argv[2])).convertToFormat(QImage::Format_ARGB32);
    const int size = std::atoi(argv[3]);
    if (map.isNull() || icon.isNull()) {
        std::fprintf(stderr, "%s: cannot read %s or %s\n", argv[0], argv[1], argv[2]);
        return 1;
    }
    if (icon.width() != size || icon.height() != size) {
        std::fprintf(stderr, "icon is %d x %d, not %d x %d\n", icon.width(), icon.height(), size,
                     size);
        return 1;
    }
    int wrong = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int mapX = (2 * x + 1) * map.width() / (2 * size);
            const int mapY = (2 * y + 1) * map.height() / (2 * size);
            const QRgb expected = map.pixel(mapX, mapY);
            const QRgb actual = icon.pixel(x, y);
            if (actual != expected && ++wrong <= 5)
                std::fprintf(stderr, "pixel %d,%d is #%08x, map pixel %d,%d is #%08x\n", x, y,
                             actual, mapX, mapY, expected);
        }
    }
    if (wrong > 0) {
        std::fprintf(stderr, "%d of %d pixels differ from the map\n", wrong, size * size);
        return 1;
    }
    return 0;
}
