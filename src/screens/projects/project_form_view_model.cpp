/*
 * Holds the state of the project form, along with the lists of project types and colours that it
 * offers. A reset fills the fields, the setters and pickers change them, submit() checks the name,
 * and result() gives the values to send. The type is stored as a key and not as an index, so a key
 * outside the list survives an edit unchanged. Call submit() before result(), which does no check
 * of its own.
 */
#include "screens/projects/project_form_view_model.h"

#include "core/hex_color.h"
#include "core/view_model_binders.h"
#include "platform/clock.h"
#include "services/hierarchy_item.h"

namespace {
// This has to stay one of the keys in projectTypes(), as it is the type of a new project and of
// one that has none.
const QString kGeneral = QStringLiteral("general");
}

const QList<ProjectFormViewModel::ProjectType>& ProjectFormViewModel::projectTypes()
{
    // The position in this list is the index that typeIndex() and setTypeIndex() work with. The
    // keys are read as UTF-8 because one of them has an accent.
    static const QList<ProjectType> types{
        {"general", "Général"},       {"personnel", "Personnel"}, {"professionnel", "Professionnel"},
        {"formation", "Formation"},   {"développement", "Développement"},
        {"marketing", "Marketing"},   {"finance", "Finance"},     {"autre", "Autre"},
    };
    return types;
}

QString ProjectFormViewModel::projectTypeLabel(const QString& key)
{
    for (const ProjectType& type : projectTypes()) {
        if (key == QString::fromUtf8(type.key))
            return QString::fromUtf8(type.label);
    }
    // An unknown key serves as its own label, so there is still something to show.
    return key;
}

const QList<QColor>& ProjectFormViewModel::projectColors()
{
    // The list is built once, and its order matters: the first colour is the default for a
    // project, and the item dialog offers the first eight.
    static const QList<QColor> colors = [] {
        QList<QColor> list;
        for (QRgb rgb : {0xFF3B82F6u, 0xFF10B981u, 0xFFF59E0Bu, 0xFFEF4444u, 0xFF8B5CF6u, 0xFFEC4899u, 0xFF06B6D4u,
                         0xFF6366F1u, 0xFF14B8A6u, 0xFFF97316u, 0xFF84CC16u, 0xFF64748Bu})
            list.append(QColor::fromRgba(rgb));
        return list;
    }();
    return colors;
}

ProjectFormViewModel::ProjectFormViewModel(QObject* parent) : QObject(parent)
{
    // The reset gives a fresh form a valid type and colour even if nobody resets it before use.
    resetForNew();
}

ProjectFormViewModel::ProjectFormViewModel(Services services, QObject* parent)
    : QObject(parent), m_services(services)
{
    resetForNew();
}

void ProjectFormViewModel::classBegin()
{
    ViewModelBinders::bindFromEngine(*this);
}

void ProjectFormViewModel::resetForNew()
{
    m_editing = false;
    m_name.clear();
    m_description.clear();
    m_nameError.clear();
    m_type = kGeneral;
    m_color = projectColors().first();
    m_endDate.reset();
    // All the fields are set before the first signal, so a handler that reads several of them sees
    // one consistent state.
    emit formReset();
    emit nameChanged();
    emit descriptionChanged();
    emit nameErrorChanged();
    emit typeChanged();
    emit colorChanged();
    emit endDateChanged();
}

void ProjectFormViewModel::resetFor(const HierarchyItem& project)
{
    // This clears what the lines below may not set: an old name error, and the end date when the
    // project has none that can be read.
    resetForNew();
    m_editing = true;
    m_name = project.name.value_or(QString());
    m_description = project.description.value_or(QString());
    m_type = project.type.value_or(kGeneral);
    m_color = parseHexColor(project.color, projectColors().first());
    if (project.estimatedEndDate) {
        // Only the date part counts, so "2025-03-05T10:00:00" gives 5 March with no shift between
        // time zones. The length check below turns away shorter texts, and the form then has no
        // end date.
        const QString text = project.estimatedEndDate->left(10);
        const QDate date = QDate::fromString(text, Qt::ISODate);
        if (date.isValid() && text.size() == 10)
            m_endDate = date;
    }
    emit formReset();
    emit nameChanged();
    emit descriptionChanged();
    emit typeChanged();
    emit colorChanged();
    emit endDateChanged();
}

