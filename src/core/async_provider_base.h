#pragma once

#include <QObject>
#include <QString>

// The part of every asynchronous provider that QML and watchers see: whether it is loading,
// the error it holds, and a signal each time its state moves. The value lives in AsyncProvider<T>.
class AsyncProviderBase : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(bool hasValue READ hasValue NOTIFY stateChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)

public:
    enum class Status { Idle, Loading, Ready, Failed };

    using QObject::QObject;

    Status status() const { return m_status; }
    bool loading() const { return m_status == Status::Loading; }
    bool hasValue() const { return m_status == Status::Ready; }
    bool hasError() const { return m_status == Status::Failed; }
    QString error() const { return m_error; }

    // Drops the current computation and value: the next reader (or, when the provider
    // is watched, the watchers right away) triggers a fresh computation.
    Q_INVOKABLE virtual void invalidate() = 0;

signals:
    void stateChanged();
    // Emitted by invalidate(); dependants that watch this provider invalidate themselves.
    void invalidated();

protected:
    void setStatus(Status status, QString error = {});

private:
    Status m_status = Status::Idle;
    QString m_error;
};
