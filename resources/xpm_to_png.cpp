// Build tool: writes the icon's pixel map as the PNG that the desktop's icon
// theme takes, at the map's own size or spread over SIZE x SIZE pixels.
// Usage: xpm_to_png IN.xpm OUT.png [SIZE]
#include <QImage>
#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s IN.xpm OUT.png [SIZE]\n", argv[0]);
        return 2;
    }
    QImage image(QString::fromLocal8Bit(argv[1]));
    if (image.isNull()) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    if (argc == 4) {
        const int size = std::atoi(argv[3]);
        if (size <= 0 || size > 1024) {
            std::fprintf(stderr, "%s: no icon size: %s\n", argv[0], argv[3]);
            return 2;
        }
        // Nearest neighbour, never smoothing: each pixel takes the colour of
        // the map's pixel under its centre, so the euro sign stays crisp at
        // every size, at sizes that are no whole multiple of the map's too.
        QImage spread(size, size, image.format());
        spread.setColorTable(image.colorTable());
        const bool indexed = image.colorCount() > 0;
        for (int y = 0; y < size; ++y) {
            const int mapY = (2 * y + 1) * image.height() / (2 * size);
            for (int x = 0; x < size; ++x) {
                const int mapX = (2 * x + 1) * image.width() / (2 * size);
                spread.setPixel(x, y,
                                indexed ? static_cast<uint>(image.pixelIndex(mapX, mapY))
                                        : image.pixel(mapX, mapY));
            }
        }
        image = spread;
    }
    if (!image.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
