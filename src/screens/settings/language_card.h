#pragma once

#include <QMetaType>
#include <QString>

// A card of the translations page: an interface language, and whether it is the current one.
struct LanguageCard {
    Q_GADGET
    Q_PROPERTY(QString code MEMBER code)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString flag MEMBER flag)
    Q_PROPERTY(bool selected MEMBER selected)

public:
    QString code;
    QString name;
    QString flag;
    bool selected = false;

    friend bool operator==(const LanguageCard&, const LanguageCard&) = default;
};
