#include "data/database/database_connection.h"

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
