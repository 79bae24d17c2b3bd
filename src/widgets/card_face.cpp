/*
 * Paints a card's shadow, face, focus border and top band, in that order, each over the one
 * before. The setters go through change(), which schedules a repaint and signals only when a value
 * differs.
 */
#include "widgets/card_face.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPen>

#include <algorithm>

CardFace::CardFace(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

template <typename T>
void CardFace::change(T& field, const T& value)
{
    if (field == value)
        return;
    field = value;
    update();
    emit appearanceChanged();
}

void CardFace::setTopColor(const QColor& color) { change(m_topColor, color); }
void CardFace::setBottomColor(const QColor& color) { change(m_bottomColor, color); }
void CardFace::setAccent(const QColor& color) { change(m_accent, color); }
void CardFace::setShadowColor(const QColor& color) { change(m_shadowColor, color); }
void CardFace::setShadowOffset(qreal offset) { change(m_shadowOffset, offset); }
void CardFace::setFocused(bool focused) { change(m_focused, focused); }

void CardFace::paint(QPainter* painter)
{
    // The bottom 8 of the item are kept for the shadow, so an item no taller than that paints
    // nothing.
    const QRectF face(0, 0, width(), height() - kShadowReach);
    if (face.width() <= 0 || face.height() <= 0)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);

    // A box's radius never exceeds half its shorter side, as in a Qt Quick Rectangle.
    const auto radius = [](const QRectF& box, qreal wanted) {
        return std::min({wanted, box.width() / 2, box.height() / 2});
    };

    // As tall as the face but moved down, so with the default offset of 4 a strip of 4 shows below
    // it. An offset above kShadowReach would pass the item's bottom edge.
    const QRectF shadow = face.adjusted(2, m_shadowOffset, -2, m_shadowOffset);
    painter->setBrush(m_shadowColor);
    painter->drawRoundedRect(shadow, radius(shadow, kShadowRadius), radius(shadow, kShadowRadius));

    QLinearGradient shade(face.topLeft(), face.bottomLeft());
    shade.setColorAt(0, m_topColor);
    shade.setColorAt(1, m_bottomColor);
    painter->setBrush(shade);
    const qreal faceRadius = radius(face, kRadius);
    painter->drawRoundedRect(face, faceRadius, faceRadius);

    if (m_focused) {
        // Inside the face, as a Rectangle draws its border.
        const qreal half = kBorderWidth / 2;
        painter->setPen(QPen(m_accent, kBorderWidth));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(face.adjusted(half, half, -half, -half), faceRadius - half, faceRadius - half);
        // Without this the band below would get an outline too.
        painter->setPen(Qt::NoPen);
    }

    // The band: rounded at its own scale on top, square where it meets the face, within the
    // face's box.
    painter->setClipRect(face);
    painter->setBrush(m_accent);
    const QRectF band(0, 0, face.width(), kBandHeight);
    // The band's radius comes out at 3 at most, half its height of 6. The plain rectangle from 3
    // to 6 then fills in the two lower rounded corners.
    painter->drawRoundedRect(band, radius(band, kRadius), radius(band, kRadius));
    painter->drawRect(QRectF(0, kBandHeight / 2, face.width(), kBandHeight / 2));
}
