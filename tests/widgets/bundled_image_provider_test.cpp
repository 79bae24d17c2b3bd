// The shipped images as the "bundled" provider hands them to Qt Quick.

#include "widgets/bundled_image_provider.h"

#include <QFile>
#include <QImageReader>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

// Refers to the module's static plugin so that the linker keeps it in the test program.
Q_IMPORT_QML_PLUGIN(PlenoraPlugin)

namespace {

const QString kLogo = QStringLiteral(":/qt/qml/Plenora/assets/images/favicon.png");

// Whether an image format plugin is mapped into this process; nullopt where the system
// does not list the mappings.
std::optional<bool> imagePluginLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Each mapped file is listed with its path, so a plugin loaded from an imageformats folder
    // shows up by that folder's name.
    return maps.readAll().contains("/imageformats/");
}

} // namespace

// Qt Test runs the slots in declaration order. A test that uses QImageReader must stay below the
// first one, as it may load the plugins and make that one skip.
class BundledImageProviderTest : public QObject {
    Q_OBJECT

private slots:
    // First, while nothing else in this process has read an image.
    void readsTheLogoWithoutLoadingImagePlugins()
    {
        const std::optional<bool> before = imagePluginLoaded();
        // Only a start without plugins can prove anything: if one is already mapped, the check
        // after the read could not tell who loaded it.
        if (!before || *before)
            QSKIP("the image plugins cannot be watched here");
        BundledImageProvider provider;
        QSize size;
        const QImage logo = provider.requestImage(QStringLiteral("favicon.png"), &size, QSize(72, 0));
        QVERIFY(!logo.isNull());
        QCOMPARE(imagePluginLoaded(), std::optional<bool>(false));
    }

    // A side that is zero or negative counts as not asked, and the other side sets the scale:
    // height 50 of 200x100 is a scale of 0.5, hence 100x50.
    void decodesAtTheSizeAskedKeepingProportions_data()
    {
        QTest::addColumn<QSize>("original");
        QTest::addColumn<QSize>("requested");
        QTest::addColumn<QSize>("decoded");
        QTest::newRow("nothing asked") << QSize(512, 512) << QSize() << QSize(512, 512);
        QTest::newRow("zero asked") << QSize(512, 512) << QSize(0, 0) << QSize(512, 512);
        QTest::newRow("width") << QSize(512, 512) << QSize(72, 0) << QSize(72, 72);
        QTest::newRow("height") << QSize(200, 100) << QSize(-1, 50) << QSize(100, 50);
        QTest::newRow("width of a wide image") << QSize(200, 100) << QSize(50, 0) << QSize(50, 25);
        // The scales are 50/200 = 0.25 and 50/100 = 0.5; the larger wins, so the result covers the
        // box and may exceed it on one side.
        QTest::newRow("both: the larger scale") << QSize(200, 100) << QSize(50, 50) << QSize(100, 50);
        QTest::newRow("larger than the file") << QSize(16, 16) << QSize(40, 0) << QSize(40, 40);
        // 200 * 100 / 300 is 66.67, which must become 67 and not be cut to 66.
        QTest::newRow("rounded") << QSize(300, 200) << QSize(100, 0) << QSize(100, 67);
    }

    void decodesAtTheSizeAskedKeepingProportions()
    {
        QFETCH(QSize, original);
        QFETCH(QSize, requested);
        QFETCH(QSize, decoded);
        QCOMPARE(BundledImageProvider::decodedSize(original, requested), decoded);
    }

    // The pixels Qt Quick decodes from the file's own address at that size.
    void givesTheFilesPixelsAndItsOwnSize()
    {
        BundledImageProvider provider;
        QSize size;
        const QImage logo = provider.requestImage(QStringLiteral("favicon.png"), &size, QSize(72, 0));
        QImageReader reader(kLogo);
        // The size handed back is the file's own, not the 72x72 decoded; it is compared before the
        // reader is given a scaled size.
        QCOMPARE(size, reader.size());
        reader.setScaledSize(QSize(72, 72));
        const QImage expected = reader.read();
        QVERIFY(!expected.isNull());
        QCOMPARE(logo, expected);

        // Also covers a null size pointer, which the provider has to accept, and an invalid
        // requested size, which means the full image.
        const QImage whole = provider.requestImage(QStringLiteral("favicon.png"), nullptr, QSize());
        QCOMPARE(whole, QImage(kLogo));
    }

    void refusesWhatIsNotAShippedImage_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("empty") << "";
        QTest::newRow("missing") << "no-such-logo.png";
        // Joined to the images folder, this path would lead back to the real logo, so a null image
        // shows that the id is not simply followed as a path.
        QTest::newRow("another folder") << "../images/favicon.png";
    }

    void refusesWhatIsNotAShippedImage()
    {
        QFETCH(QString, id);
        BundledImageProvider provider;
        QVERIFY(provider.requestImage(id, nullptr, QSize(72, 0)).isNull());
    }
};

QTEST_MAIN(BundledImageProviderTest)
#include "bundled_image_provider_test.moc"
