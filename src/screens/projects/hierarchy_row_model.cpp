/*
 * Turns a list of hierarchy items into the role values that a QML list reads. Setting the rows
 * also works out each task's due text and overdue flag once, against the time passed in, and later
 * reads by role look them up by position. An overdue flag therefore keeps its value until the rows
 * are set again.
 */
#include "screens/projects/hierarchy_row_model.h"

#include "core/french_dates.h"

namespace {
const QColor kOverdueAccent = QColor::fromRgba(0xFFEF4444);
}

QHash<int, QByteArray> HierarchyRowModel::roleNames() const
{
    return {
        {IdRole, "itemId"},     {TitleRole, "title"},   {SubtitleRole, "subtitle"},   {StatusRole, "status"},
        {ProgressRole, "progress"}, {AccentRole, "accentColor"}, {CompletedRole, "completed"}, {OverdueRole, "overdue"},
    };
}

void HierarchyRowModel::setRows(QList<HierarchyItem> rows, const QColor& accent, const QDateTime& now)
{
    m_rows = std::move(rows);
    m_accent = accent;
    // Both lists share one index, so rows that are not tasks get an empty entry too; without it
    // the lookups in sourceData would hit the wrong entry or run past the end.
    m_dueDates.clear();
    m_dueDates.reserve(m_rows.size());
    for (const HierarchyItem& row : std::as_const(m_rows))
        m_dueDates.append(row.level == HierarchyLevel::Task ? dueDateOf(row, now) : DueDate{});
    sourceReset();
}

// The pointer leads into m_rows, so it must not be kept across setRows; an unknown id gives null.
const HierarchyItem* HierarchyRowModel::row(qint64 id) const
{
    for (const HierarchyItem& row : m_rows) {
        if (row.id == id)
            return &row;
    }
    return nullptr;
}

HierarchyRowModel::DueDate HierarchyRowModel::dueDateOf(const HierarchyItem& task, const QDateTime& now)
{
    const QString undefined = QStringLiteral("Date non définie");
    if (!task.dueDate)
        return {undefined, false};
    const std::optional<QDateTime> due = FrenchDates::parseIsoDateTime(*task.dueDate);
    if (!due)
        return {undefined, false};
    const QDate day = due->toLocalTime().date();
    // Ten characters is the length of "2025-03-05". Such a task turns overdue on 6 March local
    // time, while "2025-03-05T10:00:00" is compared as an instant.
    const bool dateOnly = task.dueDate->trimmed().size() == 10;
    const bool passed = dateOnly ? day < now.toLocalTime().date() : *due < now;
    return {FrenchDates::format(day, u"d MMM yyyy"), !task.isCompleted() && passed};
}

QVariant HierarchyRowModel::sourceData(int source, int role) const
{
    const HierarchyItem& row = m_rows.at(source);
    const bool task = row.level == HierarchyLevel::Task;
    switch (role) {
    case IdRole: return row.id;
    case TitleRole: return row.name.value_or(QStringLiteral("Sans nom"));
    case SubtitleRole: {
        if (task) {
            const DueDate& due = m_dueDates.at(source);
            return due.overdue ? due.text + QStringLiteral(" • En retard") : due.text;
        }
        const QString unit = row.level == HierarchyLevel::Action ? QStringLiteral(" sous-actions") : QStringLiteral(" tâches");
        return QString::number(row.childCount) + unit;
    }
    case StatusRole: return row.status;
    case ProgressRole: return task ? -1 : row.progress;
    case AccentRole: return m_dueDates.at(source).overdue ? kOverdueAccent : m_accent;
    case CompletedRole: return row.isCompleted();
    case OverdueRole: return m_dueDates.at(source).overdue;
    default: return {};
    }
}
