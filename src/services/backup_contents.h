#pragma once

#include "core/result.h"
#include "data/models/app_settings.h"
#include "data/models/project.h"
#include "data/models/section.h"
#include "data/models/subtask.h"
#include "data/models/task.h"
#include "data/models/task_history.h"

#include <QList>

#include <optional>

class LocalSqliteConnection;

// Everything a backup holds: the settings row and the rows of the five record tables, each
// list in the order the store gives it. Both functions run on the database thread.
struct BackupContents {
    std::optional<AppSettings> appSettings;
    QList<Project> projects;
    QList<Section> sections;
    QList<Task> tasks;
    QList<Subtask> subtasks;
    QList<TaskHistory> taskHistory;

    // Reads projects, sections, tasks, subtasks, history and the settings row, in this order,
    // inside one read transaction so that they show one state of the file.
    static Result<BackupContents> readFrom(LocalSqliteConnection& connection);

    // Empties the five record tables, writes the settings row (when there is one) over the
    // stored row with its `id` and inserts every record, in one transaction: when any of it
    // fails, every table keeps what it held before. Records without `id` get a new one.
    Result<void> replaceStore(LocalSqliteConnection& connection) const;

    bool operator==(const BackupContents&) const = default;
};
