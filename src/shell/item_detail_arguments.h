#pragma once

#include <QColor>
#include <QMetaType>
#include <QString>

// The page of a project, an action or a sub-action: which item, at which level of the
// hierarchy (0 project, 1 action, 2 sub-action), and the colour of its band.
struct ItemDetailArguments {
    Q_GADGET
    Q_PROPERTY(int level MEMBER level)
    Q_PROPERTY(qint64 itemId MEMBER itemId)
    Q_PROPERTY(QString itemName MEMBER itemName)
    Q_PROPERTY(QColor pageColor MEMBER pageColor)

public:
    int level = 0;
    qint64 itemId = 0;
    QString itemName;
    QColor pageColor;

    friend bool operator==(const ItemDetailArguments&, const ItemDetailArguments&) = default;
};
