// The row pictures and the icon built into the program, checked against
// their pixel maps and the rules of each flag, the 16x16 images read from
// their pixel maps; then the window: nothing read on the way to its first
// paint, and each picture as it shows it.
#if defined(__linux__)
#include <link.h>
#endif

#include <QFile>
#include <QLibraryInfo>
#include <QtTest>
#include <cstring>
#include <set>

#include "amountbox.h"
#include "converterwindow.h"
#include "images.h"
#include "picturebox.h"
#include "pixel_maps.h"

namespace {

// Each pixel as one letter: '.' transparent, else its palette colour.
char letterOf(const QImage& image, int x, int y) {
    const QColor c = image.pixelColor(x, y);
    // The order matters: a wholly transparent pixel is '.' whatever colour it holds, and a partly
    // transparent one becomes '?' even where its colour is in the palette. A soft edge therefore
    // shows up as an unlisted letter in the tests.
    if (c.alpha() == 0) return '.';
    if (c.alpha() != 255) return '?';
    static const std::pair<QRgb, char> palette[] = {
        {qRgb(0, 0, 0), 'k'},     {qRgb(128, 0, 0), 'm'},     {qRgb(0, 128, 0), 'g'},
        {qRgb(128, 128, 0), 'o'}, {qRgb(128, 128, 128), 'a'}, {qRgb(192, 192, 192), 's'},
        {qRgb(255, 0, 0), 'r'},   {qRgb(0, 255, 0), 'G'},     {qRgb(255, 255, 0), 'y'},
        {qRgb(0, 0, 255), 'b'},   {qRgb(255, 255, 255), 'w'}};
    // QColor::rgb() gives the colour with full alpha, as qRgb() does, so the two compare equal
    // without masking. A colour that is not listed falls through to '?', which the colour test
    // looks for.
    for (const auto& [rgb, letter] : palette)
        if (c.rgb() == rgb) return letter;
    return '?';
}

// The macro is a string literal that the compiler joins to the rest of the path, so the files are
// read from a fixed directory given at build time and not from the program's resources.
QString pixelMapFile(const QString& name) {
    return QStringLiteral(KOERS_RESOURCES_DIR "/pictures/%1.xpm").arg(name);
}

// A 32x32 image as the program has it built in; a 16x16 one, which only the
// source tree keeps, decoded from its pixel map.
QImage load(const QString& name) {
    // This branch decodes a file through Qt's image reader, so it must not run before the test
    // that watches for image plugins. The other names go to the built-in images and need no file.
    if (name.endsWith("-16")) return QImage(pixelMapFile(name));
    return koers::images::rowPicture(name.toStdString());
}

// The shared objects loaded into this process whose path contains a text.
// A static build (Windows) loads none.
QStringList loadedObjects(const char* pathPart) {
#if !defined(__linux__)
    Q_UNUSED(pathPart);
    return {};
#else
    struct Search {
        const char* part;
        QStringList found;
    } search{pathPart, {}};
    // A lambda without captures turns into the plain function pointer this call wants, so the text
    // to look for and the list to fill travel through the data pointer. The struct lives on the
    // stack, which is enough because the walk ends before the function returns.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            if (info->dlpi_name != nullptr && std::strstr(info->dlpi_name, s->part) != nullptr)
                s->found << QString::fromLocal8Bit(info->dlpi_name);
            // Zero goes on to the next object; another value would end the walk at the first one
            // and leave later matches out of the list.
            return 0;
        },
        &search);
    return search.found;
#endif
}

// The letters of a rectangle, row after row.
QString letters(const QImage& image, int left, int top, int right, int bottom) {
    // Both corners are included, so columns 1 to 30 of one row give 30 letters. A rectangle one
    // column wide yields that column from top to bottom, which is how the tests read across
    // horizontal bands.
    QString out;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) out += QLatin1Char(letterOf(image, x, y));
    return out;
}

