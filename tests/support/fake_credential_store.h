#pragma once

#include "platform/credential_store.h"

#include <QHash>
#include <QTimer>

// A credential store held in memory that answers on the next turn of the event loop.
// Reads and writes can be made to fail.
class FakeCredentialStore : public CredentialStore {
public:
    void setFailReads(bool fail) { m_failReads = fail; }
    void setFailWrites(bool fail) { m_failWrites = fail; }
    void seed(const QString& key, const QString& secret) { m_secrets.insert(key, secret); }
    std::optional<QString> secret(const QString& key) const
    {
        const auto it = m_secrets.constFind(key);
        return it == m_secrets.constEnd() ? std::nullopt : std::optional<QString>(*it);
    }

    void read(const QString& key, ReadCallback done) override
    {
        const bool fail = m_failReads;
        const std::optional<QString> value = secret(key);
        QTimer::singleShot(0, [fail, value, done] {
            if (fail)
                done(Result<std::optional<QString>>::failure(QStringLiteral("trousseau indisponible")));
            else
                done(value);
        });
    }

    void write(const QString& key, const QString& secret, WriteCallback done) override
    {
        if (!m_failWrites)
            m_secrets.insert(key, secret);
        answer(std::move(done));
    }

    void remove(const QString& key, WriteCallback done) override
    {
        if (!m_failWrites)
            m_secrets.remove(key);
        answer(std::move(done));
    }

private:
    void answer(WriteCallback done)
    {
        const bool fail = m_failWrites;
        QTimer::singleShot(0, [fail, done] {
            done(fail ? Result<void>::failure(QStringLiteral("trousseau indisponible")) : Result<void>());
        });
    }

    QHash<QString, QString> m_secrets;
    bool m_failReads = false;
    bool m_failWrites = false;
};
