#include "support/quick_window_fixture.h"
#include "widgets/icon_image_provider.h"

#include <QGuiApplication>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(PlenoraPlugin)

namespace {

// The most opaque pixel of `image`, and how many pixels show anything at all.
struct Ink {
    QRgb strongest = 0;
    int pixels = 0;
};

// Scans the area, edges included, and keeps the first pixel with the highest alpha. An area with
// nothing drawn returns zero for both fields.
Ink inkOf(const QImage& image, QRect area)
{
    Ink ink;
    // In this format the colour channels are not scaled by alpha, so a faint pixel still carries
    // its true colour.
    const QImage plain = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = plain.pixel(x, y);
            if (qAlpha(pixel) > 0)
                ++ink.pixels;
            if (qAlpha(pixel) > qAlpha(ink.strongest))
                ink.strongest = pixel;
        }
    }
    return ink;
}

} // namespace

class IconImageProviderTest : public QObject {
    Q_OBJECT

private slots:
    void strokesTheIconAtTheRequestedSizeInTheRequestedColour()
    {
        IconImageProvider provider;
        QSize size;
        // The id is the icon's name, a slash and the colour in hex, with two leading digits for
        // alpha when there are eight.
        const QImage big = provider.requestImage(QStringLiteral("check/3B82F6"), &size, {48, 48});
        QCOMPARE(size, QSize(48, 48));
        QCOMPARE(big.size(), QSize(48, 48));
        const Ink ink = inkOf(big, big.rect());
        QCOMPARE(QColor::fromRgba(ink.strongest), QColor(0x3B, 0x82, 0xF6));
        // The corner lies outside the stroke and must stay transparent, not filled with a
        // background.
        QCOMPARE(qAlpha(big.pixel(0, 0)), 0);

        // No size asked: the grid's; a colour with alpha keeps it.
        const QImage faint = provider.requestImage(QStringLiteral("check/803B82F6"), &size, {});
        QCOMPARE(size, QSize(24, 24));
        // The strongest pixel should have alpha 0x80, that is 128; one step either way allows for
        // rounding.
        QVERIFY(std::abs(qAlpha(inkOf(faint, faint.rect()).strongest) - 0x80) <= 1);

        // An unknown name must leave the image empty rather than draw some other icon.
        QCOMPARE(inkOf(provider.requestImage(QStringLiteral("no_such_icon/3B82F6"), &size, {24, 24}), QRect(0, 0, 24, 24))
                     .pixels,
                 0);
    }

    // An AppIcon on a page draws through the engine's provider, its colour in the URL intact.
    void anAppIconShowsItsIconInItsColour()
    {
        QuickWindowFixture ui({100, 100});
        QVERIFY(ui.show("Rectangle { color: 'white'\n"
                        "  AppIcon { x: 10; y: 10; name: 'check'; size: 48; color: '#10B981' } }"));
        // The image arrives through the provider when the scene is drawn: wait for it to show.
        const auto colouredPixels = [&ui] {
            const QImage shot = ui.window.grabWindow();
            int coloured = 0;
            for (int y = 10; y < 58; ++y) {
                for (int x = 10; x < 58; ++x) {
                    const QColor pixel = shot.pixelColor(x, y);
                    if (pixel != Qt::white && std::abs(pixel.green() - 0xB9) <= 2 && std::abs(pixel.red() - 0x10) <= 2)
                        ++coloured;
                }
            }
            return coloured;
        };
        QTRY_VERIFY2(colouredPixels() > 20, qPrintable(QString::number(colouredPixels())));
    }
};

QTEST_MAIN(IconImageProviderTest)
#include "icon_image_provider_test.moc"
