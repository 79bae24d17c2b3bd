#pragma once

#include <QString>
#include <QStringList>

// The application's icon artwork: outline drawings on a 24 × 24 grid, written as SVG path
// data and stroked by the "icons" image provider in the colour of their context.
namespace IconLibrary {

// The path data of the icon called `name`; empty for an unknown name.
QString path(const QString& name);
// Every icon's name, in no particular order.
QStringList names();

} // namespace IconLibrary