// A run of bands as "r6w6b6": colour letters with their widths.
QString expandBands(const QString& bands) {
    QString out;
    // The index moves inside the body: past the letter first, then past its digits. For "k5r7y6"
    // it takes k, reads 5 and adds five k, then seven r and six y, 18 letters in all. Widths may
    // have several digits, as in "k10y10r10"; a letter without digits adds nothing, since an empty
    // number reads as 0.
    for (qsizetype i = 0; i < bands.size();) {
        const QChar colour = bands[i++];
        qsizetype end = i;
        while (end < bands.size() && bands[end].isDigit()) ++end;
        out += QString(bands.mid(i, end - i).toInt(), colour);
        i = end;
    }
    return out;
}

// These ten have both a 32x32 and a 16x16 image. Picture11 and Picture12 have only the large one,
// so tests that want them add them by hand.
const QStringList flagNames{"Picture1", "Picture2", "Picture3", "Picture4", "Picture5",
                            "Picture6", "Picture7", "Picture8", "Picture9", "Picture10"};

}  // namespace

// Qt Test runs the private slots in the order they are declared, which keeps the plugin test ahead
// of the ones that decode files. A slot ending in _data fills the table for the test of the same
// name, which then runs once per row.
class PicturesTest : public QObject {
    Q_OBJECT

private slots:
    // First of all, before any test here decodes a pixel map: reading an
    // image by name, even from the program's own resources, makes Qt load
    // every image-format plugin on the way to the first paint.
    void theWindowReachesItsFirstPaintWithoutReadingAnImage() {
        const QString pluginDir =
            QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/imageformats");
        // Without a plugin to load, the check below would pass whatever the window did, so the
        // test is skipped and not counted as passed. A directory that does not exist gives an
        // empty list as well.
        if (QDir(pluginDir).entryList(QDir::Files).isEmpty())
            QSKIP(qPrintable("no image-format plugin in " + pluginDir + " to catch a read"));
        // Nothing may be loaded beforehand, or the check at the end could not tell the window's
        // own doing from what was there already.
        QVERIFY(loadedObjects("/imageformats/").isEmpty());
        ConverterWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Grabbing renders the whole window once more, so the painting code has surely run before
        // the list of loaded objects is taken.
        window.grab();
        const QStringList loaded = loadedObjects("/imageformats/");
        QVERIFY2(loaded.isEmpty(), qPrintable("image-format plugins loaded: " + loaded.join(", ")));
    }

