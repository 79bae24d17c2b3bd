/*
 * Paints a card's face and shadow into an image and shows it through a scene graph node. The
 * setters store a value and ask for an update; updatePaintNode() then gathers what decides the
 * pixels into a Look and, when that differs from the node's, asks a process-wide cache for a
 * texture. The cache finds it by window and look or has paint() make the image, and keeps only a
 * weak reference, so the nodes decide how long a texture lives. Every input of paint() must
 * therefore be in Look and in its equality.
 */
#include "widgets/frame/card_face.h"

#include <QHash>
#include <QLinearGradient>
#include <QMutex>
#include <QPainter>
#include <QPen>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>

namespace {

// The window is part of the key because a texture belongs to the scene graph of the window that
// created it.
struct CacheKey {
    const QQuickWindow* window;
    CardFace::Look look;

    bool operator==(const CacheKey& other) const { return window == other.window && look == other.look; }
};

// Colours are cut to 8 bits a channel here, so two close colours may share a hash; the equality,
// on 16 bits, still tells them apart.
size_t qHash(const CacheKey& key, size_t seed = 0)
{
    const CardFace::Look& look = key.look;
    return qHashMulti(seed, key.window, look.pixels.width(), look.pixels.height(), look.devicePixelRatio,
                      look.topColor.toArgb32(), look.bottomColor.toArgb32(), look.accent.toArgb32(),
                      look.shadowColor.toArgb32(), look.shadowOffset, look.focused);
}

// The images of the looks shown in each window. Only the faces' nodes own them: an image
// goes with the last node that shows it, on the thread that renders its window. Nodes of
// several windows may be updated at once, each on its own render thread.
class SharedLooks {
public:
    std::shared_ptr<QSGTexture> texture(QQuickWindow* window, const CardFace::Look& look)
    {
        const CacheKey key{window, look};
        QMutexLocker lock(&m_mutex);
        // A key never stored and one whose texture is gone both give a null pointer here, and both
        // lead to painting.
        if (std::shared_ptr<QSGTexture> shown = m_textures.value(key).lock())
            return shown;
        // Expired entries stay in the hash until this sweep. The next limit is twice the
        // survivors, but at least 64: 50 left give 100, 10 left give 64, so sweeps stay rare even
        // with many looks alive.
        if (m_textures.size() >= m_pruneAt) {
            m_textures.removeIf([](const auto& entry) { return entry.value().expired(); });
            m_pruneAt = std::max(kPruneAt, 2 * m_textures.size());
        }
        std::shared_ptr<QSGTexture> texture(
            window->createTextureFromImage(CardFace::paint(look), QQuickWindow::TextureHasAlphaChannel));
        m_textures.insert(key, texture);
        ++m_painted;
        return texture;
    }

    int painted() const { return m_painted; }

private:
    static constexpr qsizetype kPruneAt = 64;
    QMutex m_mutex;
    QHash<CacheKey, std::weak_ptr<QSGTexture>> m_textures;
    qsizetype m_pruneAt = kPruneAt;
    // Atomic because painted() reads it without the mutex.
    std::atomic<int> m_painted = 0;
};

SharedLooks& sharedLooks()
{
    static SharedLooks looks;
    return looks;
}

// A face on screen: the image node, and its share of the image it shows.
class FaceNode : public QSGNode {
public:
    explicit FaceNode(QQuickWindow* window)
        : image(window->createImageNode())
    {
        image->setFiltering(QSGTexture::Linear);
        appendChildNode(image);
    }

    // Deleting the image node also removes it from this node's children, so the base destructor
    // does not delete it again.
    ~FaceNode() override
    {
        // The image node goes first: it points at the shared image.
        delete image;
    }

    QSGImageNode* image;
    std::shared_ptr<QSGTexture> texture;
    CardFace::Look look;
};

} // namespace

bool CardFace::Look::operator==(const Look& other) const
{
    return pixels == other.pixels && devicePixelRatio == other.devicePixelRatio && topColor == other.topColor
           && bottomColor == other.bottomColor && accent == other.accent && shadowColor == other.shadowColor
           && shadowOffset == other.shadowOffset && focused == other.focused;
}

