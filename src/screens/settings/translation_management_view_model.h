#pragma once

#include "services/translation_service.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

class AppContext;

// The translations page: one card per available language; choosing one switches the
// interface language and, once applied, asks the page to show a short message.
class TranslationManagementViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // Entries: code, name, flag, selected.
    Q_PROPERTY(QVariantList languages READ languages NOTIFY languagesChanged)

public:
    using Translate = std::function<QString(const QString& key, const QString& fallback)>;
    // Applies `code` as the interface language; completes later with whether it was applied.
    // The completion is dropped when `context` is gone by then.
    using SetLocale = std::function<void(const QString& code, QObject* context, std::function<void(bool applied)> done)>;

    explicit TranslationManagementViewModel(QObject* parent = nullptr);

    // Follows the language state holder and applies choices through it.
    void attach(AppContext& context);

    void setTranslate(Translate translate) { m_translate = std::move(translate); }
    void setSetLocale(SetLocale setLocale) { m_setLocale = std::move(setLocale); }
    void setLanguages(const QList<LanguageOption>& available, const QString& currentCode);

    QVariantList languages() const;

    // Also for the language already current: it is stored again and the message shows again.
    Q_INVOKABLE void choose(const QString& code);

    // Attaches to the registry of the creating engine before any binding reads the model.
    void classBegin() override;
    void componentComplete() override {}

signals:
    void languagesChanged();
    void messageRequested(const QString& text);

private:
    Translate m_translate;
    SetLocale m_setLocale;
    QList<LanguageOption> m_languages;
    QString m_currentCode;
};
