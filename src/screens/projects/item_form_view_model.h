#pragma once

#include "services/hierarchy_item.h"

#include <QColor>
#include <QDate>
#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

class Clock;

// What the dialog of an action, a sub-action or a task closes with.
struct ItemFormResult {
    QString name;                       // trimmed, never empty
    std::optional<QString> description; // trimmed; absent when that leaves nothing
    QString color;                      // "#RRGGBB"
    std::optional<QDate> dueDate;       // tasks only, always present for them
};

// The dialog that creates or edits an action, a sub-action or a task. The name is required
// (the confirm button does nothing while it is blank); a task also has a due date, two days
// from now by default.
class ItemFormViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool isEditing READ isEditing NOTIFY formReset)
    Q_PROPERTY(bool isTask READ isTask NOTIFY formReset)
    Q_PROPERTY(QString title READ title NOTIFY formReset)
    Q_PROPERTY(QString nameLabel READ nameLabel NOTIFY formReset)
    Q_PROPERTY(QString nameHint READ nameHint NOTIFY formReset)
    Q_PROPERTY(QString confirmText READ confirmText NOTIFY formReset)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY descriptionChanged)
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY nameChanged)
    Q_PROPERTY(QList<QColor> palette READ palette CONSTANT)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(QDate dueDate READ dueDate NOTIFY dueDateChanged)
    Q_PROPERTY(QString dueDateText READ dueDateText NOTIFY dueDateChanged)
    Q_PROPERTY(QDate pickerMinimum READ pickerMinimum NOTIFY dueDateChanged)
    Q_PROPERTY(QDate pickerMaximum READ pickerMaximum NOTIFY dueDateChanged)

public:
    struct Services {
        const Clock* clock = nullptr;
    };

    static constexpr int kDefaultDueInDays = 2;
    static constexpr int kDueDateRangeDays = 365;

    explicit ItemFormViewModel(QObject* parent = nullptr);
    ItemFormViewModel(Services services, QObject* parent = nullptr);
    void setServices(Services services) { m_services = services; }

    // Empties the form for a new item of `level` whose default colour is `pageColor`.
    void resetForNew(HierarchyLevel level, const QColor& pageColor);
    // Fills it from an existing item.
    void resetFor(const HierarchyItem& item, const QColor& pageColor);

    bool isEditing() const { return m_editing; }
    bool isTask() const { return m_level == HierarchyLevel::Task; }
    QString title() const;
    QString nameLabel() const;
    QString nameHint() const;
    QString confirmText() const;
    QString name() const { return m_name; }
    void setName(const QString& name);
    QString description() const { return m_description; }
    void setDescription(const QString& description);
    bool canSubmit() const { return !m_name.trimmed().isEmpty(); }
    QList<QColor> palette() const;
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    QDate dueDate() const { return m_dueDate; }
    QString dueDateText() const;
    QDate pickerMinimum() const;
    QDate pickerMaximum() const;
    Q_INVOKABLE void pickDueDate(const QDate& date);

    ItemFormResult result() const;

    void classBegin() override;
    void componentComplete() override {}

signals:
    void formReset();
    void nameChanged();
    void descriptionChanged();
    void colorChanged();
    void dueDateChanged();

private:
    QDateTime now() const;
    void emitAll();

    Services m_services;
    HierarchyLevel m_level = HierarchyLevel::Action;
    bool m_editing = false;
    QString m_name;
    QString m_description;
    QColor m_color;
    QDate m_dueDate;
};
