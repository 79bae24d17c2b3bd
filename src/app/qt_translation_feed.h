#pragma once

#include <QObject>
#include <QPointer>
#include <QTranslator>

class LocaleNotifier;
class QQmlEngine;

// Keeps Qt's own texts (the file chooser's and the standard dialogs' "Ouvrir", "Annuler")
// in the interface language: installs Qt's translation catalogue of that language in the
// application, and none for English, the language Qt is written in. The engine's bindings
// are retranslated on every change, so that an open dialog follows at once.
class QtTranslationFeed : public QObject {
    Q_OBJECT

public:
    QtTranslationFeed(LocaleNotifier& language, QQmlEngine* engine, QObject* parent = nullptr);
    ~QtTranslationFeed() override;

    // The language whose catalogue is installed; empty when none is (English, or a language
    // Qt has no catalogue for on this system).
    QString installedLanguage() const { return m_installed; }

private:
    void follow(const QString& code);

    QPointer<QQmlEngine> m_engine;
    QTranslator m_translator;
    QString m_installed;
};
