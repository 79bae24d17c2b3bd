/*
 * Operations are queued by later() and their bodies run on a following turn of the event loop. The
 * failing flag is read at that moment and not at the call, so setFailing(true) set between a
 * write() and its completion still makes that write fail. seed() and stored() bypass the queue and
 * act at once.
 */
#pragma once

#include "platform/credential_store.h"

#include <QHash>
#include <QObject>

// A credential store held in memory, for tests. Like the real ones it completes later, on
// the event loop; every operation can be made to fail.
class MemoryCredentialStore : public CredentialStore {
public:
    void setFailing(bool failing) { m_failing = failing; }
    void seed(const QString& key, const QString& secret) { m_secrets.insert(key, secret); }
    std::optional<QString> stored(const QString& key) const
    {
        const auto it = m_secrets.constFind(key);
        return it == m_secrets.constEnd() ? std::nullopt : std::optional<QString>(*it);
    }

    void read(const QString& key, ReadCallback done) override
    {
        later([this, key, done = std::move(done)] {
            if (m_failing)
                done(Result<std::optional<QString>>::failure(kRefused));
            else
                done(stored(key));
        });
    }

    void write(const QString& key, const QString& secret, WriteCallback done) override
    {
        later([this, key, secret, done = std::move(done)] {
            if (m_failing)
                return done(Result<void>::failure(kRefused));
            m_secrets.insert(key, secret);
            done(Result<void>::success());
        });
    }

    void remove(const QString& key, WriteCallback done) override
    {
        later([this, key, done = std::move(done)] {
            if (m_failing)
                return done(Result<void>::failure(kRefused));
            // Removing an unknown key also ends in success, since QHash::remove() then does
            // nothing.
            m_secrets.remove(key);
            done(Result<void>::success());
        });
    }

private:
    inline static const QString kRefused = QStringLiteral("trousseau indisponible");

    template <typename Work>
    void later(Work work)
    {
        // The context object is a member, so completions still pending when the store is destroyed
        // are dropped instead of running with a dangling this.
        QMetaObject::invokeMethod(&m_completions, std::move(work), Qt::QueuedConnection);
    }

    QHash<QString, QString> m_secrets;
    bool m_failing = false;
    QObject m_completions;
};
