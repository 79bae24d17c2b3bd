#pragma once

#include <QMetaType>
#include <QString>

// A row of the theme page's language list: an interface language, and whether it is the
// current one.
struct ThemeLanguageRow {
    Q_GADGET
    Q_PROPERTY(QString code MEMBER code)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString flag MEMBER flag)
    Q_PROPERTY(bool current MEMBER current)

public:
    QString code;
    QString name;
    QString flag;
    bool current = false;

    friend bool operator==(const ThemeLanguageRow&, const ThemeLanguageRow&) = default;
};
