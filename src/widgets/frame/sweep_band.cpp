#include "widgets/frame/sweep_band.h"

#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSGImageNode>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>

namespace {

// The band's three images: its body between the rounded ends, and the two ends.
struct BandNode : QSGNode {
    QSGImageNode* body = nullptr;
    QSGImageNode* leftEnd = nullptr;
    QSGImageNode* rightEnd = nullptr;
    // What the body's image was made for.
    QSize bodyPixels;
    QRgb bodyColor = 0;
    // The ends' shares of each pixel inside the card, and the size they were made for.
    QImage leftMask;
    QImage rightMask;
    QSizeF masksFor;
};

// An image node that owns its texture, showing nothing until it is given an image (it always
// has a texture: a node without one may not be drawn).
QSGImageNode* addImageNode(QQuickWindow* window, QSGNode* parent, QSGTexture::Filtering filtering)
{
    QSGImageNode* node = window->createImageNode();
    node->setOwnsTexture(true);
    QImage nothing(1, 1, QImage::Format_ARGB32_Premultiplied);
    nothing.fill(Qt::transparent);
    node->setTexture(window->createTextureFromImage(nothing));
    node->setFiltering(filtering);
    node->setRect(QRectF());
    parent->appendChildNode(node);
    return node;
}

QRgb premultiplied(const QColor& color, qreal share)
{
    const qreal alpha = color.alphaF() * share;
    return qRgba(qRound(color.red() * alpha), qRound(color.green() * alpha), qRound(color.blue() * alpha),
                 qRound(255 * alpha));
}

void showImage(QSGImageNode* node, QQuickWindow* window, const QImage& image, const QRectF& rect)
{
    if (image.isNull()) {
        node->setRect(QRectF());
        return;
    }
    node->setTexture(window->createTextureFromImage(image));
    node->setSourceRect(QRectF(QPointF(0, 0), image.size()));
    node->setRect(rect);
}

} // namespace

SweepBand::SweepBand(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

qreal SweepBand::strengthAt(qreal x, qreal phase, qreal width)
{
    if (width <= 0)
        return 0;
    const qreal along = (x - phase * width) / width;
    if (along <= 0 || along >= 1)
        return 0;
    return 1 - std::abs(2 * along - 1);
}

void SweepBand::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
    emit colorChanged();
}

void SweepBand::setRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_radius))
        return;
    m_radius = radius;
    update();
    emit radiusChanged();
}

void SweepBand::setPhase(qreal phase)
{
    if (qFuzzyCompare(phase, m_phase))
        return;
    m_phase = phase;
    update();
    emit phaseChanged();
}

void SweepBand::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

qreal SweepBand::cornerRadius() const
{
    return std::max(0.0, std::min({m_radius, width() / 2, height() / 2}));
}

QImage SweepBand::bodyImage(QSize pixels) const
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    auto* first = reinterpret_cast<QRgb*>(image.scanLine(0));
    for (int i = 0; i < pixels.width(); ++i)
        first[i] = premultiplied(m_color, strengthAt((i + 0.5) / pixels.width(), 0, 1));
    // The band changes along its width only.
    for (int row = 1; row < pixels.height(); ++row)
        std::memcpy(image.scanLine(row), first, size_t(pixels.width()) * sizeof(QRgb));
    return image;
}

QImage SweepBand::endMask(qreal left, QSize pixels) const
{
    const qreal r = cornerRadius();
    QImage mask(pixels, QImage::Format_Alpha8);
    mask.fill(Qt::transparent);
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(pixels.width() / r, pixels.height() / height());
    painter.translate(-left, 0);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(QPointF(0, 0), size()), r, r);
    painter.fillPath(shape, Qt::black);
    return mask;
}

std::pair<QImage, QImage> SweepBand::endMasks(QSize pixels) const
{
    // Several windows may draw on their own threads.
    static QMutex guard;
    static QHash<QString, std::pair<QImage, QImage>> made;
    const QString key = QStringLiteral("%1 %2 %3 %4 %5")
                            .arg(width())
                            .arg(height())
                            .arg(cornerRadius())
                            .arg(pixels.width())
                            .arg(pixels.height());
    QMutexLocker locked(&guard);
    auto found = made.constFind(key);
    if (found != made.constEnd())
        return *found;
    // A handful of card sizes at a time; sizes of windows gone by are dropped now and then.
    if (made.size() >= 32)
        made.clear();
    return *made.insert(key, {endMask(0, pixels), endMask(width() - cornerRadius(), pixels)});
}

QImage SweepBand::endImage(qreal left, const QImage& mask) const
{
    const qreal r = cornerRadius();
    const qreal start = m_phase * width();
    if (mask.isNull() || left + r <= start || left >= start + width())
        return {};
    QImage image(mask.size(), QImage::Format_ARGB32_Premultiplied);
    for (int column = 0; column < mask.width(); ++column) {
        const qreal strength = strengthAt(left + (column + 0.5) * r / mask.width(), m_phase, width());
        for (int row = 0; row < mask.height(); ++row) {
            const qreal share = strength * mask.constScanLine(row)[column] / 255.0;
            reinterpret_cast<QRgb*>(image.scanLine(row))[column] = premultiplied(m_color, share);
        }
    }
    return image;
}

QSGNode* SweepBand::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    auto* node = static_cast<BandNode*>(old);
    if (width() <= 0 || height() <= 0 || !window()) {
        delete node;
        return nullptr;
    }
    if (!node) {
        node = new BandNode;
        // The body changes along its width only, smoothly: scaled during a page transition,
        // its nearest pixel looks the same as a filtered one and costs less.
        node->body = addImageNode(window(), node, QSGTexture::Nearest);
        node->leftEnd = addImageNode(window(), node, QSGTexture::Linear);
        node->rightEnd = addImageNode(window(), node, QSGTexture::Linear);
    }
    const qreal pixelsPerUnit = window()->effectiveDevicePixelRatio();
    const qreal w = width();
    const qreal h = height();
    const qreal r = cornerRadius();
    const int rows = std::max(1, qCeil(h * pixelsPerUnit));

    // The body: the band's image, made once, shown between the ends where the band lies.
    const QSize bodyPixels(std::max(1, qCeil(w * pixelsPerUnit)), rows);
    if (node->bodyPixels != bodyPixels || node->bodyColor != m_color.rgba()) {
        node->body->setTexture(window()->createTextureFromImage(bodyImage(bodyPixels)));
        node->bodyPixels = bodyPixels;
        node->bodyColor = m_color.rgba();
    }
    const qreal start = m_phase * w;
    const qreal from = std::max(r, start);
    const qreal to = std::min(w - r, start + w);
    if (to > from) {
        const qreal pixelsPerBandUnit = bodyPixels.width() / w;
        node->body->setSourceRect(QRectF((from - start) * pixelsPerBandUnit, 0, (to - from) * pixelsPerBandUnit, rows));
        node->body->setRect(QRectF(from, 0, to - from, h));
    } else {
        node->body->setRect(QRectF());
    }

    // The rounded ends, made again for this position of the band.
    const QSize endPixels(std::max(1, qCeil(r * pixelsPerUnit)), rows);
    if (node->leftMask.size() != endPixels || node->masksFor != size()) {
        std::tie(node->leftMask, node->rightMask) = r > 0 ? endMasks(endPixels) : std::pair<QImage, QImage>();
        node->masksFor = size();
    }
    showImage(node->leftEnd, window(), endImage(0, node->leftMask), QRectF(0, 0, r, h));
    showImage(node->rightEnd, window(), endImage(w - r, node->rightMask), QRectF(w - r, 0, r, h));
    return node;
}
