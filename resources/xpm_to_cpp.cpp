// Build tool: writes pixel maps as C++ arrays of premultiplied ARGB32 words,
// so that the program wraps them in images without reading or decoding
// anything. Usage: xpm_to_cpp OUT.cpp NAME=IN.xpm...
#include <QImage>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextStream>
#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUT.cpp NAME=IN.xpm...\n", argv[0]);
        return 2;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so each early
    // return below leaves an existing output as it was.
    QSaveFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    QTextStream out(&file);
    out << "// Written by xpm_to_cpp from the pixel maps in resources/; change those.\n"
           "#include \"pixel_maps.h\"\n\n"
           "namespace koers::images {\nnamespace {\n";
    QStringList names;
    QList<QSize> sizes;
    for (int i = 2; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        // Splits at the first '=', so a path may contain more of them. Without any, equals is -1
        // and left() returns the whole argument, which could pass as a name; hence the test for
        // equals > 0 below.
        const qsizetype equals = argument.indexOf('=');
        const QString name = argument.left(equals);
        // The name is written unescaped into a string literal, so quotes and backslashes must not
        // get through.
        static const QRegularExpression plainName(
            QRegularExpression::anchoredPattern("[A-Za-z0-9_-]+"));
        const QImage image = plainName.match(name).hasMatch() && equals > 0
                                 ? QImage(argument.mid(equals + 1), "XPM")
                                 : QImage();
        if (image.isNull()) {
            std::fprintf(stderr, "%s: cannot read the pixel map %s\n", argv[0], argv[i]);
            return 1;
        }
        // rowPicture wraps the words as this very format with width * 4 bytes a line, so the
        // format and the unpadded rows written below must stay in step with it.
        const QImage argb = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        names << name;
        sizes << argb.size();
        // Numbered from 0, as the arguments start at 2; the table below refers to the arrays by
        // the same index in names.
        out << "\nalignas(16) constexpr std::uint32_t pixels" << i - 2 << "[] = {";
        for (int y = 0; y < argb.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
            for (int x = 0; x < argb.width(); ++x)
                out << (x % 8 == 0 ? "\n    " : " ") << "0x"
                    << QString::number(line[x], 16).rightJustified(8, '0') << "u,";
        }
        out << "\n};\n";
    }
    out << "\nconstexpr PixelMap maps[] = {\n";
    for (qsizetype i = 0; i < names.size(); ++i)
        out << "    {\"" << names[i] << "\", " << sizes[i].width() << ", " << sizes[i].height()
            << ", pixels" << i << "},\n";
    // The span is written outside the unnamed namespace, and the extern declaration in
    // pixel_maps.h gives this const object external linkage, so that other sources can link to it.
    out << "};\n\n}  // namespace\n\nconst std::span<const PixelMap> pixelMaps{maps};\n\n"
           "}  // namespace koers::images\n";
    // Text still in the stream's buffer must reach the file before commit, and the status then
    // covers that last write too.
    out.flush();
    if (out.status() != QTextStream::Ok || !file.commit()) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
