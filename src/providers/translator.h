#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class TranslationService;

// QML's handle on the label lookup. QML reaches it only as `I18n.tr`, a property that
// changes with the language, so every binding that translates through it depends on the
// language and is evaluated again when the language changes:
//
//     text: I18n.tr.t("cancel", "Annuler")
//     text: I18n.tr.t("execution_levels")
class Translator : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through I18n.tr")

public:
    explicit Translator(const TranslationService& service, QObject* parent = nullptr);

    // The text of `key` in the current language; the key itself when no table holds it.
    Q_INVOKABLE QString t(const QString& key) const;
    // Same, with the text shown when no table holds `key`.
    Q_INVOKABLE QString t(const QString& key, const QString& fallback) const;

private:
    const TranslationService& m_service;
};
