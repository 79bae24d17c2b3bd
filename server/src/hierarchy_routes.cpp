/*
 * Serves the project hierarchy over HTTP, with one set of handlers instantiated for each level
 * description. A handler reads the id from the path, then the body if the call takes one, asks the
 * store on behalf of the user, and wraps the record under the level's key. Failures leave as
 * exceptions: readFields() for invalid members, found() for a record the store did not give. The
 * project list alone is written as text while the store hands over its rows.
 */
#include "hierarchy_routes.h"

#include "api_error.h"
#include "field_validator.h"
#include "resource_json.h"

#include <type_traits>

namespace plenora::server {

namespace {

using Json = nlohmann::ordered_json;
using Request = HttpRequest;

enum class Purpose { Create, Update };

// A name is required only on creation, so an update that leaves it out passes and yields nothing
// for it. The other kinds are read alike for both purposes.
std::optional<std::string> readField(FieldValidator& validator, const char* key, FieldKind kind, Purpose purpose)
{
    switch (kind) {
    case FieldKind::RequiredName:
        return validator.name(key, purpose == Purpose::Create);
    case FieldKind::Name:
        return validator.name(key, false);
    case FieldKind::Text:
        return validator.description(key);
    case FieldKind::Color:
        return validator.color(key);
    case FieldKind::Date:
        return validator.date(key);
    }
    return std::nullopt;
}

// The members of a create or an update of Level; throws the 422 that lists every invalid one.
template <typename Level>
typename Level::Fields readFields(const Request& request, Purpose purpose)
{
    const auto body = RequestBody::parse(request.body);
    // The validator keeps a reference to the body, which therefore has to be a named local that
    // outlives it.
    FieldValidator validator(body);
    typename Level::Fields fields;
    for (const auto& field : Level::fields)
        fields.*field.member = readField(validator, field.name, field.kind, purpose);
    // A reader gives nothing for an absent member and for an invalid one alike. Only after this
    // check does an empty field mean that the member was absent.
    validator.throwIfInvalid();
    return fields;
}

// The complete and uncomplete calls take no members, but a body that is sent must still be
// well-formed JSON.
void checkEmptyBody(const Request& request)
{
    RequestBody::parse(request.body);
}

// Turns the store's empty result into a 404 with the given message. The optional is taken by
// value, so the record can be moved out of it.
template <typename Record>
Record found(std::optional<Record> record, const char* notFoundMessage)
{
    if (!record)
        throw ApiError::notFound(notFoundMessage);
    return std::move(*record);
}

// An item as a reply about it shows it: with what its page needs beneath it.
Json itemJson(const ProjectRecord& project)
{
    return resource_json::project(project, 2);
}

Json itemJson(const ActionRecord& action)
{
    return resource_json::action(action, 2);
}

Json itemJson(const SubActionRecord& subAction)
{
    return resource_json::subAction(subAction, 1);
}

Json itemJson(const TaskRecord& task)
{
    return resource_json::task(task);
}

// Puts the item under its level's key, so a task is sent as {"task": {...}}.
Json wrap(const char* key, Json value)
{
    Json data = Json::object();
    data[key] = std::move(value);
    return data;
}

// Writes the projects of a list, each with its actions, as the store reads them.
class ListWriter : public ProjectListVisitor {
public:
    explicit ListWriter(JsonWriter& out) : m_out(out) {}

    // Nothing announces the end of a project's actions, so the next project closes the one before
    // it. For P1, A, P2 the calls write P1 and its open array, then A, then the closing of P1 and
    // the start of P2; the caller's finish() closes P2.
    void project(const ProjectRecord& project) override
    {
        finish();
        resource_json::beginWithActions(m_out, project);
        m_projectOpen = true;
    }

    // Goes into the array left open by the latest project(), so the store has to give a project
    // before its actions.
    void action(const ActionRecord& action) override { resource_json::write(m_out, action, 0); }

