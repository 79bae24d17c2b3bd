#include "data/database/database_connection.h"

#include <QCoreApplication>

DatabaseConnection::DatabaseConnection(QString path, int busyTimeoutMs, QObject* parent)
    : QObject(parent), m_path(std::move(path)), m_worker(new DatabaseWorker(m_path, busyTimeoutMs))
{
    m_thread.setObjectName(QStringLiteral("database"));
    m_worker->moveToThread(&m_thread);
    m_thread.start();
}

DatabaseConnection::~DatabaseConnection()
{
    // Queued behind the jobs already issued, so none of them is lost.
    QThread* thread = &m_thread;
    QMetaObject::invokeMethod(m_worker, [thread] { thread->quit(); }, Qt::QueuedConnection);
    // The last reference can go while the application object is being torn down (a result
    // still queued for the UI thread is dropped then). Queued calls no longer reach the worker
    // at that point, so its loop is stopped directly rather than waited for in vain.
    if (!QCoreApplication::instance())
        m_thread.quit();
    m_thread.wait();
    delete m_worker;
}

void DatabaseConnection::open(std::vector<Migration> migrations, QObject* context, Completion<void> done)
{
    post<void>(
        context, [migrations = std::move(migrations)](DatabaseWorker& worker) { return worker.open(migrations); },
        std::move(done));
}

QString DatabaseConnection::notOpenMessage()
{
    return QStringLiteral("la base de données n'est pas ouverte");
}
