#pragma once

#include "core/guarded_callback.h"
#include "core/result.h"
#include "data/database/database_worker.h"
#include "data/database/migration.h"

#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QThread>

#include <functional>
#include <memory>
#include <vector>

class LocalSqliteConnection;

// The user-interface side of the one connection to a database file. Work is handed to the
// database thread, which runs it in issue order; each result comes back as a queued call on
// the thread that owns this object. A completion whose context object has been destroyed in
// the meantime is dropped. The object must go away while the application object exists.
class DatabaseConnection : public QObject {
    Q_OBJECT

public:
    template <typename T>
    using Job = std::function<Result<T>(LocalSqliteConnection&)>;
    template <typename T>
    using Completion = std::function<void(Result<T>)>;

    DatabaseConnection(QString path, int busyTimeoutMs, QObject* parent = nullptr);
    // Lets every job issued so far finish, then stops the database thread.
    ~DatabaseConnection() override;

    const QString& path() const { return m_path; }

    // Opens the file with the opening sequence, or completes at once with success when the
    // connection is already open (the sequence then does not run again).
    void open(std::vector<Migration> migrations, QObject* context, Completion<void> done);
    // The same with another preparation of the file (a store with a schema of its own).
    void open(DatabaseWorker::Setup setup, QObject* context, Completion<void> done);
    // After the jobs issued so far: closes the connection and deletes the file.
    void closeAndRemoveFile(QObject* context, Completion<void> done);

    // Runs `job` on the database thread with the open connection.
    template <typename T>
    void run(QObject* context, Job<T> job, Completion<T> done)
    {
        post<T>(context, [job = std::move(job)](DatabaseWorker& worker) {
            LocalSqliteConnection* connection = worker.connection();
            if (!connection)
                return Result<T>(Error{notOpenMessage()});
            return job(*connection);
        }, std::move(done));
    }

private:
    static QString notOpenMessage();

    template <typename T>
    void post(QObject* context, std::function<Result<T>(DatabaseWorker&)> work, Completion<T> done)
    {
        DatabaseWorker* worker = m_worker;
        QObject* home = this;
        QMetaObject::invokeMethod(
            worker,
            [worker, home, work = std::move(work), done = guardedBy(context, std::move(done))]() mutable {
                auto result = std::make_shared<Result<T>>(work(*worker));
                // The completion (and whatever it holds) moves on, so that it is released on
                // the caller's thread, never on this one.
                QMetaObject::invokeMethod(
                    home, [result, done = std::move(done)]() mutable { done(std::move(*result)); },
                    Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
    }

    QString m_path;
    QThread m_thread;
    DatabaseWorker* m_worker;
};
