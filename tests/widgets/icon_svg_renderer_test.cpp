// The icons as the app strokes them, against Qt SVG's renderer given the same path data, the
// same stroke and the same image sizes. The app keeps its own path reader and stroking as long
// as the two do not give the same images for every icon at every size the pages show.
#include "core/svg_path.h"
#include "widgets/icon_image_provider.h"
#include "widgets/icon_library.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPen>
#include <QSvgRenderer>
#include <QTest>

namespace {

// How far apart two images of one drawing are.
struct Difference {
    int pixels = 0; // pixels that are not the same
    int alpha = 0;  // the largest difference of coverage, 0 to 255
};

QImage renderedByQtSvg(const QString& pathData, int size)
{
    const QString document =
        QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' width='%1' height='%1' viewBox='0 0 24 24'>"
                       "<path d='%2' fill='none' stroke='#000000' stroke-width='2' stroke-linecap='round'"
                       " stroke-linejoin='round'/></svg>")
            .arg(size)
            .arg(pathData);
    QSvgRenderer renderer(document.toUtf8());
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

// Path data stroked as the icon provider strokes an icon.
QImage renderedByTheApp(const QString& pathData, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / qreal(IconImageProvider::kGrid), size / qreal(IconImageProvider::kGrid));
    painter.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(svgPathToPainterPath(pathData));
    return image;
}

Difference differenceOf(const QImage& ours, const QImage& theirs)
{
    Difference difference;
    for (int y = 0; y < ours.height(); ++y) {
        for (int x = 0; x < ours.width(); ++x) {
            const QRgb a = ours.pixel(x, y);
            const QRgb b = theirs.pixel(x, y);
            if (a == b)
                continue;
            ++difference.pixels;
            difference.alpha = std::max(difference.alpha, std::abs(qAlpha(a) - qAlpha(b)));
        }
    }
    return difference;
}

} // namespace

class IconSvgRendererTest : public QObject {
    Q_OBJECT

private slots:
    void everyIconAtEveryShownSizeAgainstQtSvg_data()
    {
        QTest::addColumn<int>("size");
        // The icons whose two images differ at that size; every other icon's are identical.
        QTest::addColumn<QStringList>("differing");
        // The sizes pages give their icons (AppIcon's size, IconButton's iconSize, the logo's
        // fallback), each at most a few pixels of one icon apart up to 32 px.
        const QStringList palette{QStringLiteral("palette")};
        for (int size : {16, 18, 20, 22, 24, 26, 28, 32})
            QTest::addRow("%d px", size) << size << palette;
        for (int size : {36, 40, 44, 48, 50, 64, 80})
            QTest::addRow("%d px", size) << size << QStringList{};
    }

    void everyIconAtEveryShownSizeAgainstQtSvg()
    {
        QFETCH(int, size);
        QFETCH(QStringList, differing);

        IconImageProvider provider;
        QStringList names = IconLibrary::names();
        names.sort();
        QStringList found;
        for (const QString& name : names) {
            QSize shown;
            const QImage ours = provider.requestImage(name + QStringLiteral("/000000"), &shown, {size, size});
            const QImage theirs = renderedByQtSvg(IconLibrary::path(name), size);
            QCOMPARE(theirs.size(), ours.size());
            const Difference difference = differenceOf(ours, theirs);
            if (difference.pixels == 0)
                continue;
            found.append(name);
            qInfo("%3d px  %-12s %3d pixel(s) differ, coverage by up to %2d of 255", size, qPrintable(name),
                  difference.pixels, difference.alpha);
        }
        QCOMPARE(found, differing);
    }

    // Where the two part: a half turn of a circle written as an arc. The two readers turn an
    // arc into cubic curves in their own ways and the curves land a fraction of a pixel apart;
    // lines, curves and dots give the same pixels.
    void theyPartOnArcs_data()
    {
        QTest::addColumn<QString>("pathData");
        QTest::addColumn<bool>("same");
        QTest::newRow("palette") << "M12 3a9 9 0 1 0 0 18c1.1 0 2-.9 2-2 0-.5-.2-1-.5-1.3-.3-.4-.5-.8-.5-1.3"
                                    " 0-1.1.9-2 2-2h2.4A4.6 4.6 0 0 0 21 9.8C21 6 16.9 3 12 3z" << false;
        QTest::newRow("its half-turn arc alone") << "M12 3a9 9 0 1 0 0 18" << false;
        QTest::newRow("its arcs as lines") << "M12 3L3 12L12 21c1.1 0 2-.9 2-2 0-.5-.2-1-.5-1.3-.3-.4-.5-.8-.5-1.3"
                                              " 0-1.1.9-2 2-2h2.4L21 9.8C21 6 16.9 3 12 3z" << true;
        QTest::newRow("its curves alone") << "M12 21c1.1 0 2-.9 2-2 0-.5-.2-1-.5-1.3-.3-.4-.5-.8-.5-1.3 0-1.1.9-2 2-2h2.4"
                                          << true;
        QTest::newRow("its dots") << "M7.5 11h.01M10 7.5h.01M14.5 7.5h.01" << true;
    }

    void theyPartOnArcs()
    {
        QFETCH(QString, pathData);
        QFETCH(bool, same);
        const int size = IconImageProvider::kGrid;
        QCOMPARE(differenceOf(renderedByTheApp(pathData, size), renderedByQtSvg(pathData, size)).pixels == 0, same);
    }
};

QTEST_MAIN(IconSvgRendererTest)
#include "icon_svg_renderer_test.moc"
