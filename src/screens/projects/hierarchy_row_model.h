#pragma once

#include "screens/common/paged_list_model.h"
#include "services/hierarchy_item.h"

#include <QColor>
#include <QDateTime>

// The rows of a detail page: the actions of a project, the sub-actions of an action or the
// tasks of a sub-action, in the server's order, ten at a time. Rows of actions and
// sub-actions show their progress and how many children they hold; task rows show their due
// date, marked when it has passed.
class HierarchyRowModel : public PagedListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A detail page owns it.")

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        TitleRole,
        SubtitleRole,
        StatusRole,
        ProgressRole, // -1 for a row without progress (tasks)
        AccentRole,
        CompletedRole,
        OverdueRole,
    };
    Q_ENUM(Role)

    using PagedListModel::PagedListModel;

    QHash<int, QByteArray> roleNames() const override;

    // `now` decides which tasks are overdue; `accent` is the page colour.
    void setRows(QList<HierarchyItem> rows, const QColor& accent, const QDateTime& now);
    const HierarchyItem* row(qint64 id) const;

    struct DueDate {
        QString text;
        bool overdue = false;
    };
    // "5 mars 2025", or "Date non définie" for a missing or unreadable date. A date without a
    // time is overdue once its day is over; a date-time once it has passed.
    static DueDate dueDateOf(const HierarchyItem& task, const QDateTime& now);

protected:
    int sourceCount() const override { return static_cast<int>(m_rows.size()); }
    qint64 sourceKey(int source) const override { return m_rows.at(source).id; }
    QVariant sourceData(int source, int role) const override;

private:
    QList<HierarchyItem> m_rows;
    QList<DueDate> m_dueDates;
    QColor m_accent;
};
