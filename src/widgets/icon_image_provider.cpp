/*
 * Turns an id into an icon name and a colour, then strokes that icon's path on a transparent
 * image.
 */
#include "widgets/icon_image_provider.h"

#include "core/svg_path.h"
#include "widgets/icon_library.h"

#include <QColor>
#include <QPainter>
#include <QPen>

IconImageProvider::IconImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

QImage IconImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    // "home/ff0000" gives "home" and "#ff0000"; without a slash the whole id is the name and the
    // colour is black.
    const qsizetype slash = id.lastIndexOf(u'/');
    const QString name = slash < 0 ? id : id.left(slash);
    const QColor color(slash < 0 ? QStringLiteral("black") : u'#' + id.mid(slash + 1));
    const QSize imageSize(requestedSize.width() > 0 ? requestedSize.width() : kGrid,
                          requestedSize.height() > 0 ? requestedSize.height() : kGrid);
    if (size)
        *size = imageSize;

    QImage image(imageSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Scales the pen along with the path: at 48 × 48 the factor is 2 and the stroke 4 pixels wide.
    painter.scale(qreal(imageSize.width()) / kGrid, qreal(imageSize.height()) / kGrid);
    // Unreadable colour digits fall back to black.
    painter.setPen(QPen(color.isValid() ? color : QColor(Qt::black), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(svgPathToPainterPath(IconLibrary::path(name)));
    return image;
}
