#pragma once

#include "providers/settings_provider.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class LocaleNotifier;

// The compact language chooser: it edits the language of the database settings record and
// switches the interface language with it. It shows nothing while there is no record.
class LanguageSelectorViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool available READ available NOTIFY changed)
    // Index of the shown language among the two items (French, English), or -1: the choice
    // being written, else the record's language.
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY changed)
    Q_PROPERTY(QString displayText READ displayText NOTIFY changed)
    Q_PROPERTY(QStringList itemTexts READ itemTexts CONSTANT)

public:
    struct Services {
        // The record whose language is shown, and its writer.
        DbSettings::AppSettingsProvider* record = nullptr;
        DbSettings::AppSettingsNotifier* writer = nullptr;
        // The interface language, switched with the record's.
        LocaleNotifier* locale = nullptr;
    };

    struct Item {
        QString code;
        QString flag;
        QString name;
    };
    static const QList<Item>& items();

    explicit LanguageSelectorViewModel(QObject* parent = nullptr);
    explicit LanguageSelectorViewModel(Services services, QObject* parent = nullptr);

    void setServices(Services services);

    // The record's language, or none while the record is loading, failed or absent. It
    // replaces a choice being written.
    void setRecordLocale(const std::optional<QString>& locale);
    // The write of a choice failed: the record's language shows again.
    void writeFailed();

    bool available() const { return m_locale.has_value(); }
    int currentIndex() const;
    QString displayText() const;
    static QStringList itemTexts();

    // Chooses the item at `index`; an index out of range is ignored.
    Q_INVOKABLE void choose(int index);

    // Takes its services from the engine that creates it, before any binding reads it.
    void classBegin() override;
    void componentComplete() override {}

signals:
    void changed();

private:
    Services m_services;
    // The record as last loaded: a choice writes a copy of it with another language.
    std::optional<AppSettings> m_record;
    std::optional<QString> m_locale;
    std::optional<QString> m_pending;
};
