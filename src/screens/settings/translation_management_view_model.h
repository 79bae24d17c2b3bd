#pragma once

#include "core/gadget_list_model.h"
#include "services/translation_service.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

class LocaleNotifier;
class TranslationLookup;

// The translations page: one card per available language; choosing one switches the
// interface language and, once applied, asks the page to show a short message.
class TranslationManagementViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // One card per language (LanguageCard).
    Q_PROPERTY(GadgetListModel* languages READ languages CONSTANT)

public:
    struct Services {
        // Followed, and where a choice is applied.
        LocaleNotifier* locale = nullptr;
        // The text of the message; French without it.
        TranslationLookup* translations = nullptr;
    };

    explicit TranslationManagementViewModel(QObject* parent = nullptr);
    explicit TranslationManagementViewModel(Services services, QObject* parent = nullptr);

    void setServices(Services services);
    void setLanguages(const QList<LanguageOption>& available, const QString& currentCode);

    GadgetListModel* languages() const { return m_cards; }

    // Also for the language already current: it is stored again and the message shows again.
    Q_INVOKABLE void choose(const QString& code);

    // Takes its services from the engine that creates it, before any binding reads it.
    void classBegin() override;
    void componentComplete() override {}

signals:
    void messageRequested(const QString& text);

private:
    Services m_services;
    QList<LanguageOption> m_languages;
    GadgetListModel* m_cards;
};