    void theBuiltInImagesAreTheTwelveRowPicturesPixelForPixel() {
        std::set<QString> names;
        // Each built-in map is held against its source file, and its name goes into a set whose
        // insert reports a duplicate. The set is then compared with the names in the currency
        // table, so a picture without a row fails as much as a row without a picture.
        for (const koers::images::PixelMap& map : koers::images::pixelMaps) {
            const QString name = QString::fromUtf8(map.name.data(), qsizetype(map.name.size()));
            QVERIFY2(names.insert(name).second, qPrintable(name));
            const QImage decoded(pixelMapFile(name));
            QVERIFY2(!decoded.isNull(), qPrintable(name));
            // QCOMPARE on images also compares their formats, so the decoded file is brought to
            // the one the built-in image has. Without that, equal pixels would still fail.
            QCOMPARE(koers::images::rowPicture(map.name),
                     decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        }
        std::set<QString> rowPictures;
        for (const koers::CurrencyRow& row : koers::currencyTable)
            rowPictures.insert(
                QString::fromUtf8(row.pictureName.data(), qsizetype(row.pictureName.size())));
        QCOMPARE(names, rowPictures);
        // Near misses in number, case, suffix and trailing space: the lookup has to match the
        // whole name exactly and give a null image for anything else.
        for (const char* other :
             {"", "Picture0", "Picture13", "picture1", "Picture1-16", "Picture11 ", "koersdraaier"})
            QVERIFY2(koers::images::rowPicture(other).isNull(), other);
    }

    void theBuiltInPixelsCannotBeChanged() {
        const QImage first = koers::images::rowPicture("Picture1");
        // Equal addresses show that both calls hand out the same pixels and not a fresh copy each
        // time.
        QCOMPARE(koers::images::rowPicture("Picture1").constBits(), first.constBits());
        QImage changed = koers::images::rowPicture("Picture1");
        // Writing makes the QImage detach, which copies the pixels first. The address then
        // differs, and a new call still finds pixel 0,0 fully transparent, because that corner
        // lies in the margin above the flag.
        changed.setPixel(0, 0, qRgb(1, 2, 3));
        QVERIFY(changed.constBits() != first.constBits());
        QCOMPARE(koers::images::rowPicture("Picture1").pixel(0, 0), 0u);
    }

    void everyImageUsesOnlyTheListedColoursAndAOneBitMask() {
        QStringList names = flagNames;
        // The loop walks flagNames while it appends to names; walking names itself would change
        // the list being iterated. With the two added below it comes to 22 images.
        for (const QString& name : flagNames) names << name + "-16";
        names << "Picture11"
              << "Picture12";
        for (const QString& name : names) {
            const QImage image = load(name);
            QVERIFY2(!image.isNull(), qPrintable(name));
            const int size = name.endsWith("-16") ? 16 : 32;
            QCOMPARE(image.size(), QSize(size, size));
            QVERIFY2(!letters(image, 0, 0, size - 1, size - 1).contains('?'), qPrintable(name));
        }
    }

    void onlyTheTenFlagsCarryASixteenPixelImage() {
        for (const QString& name : flagNames) QVERIFY(QFile::exists(pixelMapFile(name + "-16")));
        QVERIFY(!QFile::exists(pixelMapFile("Picture11-16")));
        QVERIFY(!QFile::exists(pixelMapFile("Picture12-16")));
    }

    void flagsHaveTransparentMarginsAndAFullBlackFrame_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("frameBottom");
        QStringList names = flagNames;
        names << "Picture12";
        for (const QString& name : names) {
            const bool french = name == "Picture4";
            // The French flag is the odd one: its frame ends a row lower than the others at 32
            // pixels, but a row higher at 16.
            QTest::newRow(qPrintable(name)) << name << 32 << (french ? 26 : 25);
            if (name != "Picture12")
                QTest::newRow(qPrintable(name + "-16")) << name + "-16" << 16 << (french ? 12 : 13);
        }
    }
    void flagsHaveTransparentMarginsAndAFullBlackFrame() {
        QFETCH(QString, name);
        QFETCH(int, size);
        QFETCH(int, frameBottom);
        const QImage image = load(name);
        const int frameTop = size == 32 ? 6 : 3;
        const int last = size - 1;
        // The whole margin is compared as one string: at 32 pixels, six rows of 32 make 192 dots.
        // Below the frame it is 31 - 25 = 6 rows again, or 5 for the French flag.
        QCOMPARE(letters(image, 0, 0, last, frameTop - 1), QString(size * frameTop, '.'));
        QCOMPARE(letters(image, 0, frameBottom + 1, last, last),
                 QString(size * (last - frameBottom), '.'));
        QCOMPARE(letters(image, 0, frameTop, last, frameTop), QString(size, 'k'));
        QCOMPARE(letters(image, 0, frameBottom, last, frameBottom), QString(size, 'k'));
        // The rows strictly between the two black lines: 25 - 6 - 1 = 18 at 32 pixels and 13 - 3 -
        // 1 = 9 at 16, with 19 and 8 for the French flag. Corners are left out here, as the lines
        // above and below have covered them.
        const int fieldRows = frameBottom - frameTop - 1;
        QCOMPARE(letters(image, 0, frameTop + 1, 0, frameBottom - 1), QString(fieldRows, 'k'));
        QCOMPARE(letters(image, last, frameTop + 1, last, frameBottom - 1),
                 QString(fieldRows, 'k'));
        QVERIFY(!letters(image, 1, frameTop + 1, last - 1, frameBottom - 1).contains('.'));
    }

