/*
 * Builds a backup as a JSON object from the records' toJson() forms, one array per kind of record.
 * The JSON type keeps insertion order, so the order of the assignments is the order of the members
 * in the text.
 */
#include "support/records_backup_document.h"

#include "services/backup_document.h"

namespace {

using Json = nlohmann::ordered_json;

template <typename Record>
Json arrayOf(const QList<Record>& records)
{
    // Starting from an explicit array makes an empty list come out as [] and not null.
    Json array = Json::array();
    for (const Record& record : records)
        array.push_back(record.toJson());
    return array;
}

} // namespace

Json recordsBackupDocument(const BackupContents& contents, const QString& exportDate)
{
    Json document = Json::object();
    document["version"] = BackupDocument::kFormatVersion;
    document["exportDate"] = exportDate.toStdString();
    // Missing settings are written as null, so the member is there either way.
    document["appSettings"] = contents.appSettings ? contents.appSettings->toJson() : Json(nullptr);
    document["projects"] = arrayOf(contents.projects);
    document["sections"] = arrayOf(contents.sections);
    document["tasks"] = arrayOf(contents.tasks);
    document["subtasks"] = arrayOf(contents.subtasks);
    document["taskHistory"] = arrayOf(contents.taskHistory);
    return document;
}