CardFace::CardFace(QQuickItem* parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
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

CardFace::Look CardFace::look() const
{
    Look look;
    look.devicePixelRatio = window() ? window()->effectiveDevicePixelRatio() : 1;
    // Rounded up so that a fractional size is covered whole: 100.5 wide at a ratio of 1.5 is
    // 150.75, hence 151 pixels.
    look.pixels = QSize(std::ceil(width() * look.devicePixelRatio), std::ceil(height() * look.devicePixelRatio));
    look.topColor = m_topColor.rgba64();
    look.bottomColor = m_bottomColor.rgba64();
    look.accent = m_accent.rgba64();
    look.shadowColor = m_shadowColor.rgba64();
    look.shadowOffset = m_shadowOffset;
    look.focused = m_focused;
    return look;
}

int CardFace::paintedImages()
{
    return sharedLooks().painted();
}

QImage CardFace::paint(const Look& look)
{
    QImage image(look.pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(look.devicePixelRatio);
    image.fill(Qt::transparent);
    const QSizeF size = image.deviceIndependentSize();
    const QRectF face(0, 0, size.width(), size.height() - kShadowReach);
    if (face.width() <= 0 || face.height() <= 0)
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    // A box's radius never exceeds half its shorter side, as in a Qt Quick Rectangle.
    const auto radius = [](const QRectF& box, qreal wanted) {
        return std::min({wanted, box.width() / 2, box.height() / 2});
    };

    // An item of 200 by 108 has a face of 200 by 100; at an offset of 4 its shadow spans x 2 to
    // 198 and y 4 to 104. An offset above kShadowReach would be cut by the image's edge.
    const QRectF shadow = face.adjusted(2, look.shadowOffset, -2, look.shadowOffset);
    painter.setBrush(QColor::fromRgba64(look.shadowColor));
    painter.drawRoundedRect(shadow, radius(shadow, kShadowRadius), radius(shadow, kShadowRadius));

    QLinearGradient shade(face.topLeft(), face.bottomLeft());
    shade.setColorAt(0, QColor::fromRgba64(look.topColor));
    shade.setColorAt(1, QColor::fromRgba64(look.bottomColor));
    painter.setBrush(shade);
    const qreal faceRadius = radius(face, kRadius);
    painter.drawRoundedRect(face, faceRadius, faceRadius);

    const QColor accent = QColor::fromRgba64(look.accent);
    if (look.focused) {
        // Inside the face, as a Rectangle draws its border.
        const qreal half = kBorderWidth / 2;
        painter.setPen(QPen(accent, kBorderWidth));
        painter.setBrush(Qt::NoBrush);
        // A stroke lies half on each side of its path, so the path moves in by 1 and its radius
        // shrinks by 1 to keep the border's outer edge on the face's.
        painter.drawRoundedRect(face.adjusted(half, half, -half, -half), faceRadius - half, faceRadius - half);
        painter.setPen(Qt::NoPen);
    }

    // The band: rounded at its own scale on top, square where it meets the face, within the
    // face's box.
    painter.setClipRect(face);
    painter.setBrush(accent);
    const QRectF band(0, 0, face.width(), kBandHeight);
    painter.drawRoundedRect(band, radius(band, kRadius), radius(band, kRadius));
    // The band's radius is capped at 3, half its height, so filling y 3 to 6 squares the lower
    // corners and leaves the upper ones round.
    painter.drawRect(QRectF(0, kBandHeight / 2, face.width(), kBandHeight / 2));
    return image;
}

QSGNode* CardFace::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    const Look current = look();
    // An item no taller than the shadow's reach has no face to show; its node goes, and with it
    // its share of the texture.
    if (current.pixels.isEmpty() || height() <= kShadowReach) {
        delete old;
        return nullptr;
    }
    auto* node = static_cast<FaceNode*>(old);
    if (!node)
        node = new FaceNode(window());
    if (!node->texture || !(node->look == current)) {
        node->texture = sharedLooks().texture(window(), current);
        node->look = current;
        node->image->setTexture(node->texture.get());
    }
    // Set on every update, since the size can change while the look does not: widths of 100.2 and
    // 100.6 both take 101 pixels at a ratio of 1.
    node->image->setRect(boundingRect());
    return node;
}

void CardFace::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

void CardFace::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    // The same size in item units now needs another number of pixels.
    if (change == ItemDevicePixelRatioHasChanged)
        update();
}
