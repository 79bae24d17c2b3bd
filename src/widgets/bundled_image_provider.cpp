/*
 * Serves images from the application's resource folder, scaled while they are decoded.
 * requestImage() reads the original size first, has decodedSize() work out the target, and only
 * then decodes.
 */
#include "widgets/bundled_image_provider.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace {

const QString kFolder = QStringLiteral(":/qt/qml/Plenora/assets/images/");

} // namespace

BundledImageProvider::BundledImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

QSize BundledImageProvider::decodedSize(const QSize& original, const QSize& requested)
{
    if (original.isEmpty() || (requested.width() <= 0 && requested.height() <= 0))
        return original;
    // A side that was not asked counts as 0, so the other decides. A 400x200 file asked at 100x100
    // has scales 0.25 and 0.5; the larger wins and gives 200x100.
    const qreal ratio = std::max(requested.width() > 0 ? qreal(requested.width()) / original.width() : 0.0,
                                 requested.height() > 0 ? qreal(requested.height()) / original.height() : 0.0);
    return QSize(qRound(original.width() * ratio), qRound(original.height() * ratio));
}

QImage BundledImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    // Only files of the folder itself.
    if (id.isEmpty() || id.contains(u'/'))
        return {};
    QFile file(kFolder + id);
    // Read as the format its suffix names, asking no plugin what the file might be.
    QImageReader reader(&file, QFileInfo(id).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    const QSize original = reader.size();
    // Reports the file's own size, not the decoded one.
    if (size)
        *size = original;
    const QSize decoded = decodedSize(original, requestedSize);
    // The scaled size has to be set before read() to take effect.
    if (decoded != original)
        reader.setScaledSize(decoded);
    QImage image;
    if (!reader.read(&image))
        return {};
    return image;
}