void ProjectFormViewModel::setName(const QString& name)
{
    if (name == m_name)
        return;
    m_name = name;
    emit nameChanged();
    // A name being typed answers the "required" message.
    if (!m_name.trimmed().isEmpty())
        setNameError(QString());
}

void ProjectFormViewModel::setDescription(const QString& description)
{
    if (description == m_description)
        return;
    m_description = description;
    emit descriptionChanged();
}

void ProjectFormViewModel::setNameError(const QString& error)
{
    if (error == m_nameError)
        return;
    m_nameError = error;
    emit nameErrorChanged();
}

QList<ProjectTypeOption> ProjectFormViewModel::typeOptions() const
{
    QList<ProjectTypeOption> options;
    bool listed = false;
    for (const ProjectType& type : projectTypes()) {
        const QString key = QString::fromUtf8(type.key);
        // Each known type is added whether or not it matches; the flag only records if the current
        // one was among them.
        listed = listed || key == m_type;
        options.append({key, QString::fromUtf8(type.label)});
    }
    // A type this version does not know stays selectable as itself until another is chosen.
    if (!listed)
        options.append({m_type, m_type});
    return options;
}

int ProjectFormViewModel::typeIndex() const
{
    const QList<ProjectType>& types = projectTypes();
    for (int i = 0; i < types.size(); ++i) {
        if (m_type == QString::fromUtf8(types.at(i).key))
            return i;
    }
    // This is the place of the extra entry that typeOptions() appends. With eight known types, an
    // unknown one is the ninth option, at index 8.
    return static_cast<int>(types.size());
}

void ProjectFormViewModel::setTypeIndex(int index)
{
    const QList<ProjectType>& types = projectTypes();
    // Index 8, the extra entry, is refused as out of range, which keeps the unknown type as it is.
    // Once a known type is chosen, the extra entry is no longer listed.
    if (index < 0 || index >= types.size() || index == typeIndex())
        return;
    m_type = QString::fromUtf8(types.at(index).key);
    emit typeChanged();
}

void ProjectFormViewModel::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
}

QDate ProjectFormViewModel::today() const
{
    return m_services.clock ? m_services.clock->today() : QDate::currentDate();
}

QString ProjectFormViewModel::endDateText() const
{
    // The day and month have no leading zero, as in "5/3/2025"; without an end date the text is
    // empty.
    return m_endDate ? m_endDate->toString(QStringLiteral("d/M/yyyy")) : QString();
}

QDate ProjectFormViewModel::pickerDate() const
{
    // This is only where the picker opens. The suggested day does not become the project's end
    // date until pickEndDate() receives it.
    return m_endDate.value_or(today().addDays(kDefaultEndDateDays));
}

QDate ProjectFormViewModel::pickerMinimum() const
{
    return today();
}

QDate ProjectFormViewModel::pickerMaximum() const
{
    return today().addDays(kEndDateRangeDays);
}

void ProjectFormViewModel::pickEndDate(const QDate& date)
{
    // An unset end date differs from every valid date, so the first pick is always taken.
    if (!date.isValid() || m_endDate == date)
        return;
    m_endDate = date;
    emit endDateChanged();
}

bool ProjectFormViewModel::submit()
{
    // A name made only of spaces counts as missing. Nothing is sent here: the return value tells
    // the caller whether to go on, and the error text explains a refusal.
    if (m_name.trimmed().isEmpty()) {
        setNameError(QStringLiteral("Le nom du projet est requis"));
        return false;
    }
    setNameError(QString());
    return true;
}

ProjectFormResult ProjectFormViewModel::result() const
{
    ProjectFormResult result;
    result.name = m_name.trimmed();
    result.type = m_type;
    const QString description = m_description.trimmed();
    if (!description.isEmpty())
        result.description = description;
    result.color = colorToHex(m_color);
    // The end date is optional and stays absent when none was picked; the suggestion from
    // pickerDate() is not put in its place.
    result.estimatedEndDate = m_endDate;
    return result;
}
