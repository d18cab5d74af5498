// Build tool: writes the icon's pixel map as the PNG that the desktop's icon
// theme takes, at the map's own size or spread over SIZE x SIZE pixels, or as
// a Windows icon file holding it at each of the given sizes.
// Usage: xpm_to_png IN.xpm OUT.png [SIZE]
//        xpm_to_png IN.xpm OUT.ico SIZE...
#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QList>
#include <QtEndian>
#include <cstdio>
#include <cstdlib>

namespace {

// Nearest neighbour, never smoothing: each pixel takes the colour of the
// map's pixel under its centre, so the euro sign stays crisp at every size,
// at sizes that are no whole multiple of the map's too.
QImage spread(const QImage& image, int size) {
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
    return spread;
}

void append16(QByteArray& bytes, int value) {
    const auto little = qToLittleEndian(static_cast<quint16>(value));
    bytes.append(reinterpret_cast<const char*>(&little), sizeof little);
}

void append32(QByteArray& bytes, qint64 value) {
    const auto little = qToLittleEndian(static_cast<quint32>(value));
    bytes.append(reinterpret_cast<const char*>(&little), sizeof little);
}

// One icon image as Windows has it: a 32-bit device-independent bitmap,
// bottom row first, of twice the height for its one-bit AND mask (a pixel
// is transparent where the mask is set), rows padded to four bytes.
QByteArray bitmapEntry(const QImage& picture) {
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    const int size = argb.width();
    const int maskRowBytes = ((size + 31) / 32) * 4;
    QByteArray bytes;
    append32(bytes, 40);  // BITMAPINFOHEADER
    append32(bytes, size);
    append32(bytes, 2 * size);
    append16(bytes, 1);
    append16(bytes, 32);
    append32(bytes, 0);
    append32(bytes, static_cast<qint64>(size) * size * 4 + maskRowBytes * size);
    for (int i = 0; i < 4; ++i) append32(bytes, 0);
    for (int y = size - 1; y >= 0; --y)
        for (int x = 0; x < size; ++x) append32(bytes, argb.pixel(x, y));
    for (int y = size - 1; y >= 0; --y) {
        QByteArray row(maskRowBytes, '\0');
        for (int x = 0; x < size; ++x)
            if (qAlpha(argb.pixel(x, y)) == 0)
                row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
        bytes.append(row);
    }
    return bytes;
}

// The 256-pixel image goes in as PNG, as Windows takes it at that size.
QByteArray pngEntry(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

QByteArray iconFile(const QImage& image, const QList<int>& sizes) {
    QList<QByteArray> entries;
    for (const int size : sizes) {
        const QImage picture = spread(image, size);
        entries.append(size >= 256 ? pngEntry(picture) : bitmapEntry(picture));
    }
    QByteArray bytes;
    append16(bytes, 0);
    append16(bytes, 1);  // an icon, not a cursor
    append16(bytes, static_cast<int>(entries.size()));
    qint64 offset = 6 + 16 * entries.size();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const int size = sizes[i];
        bytes.append(static_cast<char>(size >= 256 ? 0 : size));  // 0 stands for 256
        bytes.append(static_cast<char>(size >= 256 ? 0 : size));
        bytes.append('\0');  // no palette
        bytes.append('\0');
        append16(bytes, 1);  // colour planes
        append16(bytes, 32);
        append32(bytes, entries[i].size());
        append32(bytes, offset);
        offset += entries[i].size();
    }
    for (const QByteArray& entry : entries) bytes.append(entry);
    return bytes;
}

int parseSize(const char* program, const char* text, int largest) {
    const int size = std::atoi(text);
    if (size <= 0 || size > largest) {
        std::fprintf(stderr, "%s: no icon size: %s\n", program, text);
        std::exit(2);
    }
    return size;
}

}  // namespace

int main(int argc, char* argv[]) {
    const QString output = argc >= 3 ? QString::fromLocal8Bit(argv[2]) : QString();
    const bool ico = output.endsWith(".ico");
    if (argc < 3 || (ico && argc < 4) || (!ico && argc > 4)) {
        std::fprintf(stderr, "usage: %s IN.xpm OUT.png [SIZE]\n       %s IN.xpm OUT.ico SIZE...\n",
                     argv[0], argv[0]);
        return 2;
    }
    QImage image(QString::fromLocal8Bit(argv[1]));
    if (image.isNull()) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    bool written = false;
    if (ico) {
        QList<int> sizes;
        for (int i = 3; i < argc; ++i) sizes.append(parseSize(argv[0], argv[i], 256));
        QFile file(output);
        const QByteArray bytes = iconFile(image, sizes);
        written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    } else {
        if (argc == 4) image = spread(image, parseSize(argv[0], argv[3], 1024));
        written = image.save(output, "PNG");
    }
    if (!written) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
