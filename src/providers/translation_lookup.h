#pragma once

#include "providers/translator.h"
#include "services/translation_service.h"

#include <QObject>
#include <QString>

class LocaleNotifier;

// translationsProvider: the label lookup that pages watch. languageChanged fires on every
// change of the language state; a C++ view model connects to it and refreshes its texts,
// QML translates through `I18n.tr` (see Translator) and is refreshed by the binding engine.
class TranslationLookup : public QObject {
    Q_OBJECT
    // The current language code.
    Q_PROPERTY(QString language READ language NOTIFY languageChanged)
    // The lookup for QML; reading it makes a binding depend on the language.
    Q_PROPERTY(Translator* tr READ translator NOTIFY languageChanged)
    // The languages the interface offers, French first.
    Q_PROPERTY(QList<LanguageOption> availableLanguages READ availableLanguages CONSTANT)

public:
    TranslationLookup(const TranslationService& service, LocaleNotifier& locale, QObject* parent = nullptr);

    QString t(QStringView key) const;
    QString t(QStringView key, const QString& fallback) const;

    QString language() const;
    Translator* translator() { return &m_translator; }
    static QList<LanguageOption> availableLanguages() { return TranslationService::availableLanguages(); }

signals:
    void languageChanged();

private:
    const TranslationService& m_service;
    LocaleNotifier& m_locale;
    Translator m_translator;
};
