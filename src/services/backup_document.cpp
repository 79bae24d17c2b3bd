/*
 * Converts a parsed backup tree into BackupContents and formats the export date. The structure
 * check runs first, then the settings, then each array through one shared template that also
 * rejects repeated ids. The records gather in a local object, so a failure returns only its
 * message and no partial contents.
 */
#include "services/backup_document.h"

#include "services/backup_failure.h"

#include <QDateTime>

#include <nlohmann/json.hpp>

#include <functional>
#include <unordered_map>

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kDataMembers[] = {"projects", "sections", "tasks", "subtasks", "taskHistory", "appSettings"};

// Only the presence of members counts, not their values: {"version": null, "tasks": null} passes
// and converts to empty contents.
bool hasStructure(const Json& document)
{
    if (!document.is_object() || !document.contains("version"))
        return false;
    for (const char* member : kDataMembers) {
        if (document.contains(member))
            return true;
    }
    return false;
}

QString quoted(const char* member)
{
    return QStringLiteral("« %1 »").arg(QString::fromLatin1(member));
}

// Converts the elements of the array `member` (nothing when it is absent or null) into `into`.
template <typename Record>
Result<void> convertArray(const Json& document, const char* member, QList<Record>& into,
                          const std::function<Result<Record>(const Json&)>& convert)
{
    const auto found = document.find(member);
    if (found == document.end() || found->is_null())
        return {};
    if (!found->is_array())
        return Error{QStringLiteral("%1 doit être un tableau").arg(quoted(member))};

    const Json::array_t& elements = found->get_ref<const Json::array_t&>();
    into.reserve(qsizetype(elements.size()));
    // Where each `id` was first seen (1-based), to name both elements of a repeated one.
    std::unordered_map<qint64, qsizetype> firstWithId;
    // Sized for the case where every element has an id, which avoids rehashing while a large array
    // is read.
    firstWithId.reserve(elements.size());
    for (std::size_t index = 0; index < elements.size(); ++index) {
        const qsizetype position = qsizetype(index) + 1;
        Result<Record> record = convert(elements[index]);
        if (!record)
            return Error{QStringLiteral("%1, élément %2 : %3").arg(quoted(member)).arg(position).arg(record.error())};
        // Records without an id skip this check, so several of them may share an array.
        // try_emplace leaves an existing entry untouched, so the slot still holds the first
        // position: with ids 7, none, 7 the error names elements 3 and 1.
        if (const std::optional<qint64> id = record.value().id) {
            const auto [slot, inserted] = firstWithId.try_emplace(*id, position);
            if (!inserted) {
                return Error{QStringLiteral("%1, élément %2 : l'identifiant %3 est déjà celui de l'élément %4")
                                 .arg(quoted(member))
                                 .arg(position)
                                 .arg(*id)
                                 .arg(slot->second)};
            }
        }
        into.append(std::move(record).value());
    }
    return {};
}

} // namespace

namespace BackupDocument {

QString exportDate(qint64 microsecondsSinceEpoch)
{
    // Floor division, so that instants before 1970 keep their digits in the right place.
    qint64 milliseconds = microsecondsSinceEpoch / 1000;
    qint64 microseconds = microsecondsSinceEpoch % 1000;
    // C++ division truncates toward zero, so -1 gives 0 milliseconds and remainder -1; the
    // correction makes that -1 millisecond and 999 microseconds, and the fraction reads .999999.
    if (microseconds < 0) {
        microseconds += 1000;
        milliseconds -= 1;
    }
    QString text = QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::LocalTime)
                       .toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
    // Padded to three digits so the places stay right: 5 microseconds after .123 reads .123005,
    // not .1235.
    if (microseconds != 0)
        text += QStringLiteral("%1").arg(microseconds, 3, 10, QLatin1Char('0'));
    return text;
}

Result<BackupContents> fromJson(const Json& document, qint64 nowMs)
{
    if (!hasStructure(document))
        return BackupFailure::raised(QStringLiteral("Structure JSON invalide"));

    BackupContents contents;
    // A null or absent member leaves the optional empty, and replaceStore then leaves the stored
    // settings row alone.
    if (const auto settings = document.find("appSettings"); settings != document.end() && !settings->is_null()) {
        Result<AppSettings> converted = AppSettings::fromJson(*settings);
        if (!converted)
            return Error{QStringLiteral("%1 : %2").arg(quoted("appSettings"), converted.error())};
        contents.appSettings = std::move(converted).value();
    }

    // Projects and tasks need nowMs, so a lambda binds it; the other records' converters take the
    // JSON alone and are passed directly. Each later step runs only while `converted` holds
    // success, so the first error is the one returned.
    Result<void> converted = convertArray<Project>(
        document, "projects", contents.projects, [nowMs](const Json& json) { return Project::fromJson(json, nowMs); });
    if (converted)
        converted = convertArray<Section>(document, "sections", contents.sections, &Section::fromJson);
    if (converted) {
        converted = convertArray<Task>(document, "tasks", contents.tasks,
                                       [nowMs](const Json& json) { return Task::fromJson(json, nowMs); });
    }
    if (converted)
        converted = convertArray<Subtask>(document, "subtasks", contents.subtasks, &Subtask::fromJson);
    if (converted)
        converted = convertArray<TaskHistory>(document, "taskHistory", contents.taskHistory, &TaskHistory::fromJson);
    if (!converted)
        return Error{converted.error()};
    return contents;
}

} // namespace BackupDocument
