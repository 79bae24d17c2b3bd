#pragma once

#include "screens/projects/project_type_option.h"

#include <QColor>
#include <QDate>
#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

class Clock;
struct HierarchyItem;

// What the project form closes with.
struct ProjectFormResult {
    QString name;                       // trimmed, never empty
    QString type;
    std::optional<QString> description; // trimmed; absent when that leaves nothing
    QString color;                      // "#RRGGBB"
    std::optional<QDate> estimatedEndDate;
};

// The project form dialog: creating a project, or editing one. It makes no server call; the
// page that opened it sends the result. It owns the project types and the project palette.
class ProjectFormViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool isEditing READ isEditing NOTIFY formReset)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY descriptionChanged)
    Q_PROPERTY(QString nameError READ nameError NOTIFY nameErrorChanged)
    Q_PROPERTY(QList<ProjectTypeOption> typeOptions READ typeOptions NOTIFY typeChanged)
    Q_PROPERTY(int typeIndex READ typeIndex WRITE setTypeIndex NOTIFY typeChanged)
    Q_PROPERTY(QString type READ type NOTIFY typeChanged)
    Q_PROPERTY(QList<QColor> palette READ palette CONSTANT)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(bool hasEndDate READ hasEndDate NOTIFY endDateChanged)
    Q_PROPERTY(QDate endDate READ endDate NOTIFY endDateChanged)
    Q_PROPERTY(QString endDateText READ endDateText NOTIFY endDateChanged)
    Q_PROPERTY(QDate pickerDate READ pickerDate NOTIFY endDateChanged)
    Q_PROPERTY(QDate pickerMinimum READ pickerMinimum NOTIFY endDateChanged)
    Q_PROPERTY(QDate pickerMaximum READ pickerMaximum NOTIFY endDateChanged)

public:
    struct Services {
        const Clock* clock = nullptr;
    };

    struct ProjectType {
        const char* key;
        const char* label;
    };

    static const QList<ProjectType>& projectTypes();
    // The label of a listed type key; any other text is its own label.
    static QString projectTypeLabel(const QString& key);
    // The twelve project colours; the first eight are the palette of the item dialogs.
    static const QList<QColor>& projectColors();
    static constexpr int kEndDateRangeDays = 1825;
    static constexpr int kDefaultEndDateDays = 30;

    explicit ProjectFormViewModel(QObject* parent = nullptr);
    ProjectFormViewModel(Services services, QObject* parent = nullptr);
    void setServices(Services services) { m_services = services; }

    // Empties the form for a new project.
    Q_INVOKABLE void resetForNew();
    // Fills the form from a project of the server.
    void resetFor(const HierarchyItem& project);

    bool isEditing() const { return m_editing; }
    QString name() const { return m_name; }
    void setName(const QString& name);
    QString description() const { return m_description; }
    void setDescription(const QString& description);
    QString nameError() const { return m_nameError; }
    QList<ProjectTypeOption> typeOptions() const;
    int typeIndex() const;
    void setTypeIndex(int index);
    QString type() const { return m_type; }
    QList<QColor> palette() const { return projectColors(); }
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    bool hasEndDate() const { return m_endDate.has_value(); }
    QDate endDate() const { return m_endDate.value_or(QDate()); }
    QString endDateText() const;
    QDate pickerDate() const;
    QDate pickerMinimum() const;
    QDate pickerMaximum() const;
    Q_INVOKABLE void pickEndDate(const QDate& date);

    // Checks the form: a blank name shows "Le nom du projet est requis" until the next try.
    // True when the form may close with result().
    Q_INVOKABLE bool submit();
    ProjectFormResult result() const;

    void classBegin() override;
    void componentComplete() override {}

signals:
    void formReset();
    void nameChanged();
    void descriptionChanged();
    void nameErrorChanged();
    void typeChanged();
    void colorChanged();
    void endDateChanged();

private:
    QDate today() const;
    void setNameError(const QString& error);

    Services m_services;
    bool m_editing = false;
    QString m_name;
    QString m_description;
    QString m_nameError;
    QString m_type;
    QColor m_color;
    std::optional<QDate> m_endDate;
};
