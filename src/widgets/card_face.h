#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The face of a project card with its shadow, painted once into an image and reused until
// one of its inputs changes: a vertical gradient from `topColor` to `bottomColor` in a box
// with corners of radius 16, a band of 6 across the top in `accent`, a border of 2 in
// `accent` when `focused`, and under it all the shadow, the face's size less 2 on each
// side, `shadowOffset` lower, in `shadowColor`. The item reaches `shadowReach` below the
// face to hold the shadow. (Drawn by the processor, a gradient in a rounded box costs more
// than the rest of a card; kept as an image, a search or a sort that only changes the
// card's texts draws it again as a plain copy.)
class CardFace : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor topColor READ topColor WRITE setTopColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor bottomColor READ bottomColor WRITE setBottomColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor accent READ accent WRITE setAccent NOTIFY appearanceChanged)
    Q_PROPERTY(QColor shadowColor READ shadowColor WRITE setShadowColor NOTIFY appearanceChanged)
    Q_PROPERTY(qreal shadowOffset READ shadowOffset WRITE setShadowOffset NOTIFY appearanceChanged)
    Q_PROPERTY(bool focused READ focused WRITE setFocused NOTIFY appearanceChanged)
    Q_PROPERTY(qreal shadowReach READ shadowReach CONSTANT)

public:
    static constexpr qreal kRadius = 16;
    static constexpr qreal kShadowRadius = 18;
    static constexpr qreal kBandHeight = 6;
    static constexpr qreal kBorderWidth = 2;
    static constexpr qreal kShadowReach = 8;

    explicit CardFace(QQuickItem* parent = nullptr);

    QColor topColor() const { return m_topColor; }
    void setTopColor(const QColor& color);
    QColor bottomColor() const { return m_bottomColor; }
    void setBottomColor(const QColor& color);
    QColor accent() const { return m_accent; }
    void setAccent(const QColor& color);
    QColor shadowColor() const { return m_shadowColor; }
    void setShadowColor(const QColor& color);
    qreal shadowOffset() const { return m_shadowOffset; }
    void setShadowOffset(qreal offset);
    bool focused() const { return m_focused; }
    void setFocused(bool focused);
    qreal shadowReach() const { return kShadowReach; }

    void paint(QPainter* painter) override;

signals:
    void appearanceChanged();

private:
    template <typename T>
    void change(T& field, const T& value);

    QColor m_topColor = Qt::white;
    QColor m_bottomColor = Qt::white;
    QColor m_accent = Qt::blue;
    QColor m_shadowColor = Qt::transparent;
    qreal m_shadowOffset = 4;
    bool m_focused = false;
};
