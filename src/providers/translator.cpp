/*
 * Passes the lookups made from QML on to the translation service, which is held by reference and
 * must outlive this object.
 */
#include "providers/translator.h"

#include "services/translation_service.h"

Translator::Translator(const TranslationService& service, QObject* parent) : QObject(parent), m_service(service) {}

QString Translator::t(const QString& key) const
{
    return m_service.t(key);
}

QString Translator::t(const QString& key, const QString& fallback) const
{
    return m_service.t(key, fallback);
}
