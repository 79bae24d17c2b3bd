#include "platform/keychain_credential_store.h"

#include <QLibrary>
#include <QMetaObject>

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFileInfo>
#endif

#include <algorithm>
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

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
// Whether the session bus has, running or startable on demand, one of the services QtKeychain
// talks to on Linux: the Secret Service, or KDE's wallet. Without one, every job would fail
// for want of a service.
bool credentialServiceOnTheBus()
{
    // No bus to ask: none named, and none at the place D-Bus looks by default. Connecting
    // would start Qt's D-Bus thread only to fail.
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")
        && (runtimeDir.isEmpty() || !QFileInfo::exists(runtimeDir + QStringLiteral("/bus"))))
        return false;
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    static const QStringList services{QStringLiteral("org.freedesktop.secrets"), QStringLiteral("org.kde.kwalletd6"),
                                      QStringLiteral("org.kde.kwalletd5"), QStringLiteral("org.kde.kwalletd")};
    const QStringList running = bus.interface()->registeredServiceNames().value();
    const QStringList startable = bus.interface()->activatableServiceNames().value();
    return std::any_of(services.cbegin(), services.cend(), [&](const QString& service) {
        return running.contains(service) || startable.contains(service);
    });
}
#endif

} // namespace

KeychainCredentialStore::KeychainCredentialStore(QString fallbackFilePath, QString service)
    : m_service(std::move(service)), m_fallback(std::move(fallbackFilePath))
{
#if !defined(Q_OS_UNIX) || defined(Q_OS_DARWIN)
    m_ready = true;
#endif
}

void KeychainCredentialStore::whenReady(std::function<void()> operation)
{
    m_waiting.push_back(std::move(operation));
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // On Linux QtKeychain opens the Secret Service client library (and the GLib pieces it
    // needs: a few megabytes and a thread of their own) on the first job, binding thousands
    // of symbols: several milliseconds on the UI thread. The library is loaded on a worker
    // thread instead (QtKeychain then finds it already in memory), and only when the session
    // bus has a credential service to talk to: without one the file serves from the start,
    // and the library is never mapped. The operations asked for meanwhile start after that.
    if (!m_libraryLoad.valid()) {
        m_libraryLoad = std::async(std::launch::async, [this] {
            const bool serviceThere = credentialServiceOnTheBus();
            if (serviceThere)
                QLibrary(QStringLiteral("secret-1"), 0).load();
            QMetaObject::invokeMethod(
                &m_jobs,
                [this, serviceThere] {
                    m_usingFallback = !serviceThere;
                    becomeReady();
                },
                Qt::QueuedConnection);
        });
    }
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
        return whenReady([this, key, done = std::move(done)]() mutable { read(key, std::move(done)); });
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
        return whenReady([this, key, secret, done = std::move(done)]() mutable { write(key, secret, std::move(done)); });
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
        return whenReady([this, key, done = std::move(done)]() mutable { remove(key, std::move(done)); });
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
