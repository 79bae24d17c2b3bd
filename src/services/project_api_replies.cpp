/*
 * Turns the outcome of a project API exchange into a typed record or an Error. The checks run in a
 * fixed order: the exchange, the JSON object, the types of the envelope, the HTTP status, then the
 * reader of `data` that each public function supplies. Failures up to the envelope carry the
 * connection prefix, a refused call carries the server's own message, and `data` that cannot be
 * read gives an unreadable result with the loading prefix. Project lists are parsed by
 * parseProjectList() and join the common path at readEnvelope().
 */
#include "services/project_api_replies.h"

#include "services/calendar_task_reader.h"
#include "services/dashboard_figures_reader.h"
#include "services/hierarchy_item_reader.h"
#include "services/json_body.h"
#include "services/project_list_parser.h"

namespace {

const QString kConnectionFailure = QStringLiteral("Erreur de connexion: ");
const QString kLoadFailure = QStringLiteral("Erreur de chargement: ");

// The envelope's checks; the error names the first member of the wrong type.
std::optional<QString> envelopeFault(const Json& reply)
{
    if (std::optional<QString> fault = envelopeStatusOrMessageFault(reply))
        return fault;
    const Json* data = presentMember(reply, "data");
    if (data && !data->is_object())
        return wrongTypeMessage("data", "un objet");
    return std::nullopt;
}

// The checks of every reply once its body is parsed into `reply`, its top-level object:
// `readData` gets the envelope's `data` (nullptr when there is none) of an accepted call and
// returns a Result of the record.
template <typename T, typename ReadData>
ApiResult<T> readEnvelope(const Json& reply, int statusCode, ReadData readData)
{
    // Comes before the status test, so an error reply whose "message" is not a text is reported as
    // malformed and the text lookup below is not reached.
    if (const std::optional<QString> fault = envelopeFault(reply))
        return Error{kConnectionFailure + *fault};
    // The server's message is passed on without a prefix: a 404 with "Introuvable" gives just
    // that, and a reply without a message gives an empty one.
    if (statusCode < 200 || statusCode > 299)
        return Error{optionalText(reply, "message").value_or(QString())};
    Result<T> read = readData(presentMember(reply, "data"));
    if (!read)
        return ApiResult<T>::unreadable(kLoadFailure + read.error());
    return ApiResult<T>(std::move(read));
}

template <typename T, typename ReadData>
ApiResult<T> readReply(const Result<HttpResponse>& exchanged, ReadData readData)
{
    // Only this Error passes on the unreachable mark; in the later ones a response did arrive.
    if (!exchanged)
        return Error{kConnectionFailure + exchanged.error(), exchanged.isUnreachable()};
    const Result<Json> reply = parseJsonObject(exchanged.value());
    if (!reply)
        return Error{kConnectionFailure + reply.error()};
    return readEnvelope<T>(reply.value(), exchanged.value().statusCode, readData);
}

// The projects of a getProjects reply: every one (an absent or malformed `projects` reads as
// none), or the first `limit`, which must be objects in an array.
ApiResult<QList<HierarchyItem>> readProjects(const Result<HttpResponse>& exchanged, std::optional<int> limit)
{
    using Read = Result<QList<HierarchyItem>>;
    if (!exchanged)
        return Error{kConnectionFailure + exchanged.error(), exchanged.isUnreachable()};
    const Result<ParsedProjectList> parsed = parseProjectList(exchanged.value(), limit);
    if (!parsed)
        return Error{kConnectionFailure + parsed.error()};
    // The lambda may capture by reference because readEnvelope() calls it before returning.
    return readEnvelope<QList<HierarchyItem>>(
        parsed.value().reply, exchanged.value().statusCode, [&](const Json* data) -> Read {
            const Json* projects = presentMember(data, "projects");
            // Without a limit, a `projects` of the wrong type gives an empty list; the errors
            // below apply only to a limited read.
            if (!limit)
                return projects && projects->is_array() ? parsed.value().projects : QList<HierarchyItem>();
            if (!projects)
                return QList<HierarchyItem>();
            if (!projects->is_array())
                return Read::failure(wrongTypeMessage("projects", "un tableau"));
            if (parsed.value().holdsANonObject)
                return Read::failure(wrongTypeMessage("projects", "un tableau d'objets"));
            return parsed.value().projects;
        });
}

} // namespace

ApiResult<void> readAcknowledgement(const Result<HttpResponse>& exchanged)
{
    // Nothing is read from `data`, but the envelope checks still apply: a `data` that is an array
    // is refused.
    return readReply<void>(exchanged, [](const Json*) { return Result<void>(); });
}

ApiResult<HierarchyItem> readCreatedItemReply(const Result<HttpResponse>& exchanged, HierarchyLevel level)
{
    return readReply<HierarchyItem>(exchanged, [level](const Json* data) -> Result<HierarchyItem> {
        const std::optional<HierarchyItem> created = readHierarchyReply(data, level);
        // A created item must come back with a positive id; a reply without one is an error even
        // though the server accepted the call.
        if (!created || created->id <= 0)
            return Result<HierarchyItem>::failure(QStringLiteral("réponse illisible: l'élément créé n'y est pas"));
        return *created;
    });
}

ApiResult<QList<HierarchyItem>> readProjectListReply(const Result<HttpResponse>& exchanged)
{
    return readProjects(exchanged, std::nullopt);
}

ApiResult<QList<HierarchyItem>> readLeadingProjectsReply(const Result<HttpResponse>& exchanged, int count)
{
    // A negative count becomes 0, which is still a limit: readProjects() tests whether `limit` is
    // present, not its value, so a malformed `projects` is refused even then.
    return readProjects(exchanged, std::max(count, 0));
}

ApiResult<std::optional<HierarchyItem>> readHierarchyItemReply(const Result<HttpResponse>& exchanged,
                                                               HierarchyLevel level)
{
    return readReply<std::optional<HierarchyItem>>(exchanged, [level](const Json* data) {
        // Unlike a creation reply, one that yields no item is a success holding an empty optional.
        return Result<std::optional<HierarchyItem>>(readHierarchyReply(data, level));
    });
}

ApiResult<std::optional<DashboardFigures>> readDashboardStatsReply(const Result<HttpResponse>& exchanged)
{
    // Passed as it is: readEnvelope() calls it only after a 2xx status, with nullptr when the
    // reply has no `data`.
    return readReply<std::optional<DashboardFigures>>(exchanged, readDashboardFigures);
}

ApiResult<QList<CalendarTask>> readUpcomingTasksReply(const Result<HttpResponse>& exchanged)
{
    return readReply<QList<CalendarTask>>(
        exchanged, [](const Json* data) { return readTaskArray(presentMember(data, "upcoming_tasks"), "upcoming_tasks"); });
}

ApiResult<TasksByDay> readCalendarReply(const Result<HttpResponse>& exchanged)
{
    return readReply<TasksByDay>(exchanged, [](const Json* data) { return Result<TasksByDay>(readTasksByDate(data)); });
}
