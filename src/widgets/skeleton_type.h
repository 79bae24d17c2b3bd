#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The two kinds of placeholder page: rows of list cards or stacked grid cards.
namespace SkeletonType {
Q_NAMESPACE
QML_ELEMENT

enum Kind { List, Grid };
Q_ENUM_NS(Kind)

} // namespace SkeletonType
