#pragma once

#include "core/result.h"

#include <QString>

#include <nlohmann/json.hpp>

// A JSON object kept in one file that only its owner may read or write. The file is read
// once, when this is created; every change replaces it whole through a temporary file that
// is renamed over it once complete, so a crash never leaves a half-written file.
class JsonObjectFile {
public:
    enum class Status {
        Missing,    // no file yet: starts as an empty object
        Loaded,     // the file held a JSON object
        Corrupt,    // the file held something else: starts empty, the file is kept aside on the first save
        Unreadable, // the file exists but could not be read: starts empty and is never replaced
    };

    explicit JsonObjectFile(QString path);

    const QString& path() const { return m_path; }
    Status status() const { return m_status; }
    const nlohmann::ordered_json& object() const { return m_object; }

    // Makes `next` the content of the file; object() changes only when the file was written.
    // A corrupt file is first renamed to "<name>.corrupt-<UTC time>" beside it; when that
    // rename fails nothing is written.
    Result<void> replace(nlohmann::ordered_json next);

    // Where the corrupt file was moved, once it has been.
    const QString& setAsidePath() const { return m_setAsidePath; }

private:
    Result<void> setCorruptFileAside();

    QString m_path;
    Status m_status = Status::Missing;
    nlohmann::ordered_json m_object = nlohmann::ordered_json::object();
    QString m_setAsidePath;
};
