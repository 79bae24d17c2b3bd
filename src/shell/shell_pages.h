#pragma once

#include "shell/routes.h"
#include "shell/shell_page_entry.h"
#include "shell/shell_page_group.h"

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The eight pages of the main shell, in the order of the navigation rail: what the rail
// lists, what the page host loads and what the top bar says for each. Titles are fixed
// French labels; rail labels, group captions and breadcrumbs go through the translations.
class ShellPages : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Read from QML as arrays, so the rail can map and filter them.
    Q_PROPERTY(QList<ShellPageEntry> entries READ entries CONSTANT)
    Q_PROPERTY(QList<ShellPageGroup> groups READ groups CONSTANT)

public:
    enum Page { Home, Projects, Calendar, Reports, ThemeSettings, DataManagement, Translations, Profile };
    Q_ENUM(Page)

    struct Text {
        const char* key;
        const char* fallback;
    };

    struct Entry {
        Routes::Route route;
        const char* icon;
        Text label;
        const char* title;
        QList<Text> breadcrumbs;
        int group;
    };

    using QObject::QObject;

    static const QList<Entry>& pages();
    static int count() { return static_cast<int>(pages().size()); }

    QList<ShellPageEntry> entries() const;
    QList<ShellPageGroup> groups() const;
};
