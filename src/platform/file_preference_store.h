#pragma once

#include "platform/json_object_file.h"
#include "platform/preference_store.h"

// The preferences of the current user, in one JSON file of the platform's configuration
// folder. Texts, booleans and integers keep their JSON types; entries the program cannot
// read (another type, edited by hand) are left exactly as they are by every write.
// Every write replaces the file atomically before it returns.
//
// A file that is not a JSON object reads as empty; the first write moves it aside to
// "<name>.corrupt-<UTC time>" and starts a fresh file, so the user's old content stays on disk.
// A file that exists but cannot be read is never overwritten: writes fail instead.
class FilePreferenceStore : public PreferenceStore {
public:
    explicit FilePreferenceStore(QString filePath = defaultFilePath());

    // "preferences.json" in the per-user application configuration folder.
    static QString defaultFilePath();

    const QString& filePath() const { return m_file.path(); }
    JsonObjectFile::Status fileStatus() const { return m_file.status(); }
    // Where a corrupt file was moved by the first write, if it was.
    const QString& setAsideCorruptFile() const { return m_file.setAsidePath(); }

protected:
    std::optional<Value> read(const QString& key) const override;
    Result<void> write(const QString& key, std::optional<Value> value) override;

private:
    JsonObjectFile m_file;
};
