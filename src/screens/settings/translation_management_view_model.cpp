#include "translation_management_view_model.h"

#include <QVariantMap>

TranslationManagementViewModel::TranslationManagementViewModel(QObject* parent) : QObject(parent) {}

void TranslationManagementViewModel::setLanguages(const QList<Language>& available, const QString& currentCode)
{
    m_languages = available;
    m_currentCode = currentCode;
    emit languagesChanged();
}

QVariantList TranslationManagementViewModel::languages() const
{
    QVariantList list;
    for (const Language& language : m_languages) {
        list << QVariantMap{
            {QStringLiteral("code"), language.code},
            {QStringLiteral("name"), language.name},
            {QStringLiteral("flag"), language.flag},
            {QStringLiteral("selected"), language.code == m_currentCode},
        };
    }
    return list;
}

void TranslationManagementViewModel::choose(const QString& code)
{
    if (!m_setLocale)
        return;
    QString name = code;
    for (const Language& language : m_languages)
        if (language.code == code)
            name = language.name;
    m_setLocale(code, this, [this, name](bool applied) {
        if (!applied)
            return;
        const QString fallback = QStringLiteral("Langue changée en ") + name;
        emit messageRequested(m_translate ? m_translate(QStringLiteral("language_changed"), fallback) : fallback);
    });
}
