#pragma once

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class AppContext;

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
    using Apply = std::function<void(const QString& code)>;

    struct Item {
        QString code;
        QString flag;
        QString name;
    };
    static const QList<Item>& items();

    explicit LanguageSelectorViewModel(QObject* parent = nullptr);

    // Follows the database settings record and writes through its holder; switches the
    // interface language through the language state holder.
    void attach(AppContext& context);

    // The record's language, or none while the record is loading, failed or absent. It
    // replaces a choice being written.
    void setRecordLocale(const std::optional<QString>& locale);
    // The write of a choice failed: the record's language shows again.
    void writeFailed();
    // Writes the record's language; switches the interface language.
    void setOperations(Apply writeRecordLocale, Apply setInterfaceLocale);

    bool available() const { return m_locale.has_value(); }
    int currentIndex() const;
    QString displayText() const;
    static QStringList itemTexts();

    // Chooses the item at `index`; an index out of range is ignored.
    Q_INVOKABLE void choose(int index);

    // Attaches to the registry of the creating engine before any binding reads the model.
    void classBegin() override;
    void componentComplete() override {}

signals:
    void changed();

private:
    std::optional<QString> m_locale;
    std::optional<QString> m_pending;
    Apply m_writeRecordLocale;
    Apply m_setInterfaceLocale;
};