    // Closes the last project.
    void finish()
    {
        // Nothing is open before the first project or after an empty list, and closing then would
        // unbalance the JSON.
        if (!m_projectOpen)
            return;
        m_out.endArray();
        m_out.endObject();
        m_projectOpen = false;
    }

private:
    JsonWriter& m_out;
    bool m_projectOpen = false;
};

// Level cannot be deduced from its nested Record type, so callers name it. The record's type then
// picks the itemJson() overload; a new level needs one of its own.
template <typename Level>
Reply itemReply(int status, const char* message, const typename Level::Record& record)
{
    return Reply{status, message, wrap(Level::key, itemJson(record))};
}

} // namespace

void HierarchyRoutes::install(RouteTable& routes)
{
    routes.cachedGet("/api/projects", [] { return std::string(); }, [this](const Request&, const User& user) {
        // The longest reply of the service, written straight as text.
        Reply reply{200, "Projets récupérés.", nullptr};
        JsonWriter out(reply.dataText);
        out.beginObject();
        out.key("projects");
        out.beginArray();
        ListWriter items(out);
        m_store.projects().list(user.id, items);
        // The last project is still open here and must be closed before the list's array.
        items.finish();
        out.endArray();
        out.endObject();
        return reply;
    });
    routes.post("/api/projects", [this](const Request& request, const User& user) {
        // A project has no parent that could be missing, so the result needs no found().
        const auto project = m_store.projects().create(user.id, readFields<ProjectLevel>(request, Purpose::Create));
        return itemReply<ProjectLevel>(201, ProjectLevel::wording.created, project);
    });
    installLevel<ProjectLevel>(routes);
    installLevel<ActionLevel>(routes);
    installLevel<SubActionLevel>(routes);
    installLevel<TaskLevel>(routes);
}

template <typename Level>
void HierarchyRoutes::installLevel(RouteTable& routes)
{
    // A constexpr reference to a static member, which the handlers below can use without capturing
    // it.
    constexpr const LevelWording& wording = Level::wording;
    // The group stops at the next slash: in "/api/tasks/7/complete" it holds "7".
    const std::string item = std::string("/api/") + Level::path + "/([^/]+)";
    routes.get(item, [this](const Request& request, const User& user) {
        const auto id = RouteTable::pathId(request, wording.notFound);
        return itemReply<Level>(200, wording.read, found(m_store.of<Level>().item(user.id, id), wording.notFound));
    });
    routes.put(item, [this](const Request& request, const User& user) {
        const auto id = RouteTable::pathId(request, wording.notFound);
        // Runs before the store is asked, so an invalid colour for an item that does not exist
        // gives the 422, not the 404.
        const auto fields = readFields<Level>(request, Purpose::Update);
        return itemReply<Level>(200, wording.updated,
                                found(m_store.of<Level>().update(user.id, id, fields), wording.notFound));
    });
    routes.remove(item, [this](const Request& request, const User& user) {
        const auto id = RouteTable::pathId(request, wording.notFound);
        if (!m_store.of<Level>().remove(user.id, id))
            throw ApiError::notFound(wording.notFound);
        return Reply{200, wording.deleted, nullptr};
    });
    // Discarded for projects, so their store needs no setCompleted() and their null completed and
    // reopened texts are never used.
    if constexpr (Level::hasCompletion) {
        for (const bool completed : {true, false}) {
            // Each turn captures its own copy of the flag: true serves "/complete", false
            // "/uncomplete".
            routes.post(item + (completed ? "/complete" : "/uncomplete"),
                        [this, completed](const Request& request, const User& user) {
                            const auto id = RouteTable::pathId(request, wording.notFound);
                            checkEmptyBody(request);
                            const auto changed = m_store.of<Level>().setCompleted(user.id, id, completed);
                            return itemReply<Level>(200, completed ? wording.completed : wording.reopened,
                                                    found(changed, wording.notFound));
                        });
        }
    }
    // Projects have a void Parent, whose path could not be named; install() registers their
    // creation itself.
    if constexpr (!std::is_void_v<typename Level::Parent>) {
        using Parent = typename Level::Parent;
        const std::string underParent = std::string("/api/") + Parent::path + "/([^/]+)/" + Level::path;
        routes.post(underParent, [this](const Request& request, const User& user) {
            const auto parentId = RouteTable::pathId(request, Parent::wording.notFound);
            const auto fields = readFields<Level>(request, Purpose::Create);
            const auto created = m_store.of<Level>().create(user.id, parentId, fields);
            // An empty result from create() is reported as a missing parent: a sub-action posted
            // under an unknown action answers "Action introuvable.", not the sub-action's own
            // message.
            return itemReply<Level>(201, wording.created, found(created, Parent::wording.notFound));
        });
    }
}

} // namespace plenora::server
