#pragma once

#include "platform/credential_store.h"
#include "platform/json_object_file.h"

#include <QObject>

// Secrets in a JSON file that only the current user may read or write, for machines where
// no credential service answers. The file is created owner-only before any secret is
// written into it and is replaced atomically on every change.
class FileCredentialStore : public CredentialStore {
public:
    explicit FileCredentialStore(QString filePath = defaultFilePath());

    // "credentials.json" beside the preferences, in the per-user configuration folder.
    static QString defaultFilePath();

    const QString& filePath() const { return m_file.path(); }

    void read(const QString& key, ReadCallback done) override;
    void write(const QString& key, const QString& secret, WriteCallback done) override;
    void remove(const QString& key, WriteCallback done) override;

private:
    template <typename Callback, typename Outcome>
    void complete(Callback done, Outcome outcome);

    JsonObjectFile m_file;
    // Completions are queued on it, so they are dropped when the store is gone.
    QObject m_completions;
};
