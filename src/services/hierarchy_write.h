#pragma once

#include "data/replica/replica_edit.h"
#include "services/project_api_service.h"

#include <QByteArray>
#include <QString>

// One change of the hierarchy as it is both applied to the replica and sent to the server:
// the replica's form, the request body, and the item's name for the list of pending changes.
// The route is built at sending time (path()), from ids that may have changed meanwhile
// (an item created offline gets the server's id once its creation has been sent).
struct HierarchyWrite {
    ReplicaEdit edit;
    QByteArray body;
    QString label;

    static HierarchyWrite createProject(const NewProject& project);
    static HierarchyWrite updateProject(qint64 id, const ProjectChanges& changes, const QString& label);
    // An action (under a project) or a sub-action (under an action).
    static HierarchyWrite createItem(HierarchyLevel level, qint64 parentId, const NewItem& item);
    static HierarchyWrite updateItem(HierarchyLevel level, qint64 id, const ItemChanges& changes, const QString& label);
    static HierarchyWrite createTask(qint64 subActionId, const NewTask& task);
    static HierarchyWrite updateTask(qint64 id, const TaskChanges& changes, const QString& label);
    static HierarchyWrite remove(HierarchyLevel level, qint64 id, const QString& label);
    static HierarchyWrite complete(HierarchyLevel level, qint64 id, const QString& label);
    static HierarchyWrite reopen(HierarchyLevel level, qint64 id, const QString& label);

    // The method and the path under "/api" of a change of `kind` at `level`; `targetId` is
    // the item, or for a creation its parent.
    static QString method(ReplicaEdit::Kind kind);
    static QString path(ReplicaEdit::Kind kind, int level, qint64 targetId);
};
