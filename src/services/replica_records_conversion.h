#pragma once

#include "data/replica/replica_records.h"
#include "services/calendar_task.h"
#include "core/dashboard_figures.h"
#include "services/hierarchy_item.h"

#include <QList>

// Between the records the pages read and the rows of the replica: the same fields, both ways.
namespace ReplicaRecordsConversion {

ReplicaItem toReplica(const HierarchyItem& item);
QList<ReplicaItem> toReplica(const QList<HierarchyItem>& items);
// The item with its children (each without grandchildren).
ReplicaItemPage toReplicaPage(const HierarchyItem& item);
QList<ReplicaDatedTask> toReplica(const QList<CalendarTask>& tasks);
// The days in date order, the tasks of each in the server's order.
QList<ReplicaDatedTask> toReplica(const TasksByDay& tasks);

HierarchyItem fromReplica(const ReplicaItem& item);
QList<HierarchyItem> fromReplica(const QList<ReplicaItem>& items);
HierarchyItem fromReplica(const ReplicaItemPage& page);
QList<CalendarTask> fromReplica(const QList<ReplicaDatedTask>& tasks);

} // namespace ReplicaRecordsConversion
