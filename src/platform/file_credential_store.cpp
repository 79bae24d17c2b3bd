/*
 * Keeps secrets as string members of one JSON object and reports each result through a queued
 * callback. The file work itself happens inside the call; just the answer is delayed until the
 * event loop runs.
 */
#include "platform/file_credential_store.h"

#include <QStandardPaths>

FileCredentialStore::FileCredentialStore(QString filePath) : m_file(std::move(filePath)) {}

QString FileCredentialStore::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/credentials.json");
}

// `m_completions` is the context object of the queued call, so Qt discards pending callbacks when
// it is destroyed.
template <typename Callback, typename Outcome>
void FileCredentialStore::complete(Callback done, Outcome outcome)
{
    QMetaObject::invokeMethod(
        &m_completions, [done = std::move(done), outcome = std::move(outcome)]() { done(outcome); },
        Qt::QueuedConnection);
}

void FileCredentialStore::read(const QString& key, ReadCallback done)
{
    const nlohmann::ordered_json& object = m_file.object();
    const auto entry = object.find(key.toStdString());
    std::optional<QString> secret;
    // A member of another type is answered like a missing key, with nothing rather than an error.
    if (entry != object.end() && entry->is_string())
        secret = QString::fromStdString(entry->get_ref<const std::string&>());
    complete(std::move(done), Result<std::optional<QString>>(std::move(secret)));
}

void FileCredentialStore::write(const QString& key, const QString& secret, WriteCallback done)
{
    // Edits a copy, so a failed save leaves the secrets in memory as they were.
    nlohmann::ordered_json next = m_file.object();
    next[key.toStdString()] = secret.toStdString();
    complete(std::move(done), m_file.replace(std::move(next)));
}

void FileCredentialStore::remove(const QString& key, WriteCallback done)
{
    const std::string name = key.toStdString();
    // Removing an absent key succeeds without rewriting the file.
    if (!m_file.object().contains(name)) {
        complete(std::move(done), Result<void>::success());
        return;
    }
    nlohmann::ordered_json next = m_file.object();
    next.erase(name);
    complete(std::move(done), m_file.replace(std::move(next)));
}
