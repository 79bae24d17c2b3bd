#include "platform/keychain_credential_store.h"

#include <QLibrary>
#include <QMetaObject>

#include <utility>

#include <qt6keychain/keychain.h>

namespace {

// The errors that mean no credential service is there to ask (on Linux a D-Bus failure
// comes back as OtherError), as opposed to a service that answered with a refusal.
bool noServiceAnswered(QKeychain::Error error)
{
    return error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented
           || error == QKeychain::OtherError;
}

Error refusal(const QKeychain::Job& job)
{
    return Error{QStringLiteral("Le trousseau du système a refusé l'opération : %1").arg(job.errorString())};
}

} // namespace

KeychainCredentialStore::KeychainCredentialStore(QString fallbackFilePath, QString service)
    : m_service(std::move(service)), m_fallback(std::move(fallbackFilePath))
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // On Linux QtKeychain opens the Secret Service client library (and the GLib pieces it
    // needs) on the first job, binding thousands of symbols: several milliseconds that would
    // otherwise fall on the UI thread while the first window is being drawn. The library is
    // loaded here on a worker thread instead (QtKeychain then finds it already in memory),
    // and the operations asked for meanwhile start once it is there.
    m_libraryLoad = std::async(std::launch::async, [this] {
        QLibrary(QStringLiteral("secret-1"), 0).load();
        QMetaObject::invokeMethod(&m_jobs, [this] { becomeReady(); }, Qt::QueuedConnection);
    });
#else
    m_ready = true;
#endif
}

KeychainCredentialStore::~KeychainCredentialStore()
{
    // The worker's last act is to post to m_jobs, whose pending calls die with it.
    if (m_libraryLoad.valid())
        m_libraryLoad.wait();
}

void KeychainCredentialStore::becomeReady()
{
    m_ready = true;
    for (auto& operation : std::exchange(m_waiting, {}))
        operation();
}

void KeychainCredentialStore::read(const QString& key, ReadCallback done)
{
    if (!m_ready)
        return m_waiting.push_back(
            [this, key, done = std::move(done)]() mutable { read(key, std::move(done)); });
    if (m_usingFallback)
        return m_fallback.read(key, std::move(done));
    auto* job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(key);
    QObject::connect(job, &QKeychain::Job::finished, &m_jobs, [this, key, done = std::move(done)](QKeychain::Job* job) {
        const QKeychain::Error error = job->error();
        if (error == QKeychain::NoError)
            return done(std::optional<QString>(static_cast<QKeychain::ReadPasswordJob*>(job)->textData()));
        if (error == QKeychain::EntryNotFound) // perhaps kept in the file while no service answered
            return m_fallback.read(key, done);
        if (noServiceAnswered(error)) {
            m_usingFallback = true;
            return m_fallback.read(key, done);
        }
        done(refusal(*job));
    });
    job->start();
}

void KeychainCredentialStore::write(const QString& key, const QString& secret, WriteCallback done)
{
    if (!m_ready)
        return m_waiting.push_back([this, key, secret, done = std::move(done)]() mutable {
            write(key, secret, std::move(done));
        });
    if (m_usingFallback)
        return m_fallback.write(key, secret, std::move(done));
    auto* job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(key);
    job->setTextData(secret);
    QObject::connect(job, &QKeychain::Job::finished, &m_jobs,
                     [this, key, secret, done = std::move(done)](QKeychain::Job* job) {
                         const QKeychain::Error error = job->error();
                         if (error == QKeychain::NoError) {
                             // The service holds the secret now: drop any copy left in the file.
                             return m_fallback.remove(key, [done](const Result<void>&) { done(Result<void>::success()); });
                         }
                         if (noServiceAnswered(error)) {
                             m_usingFallback = true;
                             return m_fallback.write(key, secret, done);
                         }
                         done(refusal(*job));
                     });
    job->start();
}

void KeychainCredentialStore::remove(const QString& key, WriteCallback done)
{
    if (!m_ready)
        return m_waiting.push_back(
            [this, key, done = std::move(done)]() mutable { remove(key, std::move(done)); });
    if (m_usingFallback)
        return m_fallback.remove(key, std::move(done));
    auto* job = new QKeychain::DeletePasswordJob(m_service);
    job->setKey(key);
    QObject::connect(job, &QKeychain::Job::finished, &m_jobs, [this, key, done = std::move(done)](QKeychain::Job* job) {
        const QKeychain::Error error = job->error();
        if (error == QKeychain::NoError || error == QKeychain::EntryNotFound)
            return m_fallback.remove(key, done);
        if (noServiceAnswered(error)) {
            m_usingFallback = true;
            return m_fallback.remove(key, done);
        }
        done(refusal(*job));
    });
    job->start();
}
