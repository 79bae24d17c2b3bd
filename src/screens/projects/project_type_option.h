#pragma once

#include <QMetaType>
#include <QString>

// A choice of the project form's type list: the stored key and the label shown.
struct ProjectTypeOption {
    Q_GADGET
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(QString label MEMBER label)

public:
    QString key;
    QString label;

    friend bool operator==(const ProjectTypeOption&, const ProjectTypeOption&) = default;
};