    void flagsShowTheirBands_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("horizontal");
        QTest::addColumn<QString>("bands");
        // Where the flag carries arms, the bands are checked beside them.
        QTest::addColumn<QList<int>>("lines");
        // An empty list means that the bands are checked at every place. Otherwise it holds four
        // numbers, the first and last of two ranges: 1, 5, 17, 30 checks columns 1 to 5 and 17 to
        // 30 and leaves out columns 6 to 16. The widths of a row have to add up to the field: 18
        // or 9 rows for most horizontal bands, 30 or 14 columns for vertical ones.
        const QList<int> all;
        QTest::newRow("NLG") << "Picture1" << true << "r6w6b6" << all;
        QTest::newRow("NLG 16") << "Picture1-16" << true << "r3w3b3" << all;
        QTest::newRow("DEM") << "Picture2" << true << "k5r7y6" << all;
        QTest::newRow("DEM 16") << "Picture2-16" << true << "k2r4y3" << all;
        QTest::newRow("BEF") << "Picture3" << false << "k10y10r10" << all;
        QTest::newRow("BEF 16") << "Picture3-16" << false << "k5y4r5" << all;
        QTest::newRow("FRF") << "Picture4" << false << "b10w10r10" << all;
        QTest::newRow("FRF 16") << "Picture4-16" << false << "b5w4r5" << all;
        QTest::newRow("ESP") << "Picture5" << true << "r5y8r5" << QList<int>{1, 5, 17, 30};
        QTest::newRow("ESP 16") << "Picture5-16" << true << "r3y3r3" << QList<int>{1, 2, 9, 14};
        QTest::newRow("PTE") << "Picture6" << false << "g10r20" << QList<int>{7, 10, 22, 24};
        QTest::newRow("PTE 16") << "Picture6-16" << false << "g5r9" << QList<int>{4, 5, 11, 12};
        QTest::newRow("ITL") << "Picture7" << false << "g10w10r10" << all;
        QTest::newRow("ITL 16") << "Picture7-16" << false << "g5w4r5" << all;
        QTest::newRow("ATS") << "Picture8" << true << "r6w6r6" << all;
        QTest::newRow("ATS 16") << "Picture8-16" << true << "r3w3r3" << all;
    }
    void flagsShowTheirBands() {
        QFETCH(QString, name);
        QFETCH(bool, horizontal);
        QFETCH(QString, bands);
        QFETCH(QList<int>, lines);
        const QImage image = load(name);
        const bool small = image.width() == 16;
        const int fieldTop = small ? 4 : 7;
        // The last row inside the frame: 7 + 17 = 24, or 4 + 8 = 12 for a small image. The French
        // flag gives 25 and 11, in step with the frame rows of the margin test; startsWith catches
        // its small image too.
        const int fieldBottom =
            fieldTop + (small ? 8 : 17) + (name.startsWith("Picture4") ? (small ? -1 : 1) : 0);
        const int fieldRight = image.width() - 2;
        const QString expected = expandBands(bands);
        // Across the bands: a line through the field, at every place along it
        // or at the places (first..last ranges) beside the arms.
        QList<int> along;
        // Horizontal bands are crossed by a column, so the places run over x; vertical ones are
        // crossed by a row, so they run over y.
        const int alongEnd = horizontal ? fieldRight : fieldBottom;
        if (lines.isEmpty()) {
            for (int i = horizontal ? 1 : fieldTop; i <= alongEnd; ++i) along << i;
        } else {
            for (int i = lines[0]; i <= lines[1]; ++i) along << i;
            for (int i = lines[2]; i <= lines[3]; ++i) along << i;
        }
        for (const int at : along) {
            const QString across = horizontal ? letters(image, at, fieldTop, at, fieldBottom)
                                              : letters(image, 1, at, fieldRight, at);
            QCOMPARE(across, expected);
        }
    }

    void theFinnishCrossHasItsArmsInPlace() {
        const QImage big = load("Picture9");
        for (int y = 7; y <= 24; ++y) {
            const QString row = letters(big, 1, y, 30, y);
            // The upright arm takes columns 9 to 12, after eight white ones, and the crossbar rows
            // 14 to 17, where blue runs the full 30 columns. At 16 pixels the arms are half as
            // wide: columns 5 and 6, rows 7 and 8.
            QCOMPARE(row, (y >= 14 && y <= 17) ? QString(30, 'b') : expandBands("w8b4w18"));
        }
        const QImage small = load("Picture9-16");
        for (int y = 4; y <= 12; ++y)
            QCOMPARE(letters(small, 1, y, 14, y),
                     (y == 7 || y == 8) ? QString(14, 'b') : expandBands("w4b2w8"));
    }

    void theIrishBandsAreCheckerboards() {
        struct Case {
            QString name;
            int greenEnd, whiteEnd, right, top, bottom;
            // The letter expected in the third band where x + y is even; the odd places take the
            // other one of red and yellow. The two sizes start on opposite colours: 21,7 adds up
            // to 28 and is red in the large image, 10,4 adds up to 14 and is yellow in the small
            // one.
            char orangeEven;
        };
        for (const Case& c : {Case{"Picture10", 10, 20, 30, 7, 24, 'r'},
                              Case{"Picture10-16", 5, 9, 14, 4, 12, 'y'}}) {
            const QImage image = load(c.name);
            for (int y = c.top; y <= c.bottom; ++y)
                for (int x = 1; x <= c.right; ++x) {
                    const bool even = (x + y) % 2 == 0;
                    const char expected = x <= c.greenEnd   ? (even ? 'g' : 'G')
                                          : x <= c.whiteEnd ? 'w'
                                          : even            ? c.orangeEven
                                                            : (c.orangeEven == 'r' ? 'y' : 'r');
                    QVERIFY2(letterOf(image, x, y) == expected,
                             qPrintable(QString("%1 %2,%3").arg(c.name).arg(x).arg(y)));
                }
        }
    }

    void theGreekFlagHasNineStripesAndACrossInItsCanton() {
        const QImage image = load("Picture12");
        for (int y = 7; y <= 24; ++y) {
            // Integer division pairs the rows: 7 and 8 are stripe 0, blue, 9 and 10 stripe 1,
            // white, up to 23 and 24 as stripe 8, blue again. The canton ends with row 16, after
            // five stripes, and from row 17 on the stripes run the full width.
            const char stripe = ((y - 7) / 2) % 2 == 0 ? 'b' : 'w';
            QCOMPARE(letters(image, 13, y, 30, y), QString(18, QLatin1Char(stripe)));
            if (y <= 16) {
                // Rows 11 and 12 are the crossbar; in the others the upright shows at columns 5 to
                // 7, after four blue ones.
                const QString canton =
                    (y == 11 || y == 12) ? QString(12, 'w') : expandBands("b4w3b5");
                QCOMPARE(letters(image, 1, y, 12, y), canton);
            } else {
                QCOMPARE(letters(image, 1, y, 12, y), QString(12, QLatin1Char(stripe)));
            }
        }
    }

    void theSpanishArmsStandWhereTheyShould() {
        const QImage image = load("Picture5");
        QCOMPARE(letterOf(image, 11, 12), 's');
        QCOMPARE(letterOf(image, 10, 13), 'o');
        QCOMPARE(letterOf(image, 12, 13), 'o');
        QCOMPARE(letters(image, 9, 14, 13, 14), QString("mmmmm"));
        QCOMPARE(letters(image, 10, 15, 12, 15), QString("mmm"));
        QCOMPARE(letters(image, 10, 19, 12, 19), QString("sss"));
        // Each pillar is two columns wide, at x 6 and 7 or 15 and 16. Some rows are held to an
        // exact pattern, others only have to contain a colour, so small changes of shading pass.
        for (const int left : {6, 15}) {  // the pillars
            const QString pillar = letters(image, left, 14, left + 1, 19);
            QVERIFY(pillar.contains('w') && pillar.contains('o'));
            QVERIFY(letters(image, left, 14, left + 1, 14).contains('m'));
            QCOMPARE(letters(image, left, 16, left + 1, 16), QString("mm"));
        }
        QCOMPARE(letterOf(image, 9, 16), 'r');
        QCOMPARE(letterOf(image, 13, 16), 'w');
        QCOMPARE(letters(image, 11, 16, 11, 18), QString("mmm"));
        QVERIFY(letters(image, 9, 16, 13, 18).contains('o'));
        // Nothing but yellow outside the arms' bounds in the yellow band.
        for (int y = 12; y <= 19; ++y)
            for (int x = 1; x <= 30; ++x)
                if (x < 6 || x > 16) QCOMPARE(letterOf(image, x, y), 'y');
        // Columns 6 to 16 are the part that the band test leaves out for this flag, so here they
        // are limited to the colours of the arms. Moving the arms means changing both tests.
        for (const QChar c : letters(image, 6, 12, 16, 19)) QVERIFY(QString("ymosrw").contains(c));

        const QImage small = load("Picture5-16");
        QCOMPARE(letterOf(small, 5, 8), 's');
        QCOMPARE(letters(small, 3, 9, 6, 9), QString("oror"));
        QCOMPARE(letterOf(small, 8, 9), 'o');
        QVERIFY(letters(small, 3, 7, 7, 8).contains('m'));
        // Rows 7 to 9 are the small flag's yellow band. The arms stay within columns 3 to 8, and
        // no white is allowed, unlike in the large image.
        for (int y = 7; y <= 9; ++y)
            for (int x = 1; x <= 14; ++x) {
                const char c = letterOf(small, x, y);
                QVERIFY(c != 'w');
                if (x < 3 || x > 8) QCOMPARE(c, 'y');
            }
    }

    void thePortugueseEmblemStraddlesTheBoundary() {
        const QImage image = load("Picture6");
        // The ring is centred on 11,16 and reaches five pixels out each way, so columns 6 to 16
        // and rows 11 to 21. Green ends at column 10, so the centre lies just on the red side.
        QCOMPARE(letters(image, 9, 11, 13, 11), QString("yyyyy"));
        QCOMPARE(letters(image, 9, 21, 13, 21), QString("yyyyy"));
        QCOMPARE(letters(image, 6, 14, 6, 18), QString("yyyyy"));
        QCOMPARE(letters(image, 16, 14, 16, 18), QString("yyyyy"));
        for (const QPoint p : {QPoint(11, 12), QPoint(11, 13), QPoint(9, 14), QPoint(13, 14),
                               QPoint(9, 18), QPoint(13, 18), QPoint(7, 16), QPoint(15, 16)})
            QCOMPARE(letterOf(image, p.x(), p.y()), 'y');
        // Three rows of three, read as one string: white all round, with a single green pixel in
        // the middle at 11,16.
        QCOMPARE(letters(image, 10, 15, 12, 17), QString("wwwwgwwww"));
        QCOMPARE(letterOf(image, 11, 18), 'w');
        QCOMPARE(letterOf(image, 11, 20), 'w');
        QCOMPARE(letterOf(image, 8, 16), 'r');  // the red reaches over the green
        // Outside the ring's bounds the field is untouched.
        for (int y = 7; y <= 24; ++y)
            for (int x = 1; x <= 30; ++x)
                if (x < 6 || x > 16 || y < 11 || y > 21)
                    QCOMPARE(letterOf(image, x, y), x <= 10 ? 'g' : 'r');

        const QImage small = load("Picture6-16");
        // A ring with a cross through it and a white centre; the field's own
        // green or red in its corners.
        QCOMPARE(letters(small, 3, 6, 7, 10), QString("gyyyr"
                                                      "ygyry"
                                                      "yywyy"
                                                      "ygyry"
                                                      "gyyyr"));
    }

    void theEuroSignIsWhiteOnAFullMaroonSquare() {
        const QImage image = load("Picture11");
        const QString all = letters(image, 0, 0, 31, 31);
        QVERIFY(!all.contains('.'));
        for (const QChar c : all) QVERIFY(QString("mwsa").contains(c));
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (letterOf(image, x, y) == 'w') QVERIFY(x >= 3 && x <= 27 && y >= 1 && y <= 28);
        // Gives the first and last white column of a row as the x and y of a point, not a place in
        // the image. A row without white would give -1 for both; gaps between the two ends go
        // unnoticed.
        const auto whiteRun = [&](int y) {
            const QString row = letters(image, 0, y, 31, y);
            return QPoint(int(row.indexOf('w')), int(row.lastIndexOf('w')));
        };
        QCOMPARE(whiteRun(1), QPoint(14, 23));
        QCOMPARE(whiteRun(28), QPoint(14, 23));
        QCOMPARE(letters(image, 14, 1, 14, 3), QString("www"));
        QCOMPARE(letters(image, 14, 26, 14, 28), QString("www"));
        for (int y = 10; y <= 19; ++y) QCOMPARE(letterOf(image, 6, y), 'w');
        // Columns 4 to 24 are 21 pixels. The right ends of the bars step back from 24 to 23, 22
        // and 21 over rows 11, 12, 16 and 17, which makes them slant.
        QCOMPARE(letters(image, 4, 11, 24, 11), QString(21, 'w'));
        QCOMPARE(letters(image, 4, 12, 23, 12), QString(20, 'w'));
        QCOMPARE(letters(image, 4, 16, 22, 16), QString(19, 'w'));
        QCOMPARE(letters(image, 3, 17, 21, 17), QString(19, 'w'));
        QVERIFY(letters(image, 0, 13, 31, 13).contains('s'));
        QVERIFY(letters(image, 0, 15, 31, 15).contains('a'));
        QVERIFY(letters(image, 0, 18, 31, 18).contains('s'));
        // The ends of the curve: the upper one down to y 7 at x 26-27, the
        // lower one up to y 22 at x 26, one column short of the upper.
        QCOMPARE(letters(image, 26, 7, 27, 7), QString("ww"));
        QCOMPARE(letterOf(image, 26, 22), 'w');
        QVERIFY(!letters(image, 27, 15, 27, 31).contains('w'));
        // Away from the bars, the curve's left part mirrors about rows 14/15.
        for (int y = 1; y <= 10; ++y)
            QCOMPARE(letters(image, 0, 29 - y, 15, 29 - y).replace('a', 's'),
                     letters(image, 0, y, 15, y).replace('a', 's'));
    }

    void theIconIsTheEuroPicture() {
        // The images reach this test in different formats, and the comparison would fail on that
        // alone, so each is converted to the same one first.
        const QImage euro = load("Picture11").convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(koers::images::windowIcon().convertToFormat(QImage::Format_ARGB32), euro);
        QCOMPARE(
            QImage(KOERS_RESOURCES_DIR "/koersdraaier.xpm").convertToFormat(QImage::Format_ARGB32),
            euro);
        ConverterWindow window;
        QCOMPARE(
            window.windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32),
            euro);
