#pragma once

#include <QObject>
#include <QQmlParserStatus>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>

class AppContext;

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
    using Translate = std::function<QString(const QString& key, const QString& fallback)>;

    explicit DashboardViewModel(QObject* parent = nullptr);

    int currentIndex() const { return m_currentIndex; }
    QString title() const { return m_title; }
    QStringList breadcrumbs() const { return m_breadcrumbs; }
    static int pageCount();

    // Selecting the page already shown changes nothing; an index out of range is ignored.
    Q_INVOKABLE void select(int index);

    // Follows the registry's translation lookup and the database settings record.
    void attach(AppContext& context);

    void setTranslate(Translate translate);
    // The user name of the database settings record; empty while it is loading, failed,
    // absent or unnamed.
    void setGreetingName(const QString& name);
    // Rebuilds the texts after a change of the interface language.
    void retranslate();

    // Attaches to the registry of the creating engine before any binding reads the model.
    void classBegin() override;
    void componentComplete() override {}

signals:
    void currentIndexChanged();
    void textsChanged();

private:
    QString t(const QString& key, const QString& fallback) const;
    void rebuildTexts();

    Translate m_translate;
    QString m_greetingName;
    int m_currentIndex = 0; // a ShellPages::Page
    QString m_title;
    QStringList m_breadcrumbs;
};
