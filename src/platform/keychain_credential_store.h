#pragma once

#include "platform/credential_store.h"
#include "platform/file_credential_store.h"

#include <QObject>

#include <functional>
#include <future>
#include <vector>

// The platform's credential store (Windows Credential Manager, macOS Keychain, the Secret
// Service on Linux) through QtKeychain.
//
// When no credential service answers (a Linux session without a Secret Service or without
// D-Bus), secrets go to an owner-only file beside the preferences instead, for the rest of
// the run, so the application stays usable. A secret found only in that file is still read
// once a service answers again, and writing it to the service removes the file's copy.
class KeychainCredentialStore : public CredentialStore {
public:
    explicit KeychainCredentialStore(QString fallbackFilePath = FileCredentialStore::defaultFilePath(),
                                     QString service = QStringLiteral("Plenora"));
    ~KeychainCredentialStore() override;

    // True once no credential service answered and secrets go to the file.
    bool usingFallback() const { return m_usingFallback; }
    const QString& fallbackFilePath() const { return m_fallback.filePath(); }

    void read(const QString& key, ReadCallback done) override;
    void write(const QString& key, const QString& secret, WriteCallback done) override;
    void remove(const QString& key, WriteCallback done) override;

private:
    // Runs `operation` once the service's client library is loaded (the first call starts
    // loading it).
    void whenReady(std::function<void()> operation);
    // Starts the operations that waited for the service's client library.
    void becomeReady();

    QString m_service;
    FileCredentialStore m_fallback;
    bool m_usingFallback = false;
    // The context of every job's completion: a job that ends after the store is gone is ignored.
    QObject m_jobs;
    // The client library is loaded on a worker thread at the first operation; operations
    // asked for meanwhile wait.
    bool m_ready = false;
    std::vector<std::function<void()>> m_waiting;
    std::future<void> m_libraryLoad;
};
