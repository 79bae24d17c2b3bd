#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringView>

// One language the interface offers: its code, its own name and its flag (a pair of
// regional-indicator characters).
struct LanguageOption {
    Q_GADGET
    Q_PROPERTY(QString code MEMBER code)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString flag MEMBER flag)

public:
    QString code;
    QString name;
    QString flag;
    bool operator==(const LanguageOption&) const = default;
};

// The built-in French and English label tables and the current interface language.
//
// The tables and their key index are laid out at compile time: every text lives in static
// storage and t() hands it out as a QString over that storage, so a lookup allocates nothing
// and returns a copy that needs no reference counting. A caller's fallback comes back as a
// shared copy. The registry owns the one instance of the application; the language state
// holder puts the user's language into it.
class TranslationService {
public:
    static constexpr int kKeyCount = 184;

    TranslationService();

    // The code t() translates into. Any text is accepted; a code without a table makes
    // t() use the French table.
    const QString& currentLanguage() const { return m_currentLanguage; }
    void setCurrentLanguage(const QString& code);

    // The text of `key` in the current language; a copy of the key itself when the table
    // has no such key. The French table never stands in for a key missing from another table.
    QString t(QStringView key) const;
    // Same, but returns `fallback` unchanged (even when empty) when the table lacks `key`.
    QString t(QStringView key, const QString& fallback) const;

    // The languages the interface offers, French first. A fresh list on every call.
    static QList<LanguageOption> availableLanguages();

    // Every key of the tables, in table order (both tables share it).
    static QList<QStringView> keys();

private:
    int m_table = 0;
    QString m_currentLanguage;
};
