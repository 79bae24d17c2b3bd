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
    // The counters kept for the items beneath a project: all the dashboard reads of one.
    static constexpr std::array<RecordColumn<ProjectRecord>, 5> counterColumns{{
        {"action_count", &ProjectRecord::actionCount},
        {"done_action_count", &ProjectRecord::doneActionCount},
        {"done_sub_action_count", &ProjectRecord::doneSubActionCount},
        {"task_count", &ProjectRecord::taskCount},
        {"done_task_count", &ProjectRecord::doneTaskCount},
    }};
    static constexpr auto columns = joinColumns(
        joinColumns(itemColumns<ProjectRecord>,
                    std::array<RecordColumn<ProjectRecord>, 2>{{{"type", &ProjectRecord::type},
                                                                {"estimated_end_date", &ProjectRecord::estimatedEndDate}}}),
        counterColumns);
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
    static constexpr LevelWording wording{"Projet introuvable.", "Projet récupéré.", "Projet créé avec succès.",
                                          "Projet mis à jour.", "Projet supprimé."};
};

struct ActionLevel {
    using Record = ActionRecord;
    using Fields = ItemFields;
    using Parent = ProjectLevel;
    using Child = SubActionLevel;
    static constexpr auto children = &ActionRecord::subActions;
    static constexpr auto parentId = &ActionRecord::projectId;
    static constexpr bool hasCompletion = true;
    // Completing an action that already is completed (or reopening an open one) stamps it
    // again with the time.
    static constexpr bool restampsCompletion = true;

    static constexpr const char* table = "actions";
    static constexpr const char* idColumn = "action_id";
    static constexpr auto columns = joinColumns(itemColumns<ActionRecord>,
                                                std::array<RecordColumn<ActionRecord>, 6>{{
                                                    {"project_id", &ActionRecord::projectId},
                                                    {"completed", &ActionRecord::completed},
                                                    {"sub_action_count", &ActionRecord::subActionCount},
                                                    {"done_sub_action_count", &ActionRecord::doneSubActionCount},
                                                    {"task_count", &ActionRecord::taskCount},
                                                    {"done_task_count", &ActionRecord::doneTaskCount},
                                                }});
    static constexpr auto fields = itemFieldColumns;

    static constexpr const char* key = "action";
    static constexpr const char* path = "actions";
    static constexpr LevelWording wording{"Action introuvable.",  "Action récupérée.",  "Action créée avec succès.",
                                          "Action mise à jour.",  "Action supprimée.",  "Action terminée.",
                                          "Action réouverte."};
};

struct SubActionLevel {
    using Record = SubActionRecord;
    using Fields = ItemFields;
    using Parent = ActionLevel;
    using Child = TaskLevel;
    static constexpr auto children = &SubActionRecord::tasks;
    static constexpr auto parentId = &SubActionRecord::actionId;
    static constexpr bool hasCompletion = true;
    static constexpr bool restampsCompletion = true;

    static constexpr const char* table = "sub_actions";
    static constexpr const char* idColumn = "sub_action_id";
    static constexpr auto columns = joinColumns(itemColumns<SubActionRecord>,
                                                std::array<RecordColumn<SubActionRecord>, 4>{{
                                                    {"action_id", &SubActionRecord::actionId},
                                                    {"completed", &SubActionRecord::completed},
                                                    {"task_count", &SubActionRecord::taskCount},
                                                    {"done_task_count", &SubActionRecord::doneTaskCount},
                                                }});
    static constexpr auto fields = itemFieldColumns;

    static constexpr const char* key = "sub_action";
    static constexpr const char* path = "sub-actions";
    static constexpr LevelWording wording{"Sous-action introuvable.", "Sous-action récupérée.",
                                          "Sous-action créée avec succès.", "Sous-action mise à jour.",
                                          "Sous-action supprimée.", "Sous-action terminée.",
                                          "Sous-action réouverte."};
};

struct TaskLevel {
    using Record = TaskRecord;
    using Fields = ItemFields;
    using Parent = SubActionLevel;
    using Child = void;
    static constexpr auto parentId = &TaskRecord::subActionId;
    static constexpr bool hasCompletion = true;
    // A task already in the state asked for is left untouched.
    static constexpr bool restampsCompletion = false;

    static constexpr const char* table = "tasks";
    static constexpr auto columns = joinColumns(itemColumns<TaskRecord>,
                                                std::array<RecordColumn<TaskRecord>, 3>{{
                                                    {"sub_action_id", &TaskRecord::subActionId},
                                                    {"due_date", &TaskRecord::dueDate},
                                                    {"completed", &TaskRecord::completed},
                                                }});
    static constexpr auto fields = joinColumns(
        itemFieldColumns, std::array<FieldColumn<ItemFields>, 1>{{{"due_date", &ItemFields::dueDate, FieldKind::Date}}});

    static constexpr const char* key = "task";
    static constexpr const char* path = "tasks";
    static constexpr LevelWording wording{"Tâche introuvable.", "Tâche récupérée.", "Tâche créée avec succès.",
                                          "Tâche mise à jour.", "Tâche supprimée.", "Tâche terminée.",
                                          "Tâche réouverte."};
};

} // namespace plenora::server
