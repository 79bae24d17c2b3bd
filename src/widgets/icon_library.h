#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The application's icon artwork: outline drawings on a 24 × 24 grid, written as SVG path
// data and stroked by AppIcon in the colour of its context.
class IconLibrary : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The path data of the icon called `name`; empty for an unknown name.
    Q_INVOKABLE QString path(const QString& name) const;
};
