/*
 * Follows the language notifier, from its current state onwards, by swapping one translator in and
 * out of the application.
 */
#include "app/qt_translation_feed.h"

#include "providers/locale_notifier.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QQmlEngine>

QtTranslationFeed::QtTranslationFeed(LocaleNotifier& language, QQmlEngine* engine, QObject* parent)
    : QObject(parent), m_engine(engine)
{
    connect(&language, &LocaleNotifier::stateChanged, this,
            [this](const QString&, const QString& next) { follow(next); });
    follow(language.state());
}

QtTranslationFeed::~QtTranslationFeed()
{
    QCoreApplication::removeTranslator(&m_translator);
}

void QtTranslationFeed::follow(const QString& code)
{
    if (code == m_installed)
        return;
    // Taken out before load() replaces its contents. The code is cleared too, so that a failed
    // load leaves installedLanguage() empty.
    QCoreApplication::removeTranslator(&m_translator);
    m_installed.clear();
    // "qt_<language>.qm" gathers the catalogues of every Qt module (qtbase, qtdeclarative, ...).
    if (code != QLatin1String("en")
        && m_translator.load(QLocale(code), QStringLiteral("qt"), QStringLiteral("_"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&m_translator);
        m_installed = code;
    }
    // Runs even when no catalogue was found, so texts from the previous one disappear; the pointer
    // is null once the engine is destroyed.
    if (m_engine)
        m_engine->retranslate();
}
