#pragma once

#include "record_columns.h"
#include "store_records.h"

#include <array>

// Each level of the hierarchy described once, for the store of every engine and for the
// routes: its record, its place (Parent and Child, void at the ends), whether it has a
// completion of its own, its table and the column by which the rows beneath it name it,
// its columns, the members a create or an update takes, its names in the API and what the
// API says about it. The code that reads, writes and serves the levels is written once and
// takes these as its parameters.
namespace plenora::server {

// What the API says about an item of one level. Only levels with a completion have the
// last two.
struct LevelWording {
    const char* notFound;
    const char* read;
    const char* created;
    const char* updated;
    const char* deleted;
    const char* completed = nullptr;
    const char* reopened = nullptr;
};

// The columns every item of the hierarchy has.
template <typename Record>
inline constexpr std::array<RecordColumn<Record>, 6> itemColumns{{
    {"id", &Record::id},
    {"name", &Record::name},
    {"description", &Record::description},
    {"color", &Record::color},
    {"created_at", &Record::createdAt},
    {"updated_at", &Record::updatedAt},
}};

// The members that creating or updating an action, a sub-action or a task takes; a new one
// takes its parent's colour unless it is given one.
inline constexpr std::array<FieldColumn<ItemFields>, 3> itemFieldColumns{{
    {"name", &ItemFields::name, FieldKind::RequiredName},
    {"description", &ItemFields::description, FieldKind::Text},
    {"color", &ItemFields::color, FieldKind::Color, true},
}};

struct ActionLevel;
struct SubActionLevel;
struct TaskLevel;

struct ProjectLevel {
    using Record = ProjectRecord;
    using Fields = ProjectFields;
    using Parent = void;
    using Child = ActionLevel;
    static constexpr auto children = &ProjectRecord::actions;
    // Completed when all its actions are: see progress_rules::projectCompleted.
    static constexpr bool hasCompletion = false;

    static constexpr const char* table = "projects";
    static constexpr const char* idColumn = "project_id";
    // The counters kept for the items beneath a project.
    static constexpr std::array<RecordColumn<ProjectRecord>, 5> counterColumns{{
        {"action_count", &ProjectRecord::actionCount},
        {"done_action_count", &ProjectRecord::doneActionCount},
        {"done_sub_action_count", &ProjectRecord::doneSubActionCount},
        {"task_count", &ProjectRecord::taskCount},
        {"done_task_count", &ProjectRecord::doneTaskCount},
    }};
    static constexpr std::array<RecordColumn<ProjectRecord>, 2> ownColumns{{
        {"type", &ProjectRecord::type},
        {"estimated_end_date", &ProjectRecord::estimatedEndDate},
    }};
    static constexpr auto columns = joinColumns(joinColumns(itemColumns<ProjectRecord>, ownColumns), counterColumns);
    static constexpr std::array<FieldColumn<ProjectFields>, 5> fields{{
        {"name", &ProjectFields::name, FieldKind::RequiredName},
        {"description", &ProjectFields::description, FieldKind::Text},
        {"type", &ProjectFields::type, FieldKind::Name},
        {"color", &ProjectFields::color, FieldKind::Color},
        {"estimated_end_date", &ProjectFields::estimatedEndDate, FieldKind::Date},
    }};
    // What a new project takes for the members it is not given.
    static constexpr const char* defaultType = "general";
    static constexpr const char* defaultColor = "#3B82F6";

    static constexpr const char* key = "project";
    static constexpr const char* path = "projects";
    static constexpr LevelWording wording{
        .notFound = "Projet introuvable.",
        .read = "Projet récupéré.",
        .created = "Projet créé avec succès.",
        .updated = "Projet mis à jour.",
        .deleted = "Projet supprimé.",
    };
};

// What the three levels beneath a project share.
struct NestedLevel {
    using Fields = ItemFields;
    static constexpr bool hasCompletion = true;
    // Completing an item that already is completed (or reopening an open one) stamps it
    // again with the time.
    static constexpr bool restampsCompletion = true;
    static constexpr auto fields = itemFieldColumns;
};

struct ActionLevel : NestedLevel {
    using Record = ActionRecord;
    using Parent = ProjectLevel;
    using Child = SubActionLevel;
    static constexpr auto children = &ActionRecord::subActions;
    static constexpr auto parentId = &ActionRecord::projectId;

