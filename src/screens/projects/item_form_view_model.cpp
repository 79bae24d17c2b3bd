/*
 * Holds the editable state of the dialog between its opening and its confirmation. A reset fills
 * the fields from defaults or from an existing item, the setters then change them one by one, and
 * result() turns them into the trimmed values to send. The level chosen at the reset decides the
 * labels and whether a due date is part of the result. Reset before each use, since the fields
 * otherwise keep what the last use left in them.
 */
#include "screens/projects/item_form_view_model.h"

#include "core/french_dates.h"
#include "core/hex_color.h"
#include "core/view_model_binders.h"
#include "platform/clock.h"
#include "screens/projects/project_form_view_model.h"

namespace {
constexpr int kItemPaletteSize = 8;
}

ItemFormViewModel::ItemFormViewModel(QObject* parent) : QObject(parent) {}

ItemFormViewModel::ItemFormViewModel(Services services, QObject* parent) : QObject(parent), m_services(services) {}

void ItemFormViewModel::classBegin()
{
    // QML calls classBegin before it assigns any property, so the services are bound ahead of the
    // first property value.
    ViewModelBinders::bindFromEngine(*this);
}

QDateTime ItemFormViewModel::now() const
{
    return m_services.clock ? m_services.clock->now() : QDateTime::currentDateTime();
}

void ItemFormViewModel::resetForNew(HierarchyLevel level, const QColor& pageColor)
{
    m_level = level;
    m_editing = false;
    m_name.clear();
    m_description.clear();
    m_color = pageColor;
    // The two days are added as 172800 seconds, and only then is the local date taken: 5 March at
    // 14:00 gives 7 March. The date is set at every level, but result() passes it on for tasks
    // only.
    m_dueDate = now().addSecs(kDefaultDueInDays * 24 * 3600).toLocalTime().date();
    emitAll();
}

void ItemFormViewModel::resetFor(const HierarchyItem& item, const QColor& pageColor)
{
    // Starting from the new-item state gives each field a default, so whatever the item lacks
    // keeps a usable value. This call also emits the signals, but before the item's values are in,
    // hence the second emitAll() below.
    resetForNew(item.level, pageColor);
    m_editing = true;
    m_name = item.name.value_or(QString());
    m_description = item.description.value_or(QString());
    if (item.color)
        m_color = parseHexColor(item.color, pageColor);
    // A missing or unreadable due date leaves the default of two days from now.
    if (item.dueDate) {
        if (const std::optional<QDateTime> due = FrenchDates::parseIsoDateTime(*item.dueDate))
            m_dueDate = due->toLocalTime().date();
    }
    emitAll();
}

void ItemFormViewModel::emitAll()
{
    // The title, the labels and the editing flag notify through formReset alone, so they change
    // only on a reset.
    emit formReset();
    emit nameChanged();
    emit descriptionChanged();
    emit colorChanged();
    emit dueDateChanged();
}

QString ItemFormViewModel::title() const
{
    switch (m_level) {
    // A project shares the action texts here; it has no wording of its own in this dialog.
    case HierarchyLevel::Project:
    case HierarchyLevel::Action: return m_editing ? QStringLiteral("Modifier l'action") : QStringLiteral("Nouvelle action");
    case HierarchyLevel::SubAction:
        return m_editing ? QStringLiteral("Modifier la sous-action") : QStringLiteral("Nouvelle sous-action");
    case HierarchyLevel::Task: return m_editing ? QStringLiteral("Modifier la tâche") : QStringLiteral("Nouvelle tâche");
    }
    return {};
}

QString ItemFormViewModel::nameLabel() const
{
    switch (m_level) {
    case HierarchyLevel::Project:
    case HierarchyLevel::Action: return QStringLiteral("Nom de l'action *");
    case HierarchyLevel::SubAction: return QStringLiteral("Nom *");
    case HierarchyLevel::Task: return QStringLiteral("Nom de la tâche *");
    }
    return {};
}

QString ItemFormViewModel::nameHint() const
{
    return isTask() ? QStringLiteral("Ex: Rédiger le rapport") : QString();
}

QString ItemFormViewModel::confirmText() const
{
    return m_editing ? QStringLiteral("Modifier") : QStringLiteral("Créer");
}

void ItemFormViewModel::setName(const QString& name)
{
    if (name == m_name)
        return;
    // The text is kept as typed and trimmed only in result(), because trimming here would remove a
    // space as soon as it was typed between two words.
    m_name = name;
    emit nameChanged();
}

void ItemFormViewModel::setDescription(const QString& description)
{
    if (description == m_description)
        return;
    m_description = description;
    emit descriptionChanged();
}

QList<QColor> ItemFormViewModel::palette() const
{
    // The choice is the first eight project colours, so reordering that list changes this palette
    // too. The current colour may lie outside it, since it can come from the page or the item.
    return ProjectFormViewModel::projectColors().mid(0, kItemPaletteSize);
}

void ItemFormViewModel::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
}

QString ItemFormViewModel::dueDateText() const
{
    return FrenchDates::format(m_dueDate, u"dddd d MMMM yyyy");
}

QDate ItemFormViewModel::pickerMinimum() const
{
    return now().toLocalTime().date();
}

QDate ItemFormViewModel::pickerMaximum() const
{
    // The range moves with the clock: if today is 5 March 2025, the last day offered is 5 March
    // 2026.
    return pickerMinimum().addDays(kDueDateRangeDays);
}

void ItemFormViewModel::pickDueDate(const QDate& date)
{
    if (!date.isValid() || date == m_dueDate)
        return;
    m_dueDate = date;
    emit dueDateChanged();
}

ItemFormResult ItemFormViewModel::result() const
{
    ItemFormResult result;
    result.name = m_name.trimmed();
    const QString description = m_description.trimmed();
    // A blank description is left absent, which suits a creation; for an update, saveForm() turns
    // the absence back into an empty string.
    if (!description.isEmpty())
        result.description = description;
    result.color = colorToHex(m_color);
    if (isTask())
        result.dueDate = m_dueDate;
    return result;
}
