#pragma once

#include "providers/settings_provider.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class TranslationLookup;

// The main shell: which of its eight pages is shown, and the title and breadcrumbs of the
// top bar for it. Titles of pages 1 to 7 are fixed French labels; the home title greets
// the user named in the database settings; breadcrumbs follow the interface language.
class DashboardViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(int currentIndex READ currentIndex WRITE select NOTIFY currentIndexChanged)
    Q_PROPERTY(QString title READ title NOTIFY textsChanged)
    Q_PROPERTY(QStringList breadcrumbs READ breadcrumbs NOTIFY textsChanged)

public:
    struct Services {
        // The labels, and the signal to rebuild them when the language changes; French without it.
        TranslationLookup* translations = nullptr;
        // The database settings record, whose user name the home title greets.
        DbSettings::AppSettingsProvider* settings = nullptr;
    };

    explicit DashboardViewModel(QObject* parent = nullptr);
    explicit DashboardViewModel(Services services, QObject* parent = nullptr);

    void setServices(Services services);

    int currentIndex() const { return m_currentIndex; }
    QString title() const { return m_title; }
    QStringList breadcrumbs() const { return m_breadcrumbs; }
    static int pageCount();

    // Selecting the page already shown changes nothing; an index out of range is ignored.
    Q_INVOKABLE void select(int index);

    // The user name of the database settings record; empty while it is loading, failed,
    // absent or unnamed.
    void setGreetingName(const QString& name);

    // Takes its services from the engine that creates it, before any binding reads it.
    void classBegin() override;
    void componentComplete() override {}

signals:
    void currentIndexChanged();
    void textsChanged();

private:
    QString t(const QString& key, const QString& fallback) const;
    void rebuildTexts();

    Services m_services;
    QString m_greetingName;
    int m_currentIndex = 0; // a ShellPages::Page
    QString m_title;
    QStringList m_breadcrumbs;
};