    static constexpr const char* table = "actions";
    static constexpr const char* idColumn = "action_id";
    static constexpr std::array<RecordColumn<ActionRecord>, 6> ownColumns{{
        {"project_id", &ActionRecord::projectId},
        {"completed", &ActionRecord::completed},
        {"sub_action_count", &ActionRecord::subActionCount},
        {"done_sub_action_count", &ActionRecord::doneSubActionCount},
        {"task_count", &ActionRecord::taskCount},
        {"done_task_count", &ActionRecord::doneTaskCount},
    }};
    static constexpr auto columns = joinColumns(itemColumns<ActionRecord>, ownColumns);

    static constexpr const char* key = "action";
    static constexpr const char* path = "actions";
    static constexpr LevelWording wording{
        .notFound = "Action introuvable.",
        .read = "Action récupérée.",
        .created = "Action créée avec succès.",
        .updated = "Action mise à jour.",
        .deleted = "Action supprimée.",
        .completed = "Action terminée.",
        .reopened = "Action réouverte.",
    };
};

struct SubActionLevel : NestedLevel {
    using Record = SubActionRecord;
    using Parent = ActionLevel;
    using Child = TaskLevel;
    static constexpr auto children = &SubActionRecord::tasks;
    static constexpr auto parentId = &SubActionRecord::actionId;

    static constexpr const char* table = "sub_actions";
    static constexpr const char* idColumn = "sub_action_id";
    static constexpr std::array<RecordColumn<SubActionRecord>, 4> ownColumns{{
        {"action_id", &SubActionRecord::actionId},
        {"completed", &SubActionRecord::completed},
        {"task_count", &SubActionRecord::taskCount},
        {"done_task_count", &SubActionRecord::doneTaskCount},
    }};
    static constexpr auto columns = joinColumns(itemColumns<SubActionRecord>, ownColumns);

    static constexpr const char* key = "sub_action";
    static constexpr const char* path = "sub-actions";
    static constexpr LevelWording wording{
        .notFound = "Sous-action introuvable.",
        .read = "Sous-action récupérée.",
        .created = "Sous-action créée avec succès.",
        .updated = "Sous-action mise à jour.",
        .deleted = "Sous-action supprimée.",
        .completed = "Sous-action terminée.",
        .reopened = "Sous-action réouverte.",
    };
};

struct TaskLevel : NestedLevel {
    using Record = TaskRecord;
    using Parent = SubActionLevel;
    using Child = void;
    static constexpr auto parentId = &TaskRecord::subActionId;
    // A task already in the state asked for is left untouched.
    static constexpr bool restampsCompletion = false;

    static constexpr const char* table = "tasks";
    static constexpr std::array<RecordColumn<TaskRecord>, 3> ownColumns{{
        {"sub_action_id", &TaskRecord::subActionId},
        {"due_date", &TaskRecord::dueDate},
        {"completed", &TaskRecord::completed},
    }};
    static constexpr auto columns = joinColumns(itemColumns<TaskRecord>, ownColumns);
    // Only tasks have a due date.
    static constexpr std::array<FieldColumn<ItemFields>, 1> dueDateField{{
        {"due_date", &ItemFields::dueDate, FieldKind::Date},
    }};
    static constexpr auto fields = joinColumns(itemFieldColumns, dueDateField);

    static constexpr const char* key = "task";
    static constexpr const char* path = "tasks";
    static constexpr LevelWording wording{
        .notFound = "Tâche introuvable.",
        .read = "Tâche récupérée.",
        .created = "Tâche créée avec succès.",
        .updated = "Tâche mise à jour.",
        .deleted = "Tâche supprimée.",
        .completed = "Tâche terminée.",
        .reopened = "Tâche réouverte.",
    };
};

} // namespace plenora::server
