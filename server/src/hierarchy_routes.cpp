#include "hierarchy_routes.h"

#include "api_error.h"
#include "field_validator.h"
#include "resource_json.h"

namespace plenora::server {

namespace {

using Json = nlohmann::ordered_json;
using httplib::Request;

const std::string projectNotFound = "Projet introuvable.";
const std::string actionNotFound = "Action introuvable.";
const std::string subActionNotFound = "Sous-action introuvable.";
const std::string taskNotFound = "Tâche introuvable.";

enum class Purpose { Create, Update };

ProjectFields readProjectFields(const Request& request, Purpose purpose)
{
    const auto body = RequestBody::parse(request.body);
    FieldValidator fields(body);
    ProjectFields project;
    project.name = fields.name("name", purpose == Purpose::Create);
    project.description = fields.description("description");
    project.type = fields.name("type", false);
    project.color = fields.color("color");
    project.estimatedEndDate = fields.date("estimated_end_date");
    fields.throwIfInvalid();
    return project;
}

// Actions, sub-actions and tasks; only tasks read a due date.
ItemFields readItemFields(const Request& request, Purpose purpose, bool withDueDate)
{
    const auto body = RequestBody::parse(request.body);
    FieldValidator fields(body);
    ItemFields item;
    item.name = fields.name("name", purpose == Purpose::Create);
    item.description = fields.description("description");
    item.color = fields.color("color");
    if (withDueDate)
        item.dueDate = fields.date("due_date");
    fields.throwIfInvalid();
    return item;
}

// The complete and uncomplete calls take no members, but a body that is sent must still be
// well-formed JSON.
void checkEmptyBody(const Request& request)
{
    RequestBody::parse(request.body);
}

template <typename Record>
Record found(std::optional<Record> record, const std::string& notFoundMessage)
{
    if (!record)
        throw ApiError::notFound(notFoundMessage);
    return std::move(*record);
}

Json wrap(const char* key, Json value)
{
    Json data = Json::object();
    data[key] = std::move(value);
    return data;
}

} // namespace

void HierarchyRoutes::install(RouteTable& routes)
{
    installProjects(routes);
    installActions(routes);
    installSubActions(routes);
    installTasks(routes);
}

void HierarchyRoutes::installProjects(RouteTable& routes)
{
    routes.cachedGet("/api/projects", [] { return std::string(); }, [this](const Request&, const User& user) {
        Json projects = Json::array();
        for (const auto& project : m_store.projects(user.id))
            projects.push_back(resource_json::project(project, 1));
        return Reply{200, "Projets récupérés.", wrap("projects", std::move(projects))};
    });
    routes.post("/api/projects", [this](const Request& request, const User& user) {
        const auto project = m_store.createProject(user.id, readProjectFields(request, Purpose::Create));
        return Reply{201, "Projet créé avec succès.", wrap("project", resource_json::project(project, 2))};
    });
    routes.get(R"(/api/projects/([^/]+))", [this](const Request& request, const User& user) {
        const auto id = RouteTable::pathId(request, projectNotFound);
        const auto project = found(m_store.project(user.id, id), projectNotFound);
        return Reply{200, "Projet récupéré.", wrap("project", resource_json::project(project, 2))};
    });
    routes.put(R"(/api/projects/([^/]+))", [this](const Request& request, const User& user) {
        const auto id = RouteTable::pathId(request, projectNotFound);
        const auto fields = readProjectFields(request, Purpose::Update);
        const auto project = found(m_store.updateProject(user.id, id, fields), projectNotFound);
        return Reply{200, "Projet mis à jour.", wrap("project", resource_json::project(project, 2))};
    });
    routes.remove(R"(/api/projects/([^/]+))", [this](const Request& request, const User& user) {
        const auto id = RouteTable::pathId(request, projectNotFound);
        if (!m_store.deleteProject(user.id, id))
            throw ApiError::notFound(projectNotFound);
        return Reply{200, "Projet supprimé.", nullptr};
    });
    routes.post(R"(/api/projects/([^/]+)/actions)", [this](const Request& request, const User& user) {
        const auto projectId = RouteTable::pathId(request, projectNotFound);
        const auto fields = readItemFields(request, Purpose::Create, false);
        const auto action = found(m_store.createAction(user.id, projectId, fields), projectNotFound);
        return Reply{201, "Action créée avec succès.", wrap("action", resource_json::action(action, 2))};
    });
}

void HierarchyRoutes::installActions(RouteTable& routes)
{
    routes.get(R"(/api/actions/([^/]+))", [this](const Request& request, const User& user) {
        const auto id = RouteTable::pathId(request, actionNotFound);
        const auto action = found(m_store.action(user.id, id), actionNotFound);
        return Reply{200, "Action récupérée.", wrap("action", resource_json::action(action, 2))};
    });
    routes.put(R"(/api/actions/([^/]+))", [this](const Request& request, const User& user) {
        const auto id = RouteTable::pathId(request, actionNotFound);
        const auto fields = readItemFields(request, Purpose::Update, false);
        const auto action = found(m_store.updateAction(user.id, id, fields), actionNotFound);
        return Reply{200, "Action mise à jour.", wrap("action", resource_json::action(action, 2))};
    });
    routes.remove(R"(/api/actions/([^/]+))", [this](const Request& request, const User& user) {
        const auto id = RouteTable::pathId(request, actionNotFound);
        if (!m_store.deleteAction(user.id, id))
            throw ApiError::notFound(actionNotFound);
        return Reply{200, "Action supprimée.", nullptr};
    });
    for (const bool completed : {true, false}) {
        routes.post(completed ? R"(/api/actions/([^/]+)/complete)" : R"(/api/actions/([^/]+)/uncomplete)",
                    [this, completed](const Request& request, const User& user) {
                        const auto id = RouteTable::pathId(request, actionNotFound);
                        checkEmptyBody(request);
                        const auto action = found(m_store.setActionCompleted(user.id, id, completed), actionNotFound);
                        return Reply{200, completed ? "Action terminée." : "Action réouverte.",
                                     wrap("action", resource_json::action(action, 2))};
                    });
    }
    routes.post(R"(/api/actions/([^/]+)/sub-actions)", [this](const Request& request, const User& user) {
        const auto actionId = RouteTable::pathId(request, actionNotFound);
        const auto fields = readItemFields(request, Purpose::Create, false);
        const auto subAction = found(m_store.createSubAction(user.id, actionId, fields), actionNotFound);
        return Reply{201, "Sous-action créée avec succès.", wrap("sub_action", resource_json::subAction(subAction, 1))};
    });
}

void HierarchyRoutes::installSubActions(RouteTable& routes)
{
    routes.get(R"(/api/sub-actions/([^/]+))", [this](const Request& request, const User& user) {
        const auto id = RouteTable::pathId(request, subActionNotFound);
        const auto subAction = found(m_store.subAction(user.id, id), subActionNotFound);
        return Reply{200, "Sous-action récupérée.", wrap("sub_action", resource_json::subAction(subAction, 1))};
    });
    routes.put(R"(/api/sub-actions/([^/]+))", [this](const Request& request, const User& user) {
        const auto id = RouteTable::pathId(request, subActionNotFound);
        const auto fields = readItemFields(request, Purpose::Update, false);
        const auto subAction = found(m_store.updateSubAction(user.id, id, fields), subActionNotFound);
        return Reply{200, "Sous-action mise à jour.", wrap("sub_action", resource_json::subAction(subAction, 1))};
    });
    routes.remove(R"(/api/sub-actions/([^/]+))", [this](const Request& request, const User& user) {
        const auto id = RouteTable::pathId(request, subActionNotFound);
        if (!m_store.deleteSubAction(user.id, id))
            throw ApiError::notFound(subActionNotFound);
        return Reply{200, "Sous-action supprimée.", nullptr};
    });
    for (const bool completed : {true, false}) {
        routes.post(completed ? R"(/api/sub-actions/([^/]+)/complete)" : R"(/api/sub-actions/([^/]+)/uncomplete)",
                    [this, completed](const Request& request, const User& user) {
                        const auto id = RouteTable::pathId(request, subActionNotFound);
                        checkEmptyBody(request);
                        const auto subAction =
                            found(m_store.setSubActionCompleted(user.id, id, completed), subActionNotFound);
                        return Reply{200, completed ? "Sous-action terminée." : "Sous-action réouverte.",
                                     wrap("sub_action", resource_json::subAction(subAction, 1))};
                    });
    }
    routes.post(R"(/api/sub-actions/([^/]+)/tasks)", [this](const Request& request, const User& user) {
        const auto subActionId = RouteTable::pathId(request, subActionNotFound);
        const auto fields = readItemFields(request, Purpose::Create, true);
        const auto task = found(m_store.createTask(user.id, subActionId, fields), subActionNotFound);
        return Reply{201, "Tâche créée avec succès.", wrap("task", resource_json::task(task))};
    });
}

void HierarchyRoutes::installTasks(RouteTable& routes)
{
    routes.get(R"(/api/tasks/([^/]+))", [this](const Request& request, const User& user) {
        const auto id = RouteTable::pathId(request, taskNotFound);
        const auto task = found(m_store.task(user.id, id), taskNotFound);
        return Reply{200, "Tâche récupérée.", wrap("task", resource_json::task(task))};
    });
    routes.put(R"(/api/tasks/([^/]+))", [this](const Request& request, const User& user) {
        const auto id = RouteTable::pathId(request, taskNotFound);
        const auto fields = readItemFields(request, Purpose::Update, true);
        const auto task = found(m_store.updateTask(user.id, id, fields), taskNotFound);
        return Reply{200, "Tâche mise à jour.", wrap("task", resource_json::task(task))};
    });
    routes.remove(R"(/api/tasks/([^/]+))", [this](const Request& request, const User& user) {
        const auto id = RouteTable::pathId(request, taskNotFound);
        if (!m_store.deleteTask(user.id, id))
            throw ApiError::notFound(taskNotFound);
        return Reply{200, "Tâche supprimée.", nullptr};
    });
    for (const bool completed : {true, false}) {
        routes.post(completed ? R"(/api/tasks/([^/]+)/complete)" : R"(/api/tasks/([^/]+)/uncomplete)",
                    [this, completed](const Request& request, const User& user) {
                        const auto id = RouteTable::pathId(request, taskNotFound);
                        checkEmptyBody(request);
                        const auto task = found(m_store.setTaskCompleted(user.id, id, completed), taskNotFound);
                        return Reply{200, completed ? "Tâche terminée." : "Tâche réouverte.",
                                     wrap("task", resource_json::task(task))};
                    });
    }
}

} // namespace plenora::server
