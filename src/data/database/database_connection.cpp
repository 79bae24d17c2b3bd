#include "data/database/database_connection.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace {
constexpr int kStopTimeoutMs = 5000;
}

DatabaseConnection::DatabaseConnection(QString path, int busyTimeoutMs, QObject* parent)
    : QObject(parent), m_path(std::move(path)), m_worker(new DatabaseWorker(m_path, busyTimeoutMs))
{
    m_thread.setObjectName(QStringLiteral("database"));
    m_worker->moveToThread(&m_thread);
    m_thread.start();
}

DatabaseConnection::~DatabaseConnection()
{
    // Normally the stop is queued behind the jobs already issued, so none of them is lost.
    // While the application object is being torn down queued events are no longer
    // delivered, so the thread is told to stop directly rather than waited on forever.
    QThread* thread = &m_thread;
    if (QCoreApplication::instance() && !QCoreApplication::closingDown())
        QMetaObject::invokeMethod(m_worker, [thread] { thread->quit(); }, Qt::QueuedConnection);
    else
        m_thread.quit();
    if (!m_thread.wait(QDeadlineTimer(kStopTimeoutMs))) {
        m_thread.quit();
        m_thread.wait();
    }
    delete m_worker;
}

void DatabaseConnection::open(std::vector<Migration> migrations, QObject* context, Completion<void> done)
{
    post<void>(
        context, [migrations = std::move(migrations)](DatabaseWorker& worker) { return worker.open(migrations); },
        std::move(done));
}

void DatabaseConnection::open(DatabaseWorker::Setup setup, QObject* context, Completion<void> done)
{
    post<void>(
        context, [setup = std::move(setup)](DatabaseWorker& worker) { return worker.open(setup); }, std::move(done));
}

void DatabaseConnection::closeAndRemoveFile(QObject* context, Completion<void> done)
{
    post<void>(context, [](DatabaseWorker& worker) { return worker.closeAndRemoveFile(); }, std::move(done));
}

QString DatabaseConnection::notOpenMessage()
{
    return QStringLiteral("la base de données n'est pas ouverte");
}
