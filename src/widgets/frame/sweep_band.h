#pragma once

#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <utility>

// The light band that sweeps across a placeholder card: `color` in its middle, fading to
// nothing at both ends, as wide as the item, starting at `phase` × width, clipped to the
// card's rounded rectangle of `radius`. Drawn from images, not filled as a path: the band is
// made once for a size and colour and only moves; the two rounded ends are small images
// made again as it moves. A gradient-filled shape costs an antialiased path fill on every
// frame, five times over on a list placeholder.
class SweepBand : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(qreal phase READ phase WRITE setPhase NOTIFY phaseChanged)

public:
    explicit SweepBand(QQuickItem* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    qreal phase() const { return m_phase; }
    void setPhase(qreal phase);

signals:
    void colorChanged();
    void radiusChanged();
    void phaseChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    // The share of `color` at `x` for the band at `phase` across `width`: 0 outside the band,
    // rising linearly to 1 in its middle.
    static qreal strengthAt(qreal x, qreal phase, qreal width);
    qreal cornerRadius() const;
    // The whole band, unclipped, `pixels` in size.
    QImage bodyImage(QSize pixels) const;
    // How much of each pixel of the end from `left` to `left + cornerRadius()` lies inside
    // the rounded rectangle, as its alpha: drawn as a path would be, so the band's corners
    // are those of the card.
    QImage endMask(qreal left, QSize pixels) const;
    // Both ends' masks, made once for a size and shared: a placeholder shows several cards of
    // one size, and is built again with every page.
    std::pair<QImage, QImage> endMasks(QSize pixels) const;
    // The band over the end from `left`, through its `mask`; null when the band leaves it
    // empty.
    QImage endImage(qreal left, const QImage& mask) const;

    QColor m_color = Qt::white;
    qreal m_radius = 16;
    qreal m_phase = 0;
};