#ifndef Q_OS_WIN
        // The Linux packages' icon file; the Windows build reads no PNG, and
        // its .ico is checked picture for picture by windows_icon.
        QCOMPARE(QImage(KOERS_ICON_PNG).convertToFormat(QImage::Format_ARGB32), euro);
#endif
    }

    void theWindowShowsEachPictureOverGrey() {
        ConverterWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage before = window.grab().toImage();
        const QColor grey(192, 192, 192);
        for (const koers::CurrencyRow& row : koers::currencyTable) {
            const QString name =
                QString::fromUtf8(row.pictureName.data(), qsizetype(row.pictureName.size()));
            const QRect box = window.findChild<PictureBox*>(name)->geometry();
            const QImage image = load(name);
            // The rows are compared by address, so the loop has to take them by reference; a copy
            // would never be the euro row.
            const bool euro = &row == &koers::euroRow();
            for (int y = 0; y < 33; ++y)
                for (int x = 0; x < 33; ++x) {
                    // The box is 33 pixels each way and the image 32, so index 32 lies outside the
                    // image. The condition below tests for it first, which keeps pixelColor from
                    // being asked for a pixel that does not exist.
                    const QColor shown = before.pixelColor(box.x() + x, box.y() + y);
                    // The strips along the right and bottom edges, the margins
                    // above and below a flag, and the euro picture's top row,
                    // which the GRD picture covers, are grey.
                    if (x == 32 || y == 32 || (euro && y == 0) ||
                        image.pixelColor(x, y).alpha() == 0)
                        QVERIFY2(shown == grey,
                                 qPrintable(QString("%1 %2,%3").arg(name).arg(x).arg(y)));
                    else
                        QVERIFY2(shown == image.pixelColor(x, y),
                                 qPrintable(QString("%1 %2,%3").arg(name).arg(x).arg(y)));
                }
        }
        auto* lire = window.findChild<AmountBox*>("Text7");
        lire->setFocus();
        for (const char* typed : {"100", "-3", "9999999999"}) {
            // Selecting the old text lets the typed one replace it, so each entry stands alone and
            // is not added to the last.
            lire->selectAll();
            QTest::keyClicks(lire, typed);
            QTest::keyClick(lire, Qt::Key_Return);
        }
        const QImage after = window.grab().toImage();
        // The column that holds the pictures: 385 is 12 x 32 + 1, the twelve pictures and the
        // strip under the last. Only this part is compared, since the amounts beside it may change
        // with the entries.
        const QRect pictures(8, 8, 33, 385);
        QCOMPARE(after.copy(pictures), before.copy(pictures));
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc file is included after it
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(PicturesTest)
#include "pictures_test.moc"
