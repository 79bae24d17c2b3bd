#pragma once

#include <QQuickImageProvider>

// The icons of the IconLibrary as images, for "image://icons/<name>/<colour>": the outline
// stroked 2 wide with round ends and joins on the 24 × 24 grid, scaled to the requested
// size (24 × 24 when none is asked), in the colour given as hexadecimal digits without "#"
// ("AARRGGBB" or "RRGGBB"; a "#" would start the URL's fragment). Images are cached by the
// engine, so an icon is stroked once per size and colour and then drawn as a copy, where
// the renderer stroked a path again in every frame that showed it.
class IconImageProvider : public QQuickImageProvider {
public:
    static constexpr int kGrid = 24;

    IconImageProvider();

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};
