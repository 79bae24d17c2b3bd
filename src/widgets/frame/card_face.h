#pragma once

#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The face of a project card with its shadow, painted into an image: a vertical gradient
// from `topColor` to `bottomColor` in a box with corners of radius 16, a band of 6 across the
// top in `accent`, a border of 2 in `accent` when `focused`, and under it all the shadow, the
// face's size less 2 on each side, `shadowOffset` lower, in `shadowColor`. The item reaches
// `shadowReach` below the face to hold the shadow.
//
// Drawn by the processor, a gradient in a rounded box costs more than the rest of a card,
// and a list shows many cards that look alike. So each look is painted once per window and
// its image shared by every face that looks the same, for as long as one shows it: a card
// that comes on screen with a search or a sort, or that changes colour, paints nothing when
// another card already looks that way.
class CardFace : public QQuickItem {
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

    // Everything that decides the pixels of a face.
    struct Look {
        QSize pixels;
        qreal devicePixelRatio = 1;
        QRgba64 topColor;
        QRgba64 bottomColor;
        QRgba64 accent;
        QRgba64 shadowColor;
        qreal shadowOffset = 0;
        bool focused = false;

        bool operator==(const Look& other) const;
    };

    Look look() const;
    static QImage paint(const Look& look);
    // How many images the faces of this process have painted for their windows so far: one
    // per look shown, not one per face.
    static int paintedImages();

signals:
    void appearanceChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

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
