#pragma once

#include "core/result.h"

#include <QObject>
#include <QString>

class PreferenceStore;
class TranslationService;

// The state holder of the interface language (localeProvider): its state is the current
// language code. It keeps the translation service on the same code: both change together,
// the service first, so a listener of stateChanged already translates in the new language.
class LocaleNotifier : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString code READ state NOTIFY stateChanged)

public:
    // Starts in French, then loads the stored language at once (the preference store
    // answers from memory, so the creator is not kept waiting).
    LocaleNotifier(PreferenceStore& preferences, TranslationService& service, QObject* parent = nullptr);

    const QString& state() const { return m_state; }

    // Stores `code` (any text) as the interface language, then applies it. When the store
    // refuses the write, nothing changes and the error is returned. Setting the current
    // code again writes the preference again and notifies nobody.
    Result<void> setLocale(const QString& code);

signals:
    void stateChanged(const QString& previous, const QString& next);

private:
    void apply(const QString& code);

    PreferenceStore& m_preferences;
    TranslationService& m_service;
    QString m_state;
};
