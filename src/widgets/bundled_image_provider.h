#pragma once

#include <QQuickImageProvider>

// The images shipped in the application's assets, for "image://bundled/<file name>": the
// file decoded at the requested size, its proportions kept (to the larger of the two scales
// when both sides are asked, as Qt Quick does for an image that fits its box), or at its own
// size when none is asked. The same pixels as the file's qrc: address, without what Qt Quick
// does first for such an address: asking every installed image plugin (SVG, JPEG, GIF,
// ICO, ... each a library to load) which file formats exist.
class BundledImageProvider : public QQuickImageProvider {
public:
    BundledImageProvider();

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

    // The size a file of `original` pixels is decoded at for `requested`.
    static QSize decodedSize(const QSize& original, const QSize& requested);
};
