#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

// The translations page: one card per available language; choosing one switches the
// interface language and, once applied, asks the page to show a short message.
class TranslationManagementViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Entries: code, name, flag, selected.
    Q_PROPERTY(QVariantList languages READ languages NOTIFY languagesChanged)

public:
    struct Language {
        QString code;
        QString name;
        QString flag;
    };
    using Translate = std::function<QString(const QString& key, const QString& fallback)>;
    // Applies `code` as the interface language; completes later with whether it was applied.
    // The completion is dropped when `context` is gone by then.
    using SetLocale = std::function<void(const QString& code, QObject* context, std::function<void(bool applied)> done)>;

    explicit TranslationManagementViewModel(QObject* parent = nullptr);

    void setTranslate(Translate translate) { m_translate = std::move(translate); }
    void setSetLocale(SetLocale setLocale) { m_setLocale = std::move(setLocale); }
    void setLanguages(const QList<Language>& available, const QString& currentCode);

    QVariantList languages() const;

    // Also for the language already current: it is stored again and the message shows again.
    Q_INVOKABLE void choose(const QString& code);

signals:
    void languagesChanged();
    void messageRequested(const QString& text);

private:
    Translate m_translate;
    SetLocale m_setLocale;
    QList<Language> m_languages;
    QString m_currentCode;
};
